/*
 * Wraps a few server calls and the reading of a reply that combines several lists. The calls go
 * through BasicApiProvider; two return futures whose continuation passes a failed request on and
 * otherwise turns the body's data value into a typed Result. readEachResult works on raw bytes
 * through a JsonCursor instead, and reports a failure as text, which is empty on success.
 */
#include "network/api_utils.h"

#include "storage/common_utils.h"

#include <QJsonArray>

namespace ApiUtils {

// Reader i is given the value at data.docs inside element i of the outer data array. Readers run
// as the reply is read, so when a later element fails the earlier ones have already run; what they
// gathered counts only if the returned text is empty.
QString detail::readEachResult(QByteArrayView raw, const QList<std::function<void(JsonCursor &)>> &readers)
{
    const QString what = QStringLiteral("Reply of several lists");
    try {
        JsonCursor in(raw);
        ::detail::readAtPath(in, {QLatin1StringView("data")}, [&](JsonCursor &data) {
            data.beginArray();
            qsizetype index = 0;
            for (; data.nextElement(); ++index) {
                // Surplus results are skipped but still counted, so the check after the loop
                // refuses them: 2 readers and 3 results end with index 3 and the error "must hold
                // 2 results, got 3".
                if (index >= readers.size()) {
                    data.skipValue();
                    continue;
                }
                try {
                    ::detail::readAtPath(data, {QLatin1StringView("data"), QLatin1StringView("docs")}, readers[index]);
                } catch (RecordError &error) {
                    error.enterIndex(index);
                    throw;
                }
            }
            if (index != readers.size())
                throw RecordError(RecordError::Kind::Value,
                                  QStringLiteral("must hold %1 results, got %2").arg(readers.size()).arg(index));
        });
        in.finish();
    } catch (const RecordError &error) {
        return ::detail::failureText(what, error);
    }
    return {};
}

QFuture<Result<QStringList>> searchTypeaHead(const QCborMap &where)
{
    const QCborMap document{
        {QStringLiteral("textId"), QStringLiteral("district")},
        {QStringLiteral("useModel"), QStringLiteral("Patient")},
        {QStringLiteral("useWhere"), where},
        {QStringLiteral("useMessage"), QStringLiteral("Type Data")},
    };
    return BasicApiProvider::instance()
        .jsonApi(QStringLiteral("common/typeData"), "POST", document, true)
        .then([](const Result<ApiReply> &reply) {
            if (!reply)
                return reply.failAs<QStringList>();
            const QJsonValue data = reply.value().body.toObject().value(QStringLiteral("data"));
            // A body that is no object, or has no data key, also ends here, since the look-up then
            // gives an undefined value. An empty array is a success with no values.
            if (!data.isArray())
                return Result<QStringList>::fail(QStringLiteral("The server's reply holds no list of values."));
            QStringList values;
            for (const QJsonValue &value : data.toArray())
                values.append(CommonUtils::jsonToText(value));
            return Result<QStringList>::ok(values);
        });
}

QFuture<Result<QString>> serverImageUpload(const QString &folder, const QByteArray &bytes)
{
    return BasicApiProvider::instance()
        .formApi(QStringLiteral("common/media/") + folder, bytes)
        .then([](const Result<ApiReply> &reply) {
            if (!reply)
                return reply.failAs<QString>();
            // The name becomes the last segment of the picture's address, so an empty one is a failure.
            const QJsonValue name = reply.value().body.toObject().value(QStringLiteral("data"));
            if (!name.isString() || name.toString().isEmpty())
                return Result<QString>::fail(
                    QStringLiteral("The server did not say under which name it stored the picture."));
            return Result<QString>::ok(name.toString());
        });
}

void releaseNote(const QCborMap &document)
{
    // The returned future is dropped, so the caller learns neither of success nor of failure.
    BasicApiProvider::instance().jsonApi(QStringLiteral("custom/releaseNote"), "POST", document, true);
}

} // namespace ApiUtils
