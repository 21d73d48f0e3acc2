/*
 * Walks JSON text with a single position, m_pos, that moves forward as values are consumed. The
 * typed readers first call peek() to skip whitespace and classify the value, then scan it, raising
 * RecordError on a mismatch. Containers are read as a loop: beginObject() or beginArray(), then
 * nextKey() or nextElement() until it returns false, with one value consumed after each true.
 * m_afterOpen carries the comma rule between those calls, while m_scratch and m_lastStringAscii
 * describe the latest string only, so its bytes must be used before another string is read.
 */
#include "records/json_cursor.h"

#include "records/read_result.h"

#include <QCborArray>
#include <QCborMap>
#include <QStringDecoder>

#include <array>
#include <charconv>
#include <limits>

namespace {

// Deep enough for any reply; shallow enough that hostile nesting cannot exhaust the stack.
constexpr int maxDepth = 200;

const char *describeKind(JsonCursor::Kind kind)
{
    switch (kind) {
    case JsonCursor::Kind::Null: return "null";
    case JsonCursor::Kind::Boolean: return "a boolean";
    case JsonCursor::Kind::Number: return "a number";
    case JsonCursor::Kind::String: return "text";
    case JsonCursor::Kind::Array: return "a list";
    case JsonCursor::Kind::Object: return "an object";
    }
    return "a value";
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The bytes that end a run of plain text inside a string: the closing quote, an escape, or a
// control character (which must be escaped).
constexpr auto endsPlainText = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c)
        table[c] = true;
    table['"'] = true;
    table['\\'] = true;
    return table;
}();

} // namespace

void JsonCursor::skipSpace()
{
    while (m_pos < m_text.size()) {
        const char c = m_text[m_pos];
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            return;
        ++m_pos;
    }
}

void JsonCursor::syntaxError(const QString &what) const
{
    throw RecordError(RecordError::Kind::Json, QStringLiteral("invalid JSON at byte %1: %2").arg(m_pos).arg(what));
}

void JsonCursor::expect(char c, const char *what)
{
    skipSpace();
    if (current() != c || m_pos >= m_text.size())
        syntaxError(QStringLiteral("expected %1").arg(QLatin1StringView(what)));
    ++m_pos;
}

void JsonCursor::expectWord(QByteArrayView word)
{
    if (m_text.sliced(m_pos).startsWith(word))
        m_pos += word.size();
    else
        syntaxError(QStringLiteral("expected %1").arg(QLatin1StringView(word)));
}

// Classifies by the first character alone: "nul" counts as Null here and fails only when
// expectWord() compares the whole word.
JsonCursor::Kind JsonCursor::peek()
{
    skipSpace();
    switch (current()) {
    case 'n': return Kind::Null;
    case 't':
    case 'f': return Kind::Boolean;
    case '"': return Kind::String;
    case '[': return Kind::Array;
    case '{': return Kind::Object;
    case '-': return Kind::Number;
    default:
        if (isDigit(current()))
            return Kind::Number;
        // current() gives '\0' both at the end and for a real zero byte, so the position decides
        // which message applies.
        if (m_pos >= m_text.size())
            syntaxError(QStringLiteral("the text ends where a value should be"));
        syntaxError(QStringLiteral("expected a value"));
    }
}

// Call it with the cursor still in front of the offending value. A number or text is skipped to
// find where it ends, and at most its first 40 bytes are quoted in the message. If that value is
// itself malformed, the skip raises a syntax error instead of this one.
void JsonCursor::wrongKind(const char *expected)
{
    const Kind kind = peek();
    QString got = QLatin1StringView(describeKind(kind));
    if (kind == Kind::Number || kind == Kind::String) {
        const qsizetype start = m_pos;
        skipValue();
        got += QStringLiteral(" (%1)").arg(
            QString::fromUtf8(m_text.sliced(start, m_pos - start).first(qMin(m_pos - start, 40))));
    }
    throw RecordError(RecordError::Kind::Value,
                      QStringLiteral("must be %1, got %2").arg(QLatin1StringView(expected), got));
}

bool JsonCursor::takeNull()
{
    if (peek() != Kind::Null)
        return false;
    expectWord("null");
    m_afterOpen = false;
    return true;
}

