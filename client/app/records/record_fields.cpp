#include "records/record_fields.h"

Timestamp ValueCodec<Timestamp>::decode(JsonCursor &in)
{
    if (in.peek() != JsonCursor::Kind::String)
        in.wrongKind(kind);
    const QByteArrayView text = in.readStringBytes();
    if (const std::optional<Timestamp> value = Timestamp::parse(text))
        return *value;
    throw RecordError(
        RecordError::Kind::Value,
        QStringLiteral("must be %1, got \"%2\"")
            .arg(QLatin1StringView(kind), QString::fromUtf8(text.first(qMin(text.size(), qsizetype(40))))));
}

void ValueCodec<Timestamp>::encode(JsonWriter &out, const Timestamp &v) { out.text(QString::fromLatin1(v.toIso())); }

QCborMap ValueCodec<QCborMap>::decode(JsonCursor &in)
{
    if (in.peek() != JsonCursor::Kind::Object)
        in.wrongKind(kind);
    return in.readAny().toMap();
}

QCborArray ValueCodec<QCborArray>::decode(JsonCursor &in)
{
    if (in.peek() != JsonCursor::Kind::Array)
        in.wrongKind(kind);
    return in.readAny().toArray();
}

QByteArray ValueCodec<QByteArray>::decode(JsonCursor &in)
{
    QByteArray bytes;
    in.beginArray();
    for (qsizetype index = 0; in.nextElement(); ++index) {
        try {
            const qint64 value = in.readInteger();
            if (value < 0 || value > 255) {
                throw RecordError(RecordError::Kind::Value,
                                  QStringLiteral("must be a byte from 0 to 255, got %1").arg(value));
            }
            bytes.append(char(value));
        } catch (RecordError &error) {
            error.enterIndex(index);
            throw;
        }
    }
    return bytes;
}

void ValueCodec<QByteArray>::encode(JsonWriter &out, const QByteArray &v)
{
    out.beginArray();
    for (const char byte : v)
        out.integer(static_cast<unsigned char>(byte));
    out.endArray();
}

void detail::throwKeyError(QLatin1StringView key, QString message)
{
    RecordError error(RecordError::Kind::Value, std::move(message));
    error.enterKey(key);
    throw error;
}
