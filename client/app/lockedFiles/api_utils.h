#pragma once

#include "api_service.h"
#include "result.h"

#include <QByteArray>
#include <QFuture>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <type_traits>

// Shared requests of the screens, built on BasicApiProvider. A failure reaching these has already been
// shown to the user (or has forced the logout); each says below whether it passes the failure on.
namespace ApiUtils {

namespace detail {
template <typename Reader>
using ReaderResult = std::invoke_result_t<Reader, QByteArray>;

template <typename Reader>
ReaderResult<Reader> readJson(Reader &&reader, const QJsonValue &value, const char *what)
{
    if (!value.isArray() && !value.isObject())
        return ReaderResult<Reader>::fail(
            QStringLiteral("The server's reply holds no %1.").arg(QLatin1String(what)));
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray())
                                                   : QJsonDocument(value.toObject());
    return reader(document.toJson(QJsonDocument::Compact));
}
} // namespace detail

// Hands the records of a page reply (`data.docs`, as JSON text) to a list reader that returns a Result.
template <typename Reader>
detail::ReaderResult<Reader> apiJsonHelper(Reader &&reader, const QJsonValue &reply)
{
    const QJsonValue docs = reply.toObject().value(QStringLiteral("data")).toObject().value(QStringLiteral("docs"));
    return detail::readJson(std::forward<Reader>(reader), docs.isArray() ? docs : QJsonValue(),
                            "list of records");
}

// Hands the record of a single-record reply (`data`, as JSON text) to a reader that returns a Result.
template <typename Reader>
detail::ReaderResult<Reader> apiSingleJsonHelper(Reader &&reader, const QJsonValue &reply)
{
    const QJsonValue data = reply.toObject().value(QStringLiteral("data"));
    return detail::readJson(std::forward<Reader>(reader), data.isObject() ? data : QJsonValue(), "record");
}

// Type-ahead suggestions for the district field: the values of `common/typeData` as texts, in the
// order received. Failures are passed on.
QFuture<Result<QStringList>> searchTypeaHead(const QJsonObject &where);

// Uploads a picture into a media folder ("profilePicture", "documents") and gives the file name the
// server stored it under. Failures are passed on.
QFuture<Result<QString>> serverImageUpload(const QString &folder, const QByteArray &bytes);

// Tells the server this camp has read the release note; failures are dropped after their notice.
void releaseNote(const QJsonObject &document);

} // namespace ApiUtils