bool JsonCursor::readBool()
{
    if (peek() != Kind::Boolean)
        wrongKind("true or false");
    const bool value = current() == 't';
    expectWord(value ? QByteArrayView("true") : QByteArrayView("false"));
    m_afterOpen = false;
    return value;
}

JsonCursor::Number JsonCursor::scanNumber()
{
    const qsizetype start = m_pos;
    if (current() == '-')
        ++m_pos;
    // A leading zero stands alone. For "012" the scan ends after "0", and the leftover "12" is
    // refused by whichever call next expects a comma, a closing bracket or the end.
    if (current() == '0') {
        ++m_pos;
    } else if (isDigit(current())) {
        while (isDigit(current()))
            ++m_pos;
    } else {
        syntaxError(QStringLiteral("expected a digit"));
    }
    // Records how the number is written, not its value: "30.0" and "3e1" both count as not
    // integral.
    bool integral = true;
    if (current() == '.') {
        integral = false;
        ++m_pos;
        if (!isDigit(current()))
            syntaxError(QStringLiteral("expected a digit after the decimal point"));
        while (isDigit(current()))
            ++m_pos;
    }
    if (current() == 'e' || current() == 'E') {
        integral = false;
        ++m_pos;
        if (current() == '+' || current() == '-')
            ++m_pos;
        if (!isDigit(current()))
            syntaxError(QStringLiteral("expected a digit in the exponent"));
        while (isDigit(current()))
            ++m_pos;
    }
    m_afterOpen = false;
    return {m_text.sliced(start, m_pos - start), integral};
}

qint64 JsonCursor::readInteger()
{
    if (peek() != Kind::Number)
        wrongKind("an integer");
    const qsizetype start = m_pos;
    const Number number = scanNumber();
    qint64 value = 0;
    const auto [end, ec] = std::from_chars(number.text.data(), number.text.data() + number.text.size(), value);
    // "30.0" fails on the integral flag, while 9223372036854775808, one above the largest qint64,
    // fails with a range error in ec. The two cases get different messages below.
    if (!number.integral || ec != std::errc() || end != number.text.data() + number.text.size()) {
        // Goes back to the start of the number, since wrongKind() needs to peek at it and scan it
        // again to quote it.
        m_pos = start;
        wrongKind(number.integral ? "an integer within 64 bits" : "an integer");
    }
    return value;
}

// Returns a view in one of two places: straight into the source text when the string has no
// escapes, which costs no copy, or into m_scratch when it does. The second kind is overwritten by
// the next string that has an escape.
QByteArrayView JsonCursor::readStringBytes()
{
    if (peek() != Kind::String)
        wrongKind("text");
    const qsizetype start = ++m_pos;
    const auto *data = reinterpret_cast<const unsigned char *>(m_text.data());
    unsigned char seen = 0; // every byte or-ed together: bit 7 set means not plain ASCII
    while (m_pos < m_text.size() && !endsPlainText[data[m_pos]])
        seen |= data[m_pos++];
    if (m_pos == m_text.size())
        syntaxError(QStringLiteral("text is not closed"));
    m_afterOpen = false;
    if (data[m_pos] == '"') {
        m_lastStringAscii = seen < 0x80;
        // The old m_pos, at the closing quote, sets the length, and the increment then steps past
        // that quote.
        return m_text.sliced(start, m_pos++ - start);
    }
    if (data[m_pos] == '\\') {
        // m_pos still points at the first backslash, so the plain run before it is copied as one
        // block and decoding goes on from there.
        unescapeInto(start);
        m_lastStringAscii = false;
        return m_scratch;
    }
    syntaxError(QStringLiteral("a control character inside text must be escaped"));
}

