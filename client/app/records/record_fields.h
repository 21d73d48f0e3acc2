#pragma once

#include "records/json_cursor.h"
#include "records/json_writer.h"
#include "records/read_result.h"
#include "records/timestamp.h"

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QLatin1StringView>
#include <QList>
#include <QVariant>
#include <QVariantMap>

#include <concepts>
#include <optional>
#include <type_traits>
#include <vector>

// Every record is a plain struct plus one table of its fields: JSON key, whether the key is
// required, and how the member is read, written and shown. Decoding, encoding and the
// conversion for QML list models all walk that one table, so no screen copies fields by hand
// and the key order of the table is the key order of the encoding.

enum class Presence {
    Required, // present, not null, of the member's kind
    Optional, // absent or null leaves the member's default ("", 0, false or null)
};

template <class R>
struct Field
{
    QLatin1StringView key;  // JSON key
    QLatin1StringView name; // member and QML role name: the key, but "id" for "_id"
    Presence presence;
    const char *kind; // what the value must be, for error messages
    void (*decode)(R &record, JsonCursor &in);
    void (*encode)(const R &record, JsonWriter &out);
    QVariant (*toVariant)(const R &record);
};

template <class R>
using FieldTable = std::vector<Field<R>>;

template <class R>
concept Record = requires
{
    {
        R::fields()
        } -> std::same_as<const FieldTable<R> &>;
};

// How one kind of member value is read, written and shown. Specialised per member type below.
template <class T>
struct ValueCodec;

template <>
struct ValueCodec<QString>
{
    static constexpr const char *kind = "text";
    static QString decode(JsonCursor &in) { return in.readString(); }
    static void encode(JsonWriter &out, const QString &v) { out.text(v); }
    static QVariant toVariant(const QString &v) { return v; }
};

template <>
struct ValueCodec<qint64>
{
    static constexpr const char *kind = "an integer";
    static qint64 decode(JsonCursor &in) { return in.readInteger(); }
    static void encode(JsonWriter &out, qint64 v) { out.integer(v); }
    static QVariant toVariant(qint64 v) { return v; }
};

template <>
struct ValueCodec<bool>
{
    static constexpr const char *kind = "true or false";
    static bool decode(JsonCursor &in) { return in.readBool(); }
    static void encode(JsonWriter &out, bool v) { out.boolean(v); }
    static QVariant toVariant(bool v) { return v; }
};

template <>
struct ValueCodec<Timestamp>
{
    static constexpr const char *kind = "an ISO-8601 timestamp";
    static Timestamp decode(JsonCursor &in);
    static void encode(JsonWriter &out, const Timestamp &v);
    static QVariant toVariant(const Timestamp &v) { return v.toDateTime(); }
};

// "any": whatever JSON value came, kept as it was written.
template <>
struct ValueCodec<QCborValue>
{
    static constexpr const char *kind = "a value";
    static QCborValue decode(JsonCursor &in) { return in.readAny(); }
    static void encode(JsonWriter &out, const QCborValue &v) { out.any(v); }
    static QVariant toVariant(const QCborValue &v) { return v.toVariant(); }
};

// "map": an object from text keys to any values.
template <>
struct ValueCodec<QCborMap>
{
    static constexpr const char *kind = "an object";
    static QCborMap decode(JsonCursor &in);
    static void encode(JsonWriter &out, const QCborMap &v) { out.any(v); }
    static QVariant toVariant(const QCborMap &v) { return v.toVariantMap(); }
};

// "list of any".
template <>
struct ValueCodec<QCborArray>
{
    static constexpr const char *kind = "a list";
    static QCborArray decode(JsonCursor &in);
    static void encode(JsonWriter &out, const QCborArray &v) { out.any(v); }
    static QVariant toVariant(const QCborArray &v) { return v.toVariantList(); }
};

// A list of integers 0 to 255 on the wire (a document's bytes), bytes in memory.
template <>
struct ValueCodec<QByteArray>
{
    static constexpr const char *kind = "a list of bytes";
    static QByteArray decode(JsonCursor &in);
    static void encode(JsonWriter &out, const QByteArray &v);
    static QVariant toVariant(const QByteArray &v) { return v; }
};

template <Record R>
R decodeObject(JsonCursor &in);
template <Record R>
void encodeObject(JsonWriter &out, const R &record);
template <Record R>
QVariantMap toVariantMap(const R &record);

template <Record R>
struct ValueCodec<R>
{
    static constexpr const char *kind = "an object";
    static R decode(JsonCursor &in) { return decodeObject<R>(in); }
    static void encode(JsonWriter &out, const R &v) { encodeObject(out, v); }
    static QVariant toVariant(const R &v) { return toVariantMap(v); }
};

