/*
 * Appends JSON tokens to one growing buffer, with a single flag, m_needComma, deciding where
 * commas go. Values and keys call separate() before writing, while opening a container or writing
 * a key clears the flag so that what follows gets no comma. The writer does not check nesting:
 * callers must pair each begin with its end and follow each key with one value. any() walks a
 * whole QCborValue through the same calls.
 */
#include "records/json_writer.h"

#include <QCborArray>
#include <QCborMap>

#include <charconv>
#include <cmath>

// Writes the comma owed by the previous item, then marks one as owed by the item about to be
// written. For {"a":1,"b":2} the comma appears when the key "b" is written, because the integer 1
// left the flag set.
void JsonWriter::separate()
{
    if (m_needComma)
        m_out.append(',');
    m_needComma = true;
}

void JsonWriter::beginObject()
{
    separate();
    m_out.append('{');
    m_needComma = false;
}

void JsonWriter::endObject()
{
    m_out.append('}');
    m_needComma = true;
}

void JsonWriter::beginArray()
{
    separate();
    m_out.append('[');
    m_needComma = false;
}

void JsonWriter::endArray()
{
    m_out.append(']');
    m_needComma = true;
}

void JsonWriter::key(QLatin1StringView name)
{
    separate();
    m_out.append('"').append(name.data(), name.size()).append("\":");
    m_needComma = false;
}

void JsonWriter::null()
{
    separate();
    m_out.append("null");
}

void JsonWriter::boolean(bool value)
{
    separate();
    m_out.append(value ? "true" : "false");
}

void JsonWriter::integer(qint64 value)
{
    separate();
    // The longest qint64, -9223372036854775808, takes 20 characters. to_chars adds no terminating
    // zero, so the length comes from result.ptr.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, result.ptr - buffer);
}

void JsonWriter::text(const QString &value)
{
    separate();
    quoted(value);
}

void JsonWriter::quoted(QStringView value)
{
    static constexpr char hex[] = "0123456789abcdef";
    const QByteArray utf8 = value.toUtf8();
    m_out.reserve(m_out.size() + utf8.size() + 2);
    m_out.append('"');
    for (const char c : utf8) {
        switch (c) {
        case '"': m_out.append("\\\""); break;
        case '\\': m_out.append("\\\\"); break;
        case '\n': m_out.append("\\n"); break;
        case '\r': m_out.append("\\r"); break;
        case '\t': m_out.append("\\t"); break;
        case '\b': m_out.append("\\b"); break;
        case '\f': m_out.append("\\f"); break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                const char escaped[] = {'\\', 'u', '0', '0', hex[(c >> 4) & 0xF], hex[c & 0xF]};
                m_out.append(escaped, sizeof escaped);
            } else {
                m_out.append(c);
            }
        }
    }
    m_out.append('"');
}

QByteArray JsonWriter::textOf(const QCborValue &value)
{
    JsonWriter writer;
    writer.any(value);
    return writer.take();
}

void JsonWriter::any(const QCborValue &value)
{
    switch (value.type()) {
    case QCborValue::Integer: integer(value.toInteger()); return;
    case QCborValue::Double: {
        const double number = value.toDouble();
        if (!std::isfinite(number)) {
            null(); // JSON has no infinities; such a value cannot come from a reply
            return;
        }
        separate();
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
        const QByteArrayView written(buffer, result.ptr - buffer);
        m_out.append(written);
        // to_chars gives the shortest text that reads back as the same double, which for 30.0 is
        // "30". The suffix keeps it a fraction for JsonCursor; "1e+22" needs none, as an exponent
        // already marks it.
        if (!written.contains('.') && !written.contains('e'))
            m_out.append(".0");
        return;
    }
    case QCborValue::String: text(value.toString()); return;
    case QCborValue::True:
    case QCborValue::False: boolean(value.isTrue()); return;
    case QCborValue::Array:
        beginArray();
        for (const QCborValue &element : value.toArray())
            any(element);
        endArray();
        return;
    case QCborValue::Map: {
        beginObject();
        const QCborMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            separate();
            // Uses quoted() rather than key(), since keys of a kept map can hold quotes,
            // backslashes or non-ASCII text that key() would not escape.
            quoted(it.key().toString());
            m_out.append(':');
            // Without this reset, the separate() call inside any() would put a comma between the
            // colon and the value.
            m_needComma = false;
            any(it.value());
        }
        endObject();
        return;
    }
    default: null();
    }
}