void JsonCursor::unescapeInto(qsizetype from)
{
    m_scratch.clear();
    m_scratch.append(m_text.sliced(from, m_pos - from));
    while (m_pos < m_text.size()) {
        const auto c = static_cast<unsigned char>(m_text[m_pos]);
        if (c == '"') {
            ++m_pos;
            return;
        }
        if (c < 0x20)
            syntaxError(QStringLiteral("a control character inside text must be escaped"));
        if (c != '\\') {
            m_scratch.append(char(c));
            ++m_pos;
            continue;
        }
        ++m_pos;
        switch (current()) {
        case '"': m_scratch.append('"'); break;
        case '\\': m_scratch.append('\\'); break;
        case '/': m_scratch.append('/'); break;
        case 'b': m_scratch.append('\b'); break;
        case 'f': m_scratch.append('\f'); break;
        case 'n': m_scratch.append('\n'); break;
        case 'r': m_scratch.append('\r'); break;
        case 't': m_scratch.append('\t'); break;
        case 'u': {
            ++m_pos;
            char32_t unit = readHex4();
            if (unit >= 0xDC00 && unit <= 0xDFFF)
                syntaxError(QStringLiteral("a low surrogate without a high one"));
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                if (!m_text.sliced(m_pos).startsWith("\\u"))
                    syntaxError(QStringLiteral("a high surrogate without a low one"));
                m_pos += 2;
                const char32_t low = readHex4();
                if (low < 0xDC00 || low > 0xDFFF)
                    syntaxError(QStringLiteral("a high surrogate without a low one"));
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
            appendUtf8(unit);
            // Skips the shared ++m_pos below, because readHex4() has already moved past the last
            // digit; another step would swallow the next character.
            continue;
        }
        default: syntaxError(QStringLiteral("unknown escape"));
        }
        ++m_pos;
    }
    syntaxError(QStringLiteral("text is not closed"));
}

unsigned JsonCursor::readHex4()
{
    unsigned value = 0;
    if (m_pos + 4 > m_text.size())
        syntaxError(QStringLiteral("expected four hexadecimal digits"));
    const auto [end, ec] = std::from_chars(m_text.data() + m_pos, m_text.data() + m_pos + 4, value, 16);
    // from_chars stops quietly at the first character that is no hex digit, so "12G4" parses as
    // 0x12 without an error. Only the end pointer shows that fewer than four digits were read.
    if (ec != std::errc() || end != m_text.data() + m_pos + 4)
        syntaxError(QStringLiteral("expected four hexadecimal digits"));
    m_pos += 4;
    return value;
}

