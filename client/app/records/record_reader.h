#pragma once

#include "records/record_fields.h"

#include <functional>

// The readers that turn reply text into records. Each reads the whole text strictly: any fault,
// in the JSON or in any record, fails the whole reply with one sentence naming the record, the
// path of the key and what was wrong ("PatientInfo list: [3].prescribedBy.status must be an
// integer, got a number (1.5)"). `path` reads the value under those keys of an enclosing object,
// so a page reply's records can be read straight from the reply as it came:
// readRecordList<PatientInfo>(replyText, "PatientInfo", {"data", "docs"}).

namespace detail {

// Runs `read` on the value at `path` inside the object the cursor is on, checking the rest.
void readAtPath(JsonCursor &in, QList<QLatin1StringView> path, const std::function<void(JsonCursor &)> &read);
QString failureText(const QString &what, const RecordError &error);

template <class T>
ReadResult<T> readJson(QByteArrayView json, const QString &what, const QList<QLatin1StringView> &path,
                       T (*decode)(JsonCursor &))
{
    try {
        JsonCursor in(json);
        T value{};
        readAtPath(in, path, [&](JsonCursor &at) { value = decode(at); });
        in.finish();
        return value;
    } catch (const RecordError &error) {
        return ReadResult<T>::failure(failureText(what, error));
    }
}

} // namespace detail

template <Record R>
QList<R> decodeList(JsonCursor &in)
{
    QList<R> records;
    in.beginArray();
    for (qsizetype index = 0; in.nextElement(); ++index) {
        try {
            records.append(decodeObject<R>(in));
        } catch (RecordError &error) {
            error.enterIndex(index);
            throw;
        }
    }
    return records;
}

template <Record R>
ReadResult<QList<R>> readRecordList(QByteArrayView json, QLatin1StringView recordName,
                                    const QList<QLatin1StringView> &path = {})
{
    return detail::readJson<QList<R>>(json, recordName + QLatin1StringView(" list"), path, &decodeList<R>);
}

template <Record R>
ReadResult<R> readRecord(QByteArrayView json, QLatin1StringView recordName, const QList<QLatin1StringView> &path = {})
{
    return detail::readJson<R>(json, recordName, path, &decodeObject<R>);
}