// An optional member whose default is null (a nested record or a text that may be null).
template <class T>
struct ValueCodec<std::optional<T>>
{
    static constexpr const char *kind = ValueCodec<T>::kind;
    static std::optional<T> decode(JsonCursor &in) { return ValueCodec<T>::decode(in); }
    static void encode(JsonWriter &out, const std::optional<T> &v)
    {
        if (v)
            ValueCodec<T>::encode(out, *v);
        else
            out.null();
    }
    static QVariant toVariant(const std::optional<T> &v)
    {
        return v ? ValueCodec<T>::toVariant(*v) : QVariant::fromValue(nullptr);
    }
};

namespace detail {

template <class R, auto Member>
Field<R> makeField(QLatin1StringView key, Presence presence)
{
    using T = std::remove_cvref_t<decltype(std::declval<R &>().*Member)>;
    using Codec = ValueCodec<T>;
    return {key,
            key == QLatin1StringView("_id") ? QLatin1StringView("id") : key,
            presence,
            Codec::kind,
            [](R &record, JsonCursor &in) { record.*Member = Codec::decode(in); },
            [](const R &record, JsonWriter &out) { Codec::encode(out, record.*Member); },
            [](const R &record) { return Codec::toVariant(record.*Member); }};
}

// Index of the field with this key, trying `hint` first: replies usually list keys in table order.
template <class R>
qsizetype fieldIndex(const FieldTable<R> &fields, QByteArrayView key, qsizetype hint)
{
    const auto matches = [&](qsizetype i) { return QByteArrayView(fields[i].key.data(), fields[i].key.size()) == key; };
    if (hint < qsizetype(fields.size()) && matches(hint))
        return hint;
    for (qsizetype i = 0; i < qsizetype(fields.size()); ++i) {
        if (matches(i))
            return i;
    }
    return -1;
}

[[noreturn]] void throwKeyError(QLatin1StringView key, QString message);

} // namespace detail

// Table entries: required<R, &R::member>("key") and optional<R, &R::member>("key").
template <class R, auto Member>
Field<R> required(QLatin1StringView key)
{
    return detail::makeField<R, Member>(key, Presence::Required);
}

template <class R, auto Member>
Field<R> optional(QLatin1StringView key)
{
    return detail::makeField<R, Member>(key, Presence::Optional);
}

// Reads one object into R. Unknown keys are skipped; a missing, null or ill-typed required key,
// a present optional key of the wrong kind, or a key given twice raises RecordError.
template <Record R>
R decodeObject(JsonCursor &in)
{
    const FieldTable<R> &fields = R::fields();
    Q_ASSERT(fields.size() <= 64); // `seen` has one bit per field
    R record{};
    quint64 seen = 0;
    qsizetype hint = 0;
    QByteArrayView key;
    in.beginObject();
    while (in.nextKey(key)) {
        const qsizetype index = detail::fieldIndex(fields, key, hint);
        if (index < 0) {
            in.skipValue();
            continue;
        }
        const Field<R> &field = fields[index];
        const quint64 bit = quint64(1) << index;
        if (seen & bit)
            detail::throwKeyError(field.key, QStringLiteral("is given twice"));
        seen |= bit;
        hint = index + 1;
        if (in.takeNull()) {
            if (field.presence == Presence::Required)
                detail::throwKeyError(field.key,
                                      QStringLiteral("must be %1, got null").arg(QLatin1StringView(field.kind)));
            continue;
        }
        try {
            field.decode(record, in);
        } catch (RecordError &error) {
            error.enterKey(field.key);
            throw;
        }
    }
    for (qsizetype i = 0; i < qsizetype(fields.size()); ++i) {
        if (fields[i].presence == Presence::Required && !(seen & (quint64(1) << i)))
            detail::throwKeyError(fields[i].key, QStringLiteral("is missing"));
    }
    return record;
}

template <Record R>
void encodeObject(JsonWriter &out, const R &record)
{
    out.beginObject();
    for (const Field<R> &field : R::fields()) {
        out.key(field.key);
        field.encode(record, out);
    }
    out.endObject();
}

// The record as JSON text, keys in the record's order.
template <Record R>
QByteArray encodeRecord(const R &record)
{
    JsonWriter out;
    encodeObject(out, record);
    return out.take();
}

template <Record R>
QByteArray encodeRecords(const QList<R> &records)
{
    JsonWriter out;
    out.beginArray();
    for (const R &record : records)
        encodeObject(out, record);
    out.endArray();
    return out.take();
}

// The record for QML: member names to values, nested records as nested maps, timestamps as dates.
template <Record R>
QVariantMap toVariantMap(const R &record)
{
    QVariantMap map;
    for (const Field<R> &field : R::fields())
        map.insert(field.name, field.toVariant(record));
    return map;
}