// Writes one to four bytes depending on the size of the code point, with six bits in each
// continuation byte. U+20AC takes three: E2 82 AC. Surrogates must be combined or refused before
// the call, as unescapeInto() does.
void JsonCursor::appendUtf8(char32_t cp)
{
    if (cp < 0x80) {
        m_scratch.append(char(cp));
    } else if (cp < 0x800) {
        m_scratch.append(char(0xC0 | (cp >> 6)));
        m_scratch.append(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        m_scratch.append(char(0xE0 | (cp >> 12)));
        m_scratch.append(char(0x80 | ((cp >> 6) & 0x3F)));
        m_scratch.append(char(0x80 | (cp & 0x3F)));
    } else {
        m_scratch.append(char(0xF0 | (cp >> 18)));
        m_scratch.append(char(0x80 | ((cp >> 12) & 0x3F)));
        m_scratch.append(char(0x80 | ((cp >> 6) & 0x3F)));
        m_scratch.append(char(0x80 | (cp & 0x3F)));
    }
}

QString JsonCursor::readString() { return textOf(readStringBytes()); }

// Relies on m_lastStringAscii, so it must be given the bytes of the latest string read, before any
// other string is scanned.
QString JsonCursor::textOf(QByteArrayView bytes)
{
    if (m_lastStringAscii)
        return QString::fromLatin1(bytes);
    // Stateless makes a multi-byte sequence cut off at the end count as an error, instead of being
    // held back for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        syntaxError(QStringLiteral("text is not valid UTF-8"));
    return text;
}

void JsonCursor::beginObject()
{
    if (peek() != Kind::Object)
        wrongKind("an object");
    ++m_pos;
    m_afterOpen = true;
}

bool JsonCursor::nextKey(QByteArrayView &key)
{
    skipSpace();
    if (current() == '}' && m_pos < m_text.size()) {
        ++m_pos;
        m_afterOpen = false;
        return false;
    }
    // The first member follows '{' directly; later ones need a comma. After that comma a quote is
    // required, so {"a":1,} is refused.
    if (!m_afterOpen)
        expect(',', "',' or '}'");
    skipSpace();
    if (current() != '"')
        syntaxError(QStringLiteral("expected a key in double quotes"));
    // Besides giving the key, this clears m_afterOpen, which is what makes the next call demand a
    // comma.
    key = readStringBytes();
    expect(':', "':'");
    return true;
}

void JsonCursor::beginArray()
{
    if (peek() != Kind::Array)
        wrongKind("a list");
    ++m_pos;
    m_afterOpen = true;
}

// Only handles the separator; the caller must consume exactly one value after each true. In "[1,]"
// the comma is accepted here, and the error comes when the caller tries to read ']' as a value.
bool JsonCursor::nextElement()
{
    skipSpace();
    if (current() == ']' && m_pos < m_text.size()) {
        ++m_pos;
        m_afterOpen = false;
        return false;
    }
    if (!m_afterOpen)
        expect(',', "',' or ']'");
    m_afterOpen = false;
    return true;
}

// Call it once after the outermost value. Without it, a text such as "1 2" would be accepted with
// its tail unread.
void JsonCursor::finish()
{
    skipSpace();
    if (m_pos < m_text.size())
        syntaxError(QStringLiteral("unexpected text after the value"));
}

QCborValue JsonCursor::readAny() { return readAnyAt(0); }

QCborValue JsonCursor::readAnyAt(int depth)
{
    // Each container level adds one call to the stack. The outermost value is at depth 0, so depth
    // 200 is still read and 201 is refused.
    if (depth > maxDepth)
        syntaxError(QStringLiteral("values are nested too deeply"));
    switch (peek()) {
    case Kind::Null: takeNull(); return QCborValue(nullptr);
    case Kind::Boolean: return QCborValue(readBool());
    case Kind::String: return QCborValue(readString());
    case Kind::Number: {
        const Number number = scanNumber();
        const char *first = number.text.data();
        const char *last = first + number.text.size();
        // An integer too large for qint64 drops through to the double below, losing precision
        // rather than failing. 9223372036854775808 takes that path, while 1e400 fits neither and
        // is refused.
        if (number.integral) {
            qint64 integer = 0;
            const auto [end, ec] = std::from_chars(first, last, integer);
            if (ec == std::errc() && end == last)
                return QCborValue(integer);
        }
        double value = 0;
        const auto [end, ec] = std::from_chars(first, last, value);
        if (ec == std::errc::result_out_of_range)
            syntaxError(QStringLiteral("a number is out of range"));
        return QCborValue(value);
    }
    case Kind::Array: {
        QCborArray array;
        beginArray();
        while (nextElement())
            array.append(readAnyAt(depth + 1));
        return array;
    }
    case Kind::Object: {
        QCborMap map;
        beginObject();
        QByteArrayView keyBytes;
        while (nextKey(keyBytes)) {
            // The key must be copied before its value is read: keyBytes may point into m_scratch,
            // and m_lastStringAscii changes with the next string.
            const QString key = textOf(keyBytes);
            // If a key is repeated, insert() overwrites the earlier value, so the last one counts.
            map.insert(key, readAnyAt(depth + 1));
        }
        return map;
    }
    }
    return {};
}

void JsonCursor::skipValue() { skipValueAt(0); }

// Follows the same grammar as readAnyAt() but builds no values, so malformed JSON inside a skipped
// value still raises an error. Numbers are checked for form only, not for range.
void JsonCursor::skipValueAt(int depth)
{
    if (depth > maxDepth)
        syntaxError(QStringLiteral("values are nested too deeply"));
    switch (peek()) {
    case Kind::Null: takeNull(); return;
    case Kind::Boolean: readBool(); return;
    case Kind::String: readStringBytes(); return;
    case Kind::Number: scanNumber(); return;
    case Kind::Array:
        beginArray();
        while (nextElement())
            skipValueAt(depth + 1);
        return;
    case Kind::Object: {
        beginObject();
        QByteArrayView key;
        while (nextKey(key))
            skipValueAt(depth + 1);
        return;
    }
    }
}
