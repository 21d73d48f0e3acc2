#pragma once

#include "network/basic_api_provider.h"
#include "records/record_reader.h"
#include "records/result.h"

#include <QByteArray>
#include <QCborMap>
#include <QFuture>
#include <QLatin1StringView>
#include <QStringList>

#include <functional>
#include <tuple>

// Shared requests of the screens, built on BasicApiProvider. A failure reaching these has already been
// shown to the user (or has forced the logout); each says below whether it passes the failure on.
namespace ApiUtils {

namespace detail {
template <class T>
Result<T> toResult(ReadResult<T> &&read)
{
    if (!read.ok())
        return Result<T>::fail(read.error());
    return Result<T>::ok(std::move(read).value());
}

// Reads each element of a `common/getMultipleAll` reply's `data` (itself an envelope) by handing its
// `data.docs` to the reader of the same position. An empty text when all went well, else what failed.
QString readEachResult(QByteArrayView raw, const QList<std::function<void(JsonCursor &)>> &readers);
} // namespace detail

// The records of a page reply (`data.docs`), read strictly from the reply's text.
template <Record R>
Result<QList<R>> apiJsonHelper(const ApiReply &reply, QLatin1StringView recordName)
{
    return detail::toResult(
        readRecordList<R>(reply.raw, recordName, {QLatin1StringView("data"), QLatin1StringView("docs")}));
}

// The record of a single-record reply (`data`), read strictly from the reply's text.
template <Record R>
Result<R> apiSingleJsonHelper(const ApiReply &reply, QLatin1StringView recordName)
{
    return detail::toResult(readRecord<R>(reply.raw, recordName, {QLatin1StringView("data")}));
}

// The record lists of a `common/getMultipleAll` reply, one per sub-query, in the order asked.
template <Record... R>
Result<std::tuple<QList<R>...>> apiMultipleJsonHelper(const ApiReply &reply)
{
    std::tuple<QList<R>...> lists;
    const QString error = std::apply(
        [&reply](QList<R> &...list) {
            return detail::readEachResult(reply.raw, {[&list](JsonCursor &in) { list = decodeList<R>(in); }...});
        },
        lists);
    if (!error.isEmpty())
        return Result<std::tuple<QList<R>...>>::fail(error);
    return Result<std::tuple<QList<R>...>>::ok(std::move(lists));
}

// Type-ahead suggestions for the district field: the values of `common/typeData` as texts, in the
// order received. Failures are passed on.
QFuture<Result<QStringList>> searchTypeaHead(const QCborMap &where);

// Uploads a picture into a media folder ("profilePicture", "documents") and gives the file name the
// server stored it under. Failures are passed on.
QFuture<Result<QString>> serverImageUpload(const QString &folder, const QByteArray &bytes);

// Tells the server this camp has read the release note; failures are dropped after their notice.
void releaseNote(const QCborMap &document);

} // namespace ApiUtils
