/*
 * Sends requests to the camp server and turns each outcome into a Result<ApiReply>. jsonApi,
 * documentApi and formApi ask whyNoRequest first, build a request and hand the running reply to
 * track, which returns a future at once; follow settles that future when the reply finishes, and
 * readReply sorts the outcome. The failure paths emit notice or forcedLogout before the future is
 * settled. openChangeStream stays outside this path and gives out the bare reply. The settings are
 * shared by all calls and the login token is read from storage for each request, while the QML
 * engine's picture loads go through an access manager of their own.
 */
#include "network/basic_api_provider.h"

#include "network/server_trust.h"
#include "records/json_writer.h"
#include "storage/common_utils.h"

#include <QCoreApplication>
#include <QHttpMultiPart>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QQmlEngine>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString somethingWentWrong = QStringLiteral("Something Went Wrong");
// isUnanswered recognises this text and the next by comparing them whole, so both must reach the
// callers unaltered.
const QString serverNotAvailable = QStringLiteral("Server Not Available!");
const QString noAnswerInTime = QStringLiteral("The server did not answer in time. Check the connection and try again.");
constexpr int unauthorisedStatus = 401;
constexpr int busyStatus = 503;
constexpr int notModifiedStatus = 304;
const QString refusalPrefix = QStringLiteral("NotAcceptableError: ");

// Server messages that mean the login is no longer valid.
const QStringList invalidLoginMessages = {
    QStringLiteral("Invalid Login!"),
    QStringLiteral("Invalid Token"),
    QStringLiteral("NotAcceptableError: Invalid Token"),
    QStringLiteral("FastifyError [FST_JWT_AUTHORIZATION_TOKEN_INVALID]: Authorization token is invalid: "
                   "The token is malformed."),
};

// The wait a busy reply asks for, when it is one worth waiting out: a 503 whose Retry-After gives at
// most BasicApiProvider::longestRetryWait in whole seconds.
std::optional<std::chrono::seconds> busyWait(QNetworkReply &reply)
{
    // Without an HTTP status the attribute is invalid and reads as 0, so an unreachable server is
    // not taken for a busy one.
    if (reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != busyStatus)
        return std::nullopt;
    // A missing header, or one giving a date, fails the number parse and means no second try. "3"
    // gives three seconds and "0" an immediate resend, while "6" lies above the limit of five and
    // makes the busy reply an ordinary failure.
    bool isNumber = false;
    const qint64 seconds = reply.rawHeader("retry-after").trimmed().toLongLong(&isNumber);
    if (!isNumber || seconds < 0 || seconds > BasicApiProvider::longestRetryWait.count())
        return std::nullopt;
    return std::chrono::seconds(seconds);
}

// Reads the stored token at each call, so a request built after a new login carries the new token.
QByteArray bearer() { return "Bearer " + CommonUtils::getMyStorage(QStringLiteral("token")).toString().toUtf8(); }

class MediaAccessManager : public QNetworkAccessManager
{
public:
    explicit MediaAccessManager(QObject *parent) : QNetworkAccessManager(parent)
    {
        setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy); // as for the API calls
    }

protected:
    // Qt passes each request of this manager through here. The incoming request is const, so the
    // headers and the time-out go onto a copy.
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &original, QIODevice *data) override
    {
        QNetworkRequest request(original);
        // The base is read at every request: the settings may be reloaded while the engine lives.
        const QUrl mediaBase = BasicApiProvider::instance().mediaBase();
        // isParentOf demands the same scheme, host and port, and a path below the base:
        // "/curavel/_media/a/b.jpg" matches but "/curavel/_media2/b.jpg" does not. This condition
        // keeps the login token from going to other servers.
        if (mediaBase.isValid() && mediaBase.isParentOf(request.url())) {
            request.setRawHeader("authorization", bearer());
            request.setTransferTimeout(int(BasicApiProvider::instance().timeOuts().files.count()));
            ServerTrust::secure(request);
        }
        QNetworkReply *reply = QNetworkAccessManager::createRequest(op, request, data);
        // Attached for requests to other places too: the handler runs only on certificate errors,
        // so a server the system's authorities accept is not affected.
        ServerTrust::watch(reply);
        return reply;
    }
};

} // namespace

QNetworkAccessManager *MediaAccessFactory::create(QObject *parent) { return new MediaAccessManager(parent); }

// A failed load does not stop construction: the Result keeps the error, and whyNoRequest reports
// it when a request is tried.
BasicApiProvider::BasicApiProvider() : m_settings(AppSettings::load()) {}

BasicApiProvider &BasicApiProvider::instance()
{
    static BasicApiProvider provider;
    return provider;
}

BasicApiProvider *BasicApiProvider::create(QQmlEngine *, QJSEngine *)
{
    BasicApiProvider *provider = &instance();
    // The object is a function's static, so the engine must not delete it. Without this mark, QML
    // would take ownership of the singleton and destroy it along with the engine.
    QJSEngine::setObjectOwnership(provider, QJSEngine::CppOwnership);
    return provider;
}

bool BasicApiProvider::isOpenEndpoint(const QString &endpoint)
{
    static const QStringList open = {
        QStringLiteral("entry/signIn"),
        QStringLiteral("entry/createOtp"),
        QStringLiteral("entry/signUp"),
        QStringLiteral("common/getSoftwareVersion"),
    };
    // The match is exact, case included. A name not listed here gets the token whenever its caller
    // asks for authentication.
    return open.contains(endpoint);
}

bool BasicApiProvider::isRead(const QString &endpoint)
{
    static const QStringList reads = {
        QStringLiteral("common/getAll"),
        QStringLiteral("common/getOne"),
        QStringLiteral("common/getMultipleAll"),
        QStringLiteral("common/typeData"),
        QStringLiteral("common/getSoftwareVersion"),
        QStringLiteral("custom/getWindowsData"),
        QStringLiteral("custom/getHallWaiting"),
    };
    // jsonApi allows a resend by this answer. A read left out of the list still works but fails at
    // its first busy reply; a write put into it could be carried out twice.
    return reads.contains(endpoint);
}

QString BasicApiProvider::settingsError() const { return m_settings ? QString() : m_settings.error(); }

void BasicApiProvider::reloadSettings()
{
    // Only requests built from now on use the new settings; one already under way, or waiting to
    // be resent, keeps its old address.
    m_settings = AppSettings::load();
    emit settingsChanged();
}

QNetworkAccessManager &BasicApiProvider::network()
{
    // Made at first use, which also registers the clean-up below together with the manager it
    // deletes.
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        // Redirects are not followed: a redirect would carry the token to wherever it points.
        m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        // Ended with the application object: this static provider outlives it, and by then Qt has let go
        // of its TLS back-ends, so closing an HTTPS connection would find none.
        qAddPostRoutine([] {
            delete instance().m_network;
            // Cleared because the provider lives on and must not keep a pointer to the deleted
            // manager. The delete has also taken it off the provider's list of children, so it is
            // not deleted twice.
            instance().m_network = nullptr;
        });
    }
    return *m_network;
}

QUrl BasicApiProvider::apiUrl(const QString &endpoint) const
{
    // The endpoint name is appended as it is: the names are the client's own constants.
    return QUrl(m_settings.value().serverUrl.toString() + QStringLiteral("/curavel/_api/") + endpoint);
}

QFuture<Result<ApiReply>> BasicApiProvider::jsonApi(const QString &endpoint, const QByteArray &method,
                                                    const QCborMap &body, bool authenticate,
                                                    const QByteArray &ifNoneMatch)
{
    if (const std::optional<QString> blocked = whyNoRequest())
        return failNow(*blocked);
    // Encoded once, so that the content-length, the first sending and a resend all rest on the
    // same bytes.
    const QByteArray encoded = JsonWriter::textOf(body);
    QNetworkRequest request = jsonRequest(endpoint, encoded.size(), authenticate);
    if (!ifNoneMatch.isEmpty())
        request.setRawHeader("if-none-match", ifNoneMatch);
    request.setTransferTimeout(int(m_timeOuts.json.count()));
    // Captures copies of the request and the bytes, since a resend can run seconds after this
    // method has returned. It then repeats the first request exactly, token included.
    const auto send = [this, request, method, encoded] {
        return network().sendCustomRequest(request, method, encoded);
    };
    // For an endpoint that is not a read, no resend is handed over, and a busy reply becomes a
    // failure at once.
    return track(send(), isRead(endpoint) ? std::function<QNetworkReply *()>(send) : nullptr);
}

QFuture<Result<ApiReply>> BasicApiProvider::documentApi(const QString &endpoint, const QCborMap &body)
{
    if (const std::optional<QString> blocked = whyNoRequest())
        return failNow(*blocked);
    const QByteArray encoded = JsonWriter::textOf(body);
    QNetworkRequest request = jsonRequest(endpoint, encoded.size(), true);
    request.setRawHeader("accept", "application/pdf");
    request.setTransferTimeout(int(m_timeOuts.files.count()));
    // Reading a document changes nothing: it may be asked once more after a busy reply.
    const auto send = [this, request, encoded] { return network().post(request, encoded); };
    // The answer may still be JSON, for instance an error message; readReply goes by the status
    // and content type, not by what was asked for.
    return track(send(), send);
}

// `length` is the size of the encoded body in bytes, not in characters, and must be that of the
// body sent with this request. Settings must be loaded, as for apiUrl.
QNetworkRequest BasicApiProvider::jsonRequest(const QString &endpoint, qsizetype length, bool authenticate) const
{
    // Headers go out in this order: content-type, authorization, content-length.
    QNetworkRequest request = QNetworkRequest(apiUrl(endpoint));
    request.setRawHeader("content-type", "application/json");
    if (authenticate && !isOpenEndpoint(endpoint))
        request.setRawHeader("authorization", bearer());
    request.setRawHeader("content-length", QByteArray::number(length));
    // Only the certificate this desk paired with is trusted, for every request to the server.
    ServerTrust::secure(request);
    return request;
}

QNetworkReply *BasicApiProvider::openChangeStream()
{
    // Gives null without a notice, unlike the other calls, so the caller has to check for it.
    if (whyNoRequest())
        return nullptr;
    QNetworkRequest request(QUrl(m_settings.value().serverUrl.toString() + QStringLiteral("/curavel/_feed")));
    request.setRawHeader("accept", "text/event-stream");
    request.setRawHeader("authorization", bearer());
    // No authority is trusted after this and no ServerTrust::watch is attached here: over HTTPS
    // the stream opens only when the caller attaches it to the returned reply.
    ServerTrust::secure(request);
    return network().get(request);
}

QFuture<Result<ApiReply>> BasicApiProvider::formApi(const QString &endpoint, const QByteArray &bytes)
{
    // Comes before the check, so that even an upload that cannot start clears the last one's
    // percentage.
    setUploadProgress(0.0);
    if (const std::optional<QString> blocked = whyNoRequest())
        return failNow(*blocked);
    // No content-type is set here: Qt derives it from the multipart object, with the boundary that
    // separates the parts.
    QNetworkRequest request = QNetworkRequest(apiUrl(endpoint));
    request.setRawHeader("authorization", bearer());
    request.setTransferTimeout(int(m_timeOuts.files.count()));
    ServerTrust::secure(request);

    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QByteArrayLiteral(R"(form-data; name="mediaFile"; filename="picture.jpg")"));
    part.setBody(bytes);
    form->append(part);

    QNetworkReply *reply = network().post(request, form);
    // Qt reads the form while sending, so it has to live as long as the reply; as its child it is
    // deleted with it.
    form->setParent(reply);
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        // The total can be unknown or zero, hence the test before dividing. 250 of 1000 bytes
        // gives 25; rounding to whole numbers keeps the change signal to at most one per percent
        // step.
        if (total > 0)
            setUploadProgress(std::round(static_cast<double>(sent) * 100.0 / static_cast<double>(total)));
    });
    // Passes no resend: an upload writes on the server, so a busy reply is a failure.
    return track(reply);
}

QFuture<Result<ApiReply>> BasicApiProvider::track(QNetworkReply *reply, std::function<QNetworkReply *()> resend)
{
    // Shared because a QPromise cannot be copied, while the handlers of the reply and a possible
    // resend all need the same one.
    auto promise = std::make_shared<QPromise<Result<ApiReply>>>();
    promise->start();
    follow(reply, promise, std::move(resend));
    return promise->future();
}

void BasicApiProvider::follow(QNetworkReply *reply, const std::shared_ptr<QPromise<Result<ApiReply>>> &promise,
                              std::function<QNetworkReply *()> resend)
{
    ServerTrust::watch(reply);
    // A caller watching the future sees how much of the reply has come: the range is the reply's
    // length once the server has told it.
    connect(reply, &QNetworkReply::downloadProgress, this, [promise](qint64 received, qint64 total) {
        // The future counts progress in int but the sizes are 64-bit, so both are capped at
        // 2147483647.
        constexpr qint64 most = std::numeric_limits<int>::max();
        if (total > 0)
            promise->setProgressRange(0, int(std::min(total, most)));
        promise->setProgressValue(int(std::min(received, most)));
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, promise, resend] {
        // Deferred, since the reply is still emitting the signal that runs this handler and is
        // read further down.
        reply->deleteLater();
        if (resend) {
            if (const std::optional<std::chrono::seconds> wait = busyWait(*reply)) {
                // The second reply settles the same promise, so the caller's future just takes
                // longer. The empty resend makes this the last try: another 503 goes to readReply
                // as a failure.
                QTimer::singleShot(*wait, this, [this, promise, resend] { follow(resend(), promise, {}); });
                return;
            }
        }
        // The result goes in before finish(), because a finished promise takes no more results.
        promise->addResult(readReply(reply));
        promise->finish();
    });
}

std::optional<QString> BasicApiProvider::whyNoRequest() const
{
    // Checked first, because value() may be read only when the settings did load.
    if (!m_settings)
        return m_settings.error();
    // The built-in address is only a placeholder until the user picks the server.
    if (!m_settings.value().serverChosen)
        return QStringLiteral("No Camp Server Is Chosen Yet: pick it with \"Change Camp Server\" on the login page.");
    return std::nullopt;
}

bool BasicApiProvider::isUnanswered(const QString &failure)
{
    return failure == serverNotAvailable || failure == noAnswerInTime;
}

// Tells the user, then returns a future that is already finished, so callers handle a blocked
// request as they do any failed one.
QFuture<Result<ApiReply>> BasicApiProvider::failNow(const QString &message)
{
    emit notice(QStringLiteral("error"), message);
    return QtFuture::makeReadyFuture(Result<ApiReply>::fail(message));
}

// The order of the checks matters. A reply that stalls halfway may already have status 200, so the
// time-out is looked at before the status. A refused certificate leaves no status at all and would
// otherwise be reported as "Server Not Available!".
Result<ApiReply> BasicApiProvider::readReply(QNetworkReply *reply)
{
    // The transfer time-out is the only thing that cancels a request.
    if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError) {
        emit notice(QStringLiteral("error"), noAnswerInTime);
        return Result<ApiReply>::fail(noAnswerInTime);
    }
    if (const std::optional<QString> refused = ServerTrust::refusal(reply)) {
        // A login cannot go on with a server this desk does not trust: it ends, on the login page,
        // where the server is paired again.
        if (reply->request().hasRawHeader("authorization"))
            emit forcedLogout(*refused);
        else
            emit notice(QStringLiteral("error"), *refused);
        return Result<ApiReply>::fail(*refused);
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return Result<ApiReply>::fail(handleError(std::nullopt));
    const QByteArray body = reply->readAll();
    const int code = status.toInt();
    const QByteArray etag = reply->rawHeader("etag");
    // Has to come before the range check, which would make a failure of 304.
    if (code == notModifiedStatus)
        return Result<ApiReply>::ok({QJsonValue::Null, {}, etag, true});
    // Redirects end here too: as they are not followed, a 302 is a failure.
    if (code < 200 || code > 299)
        return Result<ApiReply>::fail(handleError(body, code == unauthorisedStatus));
    // Neither an empty body nor a PDF would parse as JSON, so both succeed here with a null body.
    // The type is compared by its start, because parameters may follow it.
    if (body.trimmed().isEmpty() ||
        reply->header(QNetworkRequest::ContentTypeHeader).toString().startsWith(QLatin1StringView("application/pdf")))
        return Result<ApiReply>::ok({QJsonValue::Null, body, etag});
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // A 2xx reply that is not JSON yields no message in handleError either, so the user reads
    // "Something Went Wrong".
    if (parseError.error != QJsonParseError::NoError)
        return Result<ApiReply>::fail(handleError(body));
    return Result<ApiReply>::ok(
        {document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()), body, etag});
}

// Picks the text, tells the user and returns the text for the caller's Result. No body at all
// means that no server answered. On a lost login the user sees "Login Session Expired", while the
// caller still gets the server's own message.
QString BasicApiProvider::handleError(const std::optional<QByteArray> &replyBody, bool unauthorised)
{
    QString message = serverNotAvailable;
    if (replyBody) {
        // A body that is not a JSON object gives an empty object here, and so an undefined
        // message.
        const QJsonValue text = QJsonDocument::fromJson(*replyBody).object().value(QStringLiteral("message"));
        message = text.isUndefined() || text.isNull() ? somethingWentWrong : CommonUtils::jsonToText(text);
        // "NotAcceptableError: Hall is full" splits into "" and "Hall is full", and the second is
        // kept. The contains test guarantees that a second piece exists.
        if (message.contains(refusalPrefix))
            message = message.split(refusalPrefix).at(1);
    }
    // Compared after the prefix is cut, so "NotAcceptableError: Invalid Token" arrives here as
    // "Invalid Token", which is listed as well.
    if (unauthorised || invalidLoginMessages.contains(message))
        emit forcedLogout(QStringLiteral("Login Session Expired"));
    else
        emit notice(QStringLiteral("error"), message);
    return message;
}

QUrl BasicApiProvider::mediaUrl(const QString &folder, const QString &fileName) const
{
    const Result<QJsonObject> claims = CommonUtils::decodeToken();
    const QString camp = claims ? claims.value().value(QStringLiteral("newDbName")).toString() : QString();
    if (!m_settings || camp.isEmpty())
        return {};
    // Encodes the slash too, so each name stays a single path segment: "a/b c.jpg" becomes
    // "a%2Fb%20c.jpg".
    const auto segment = [](const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    return QUrl(mediaBase().toString() + QLatin1Char('/') + segment(camp) + QLatin1Char('/') + segment(folder) +
                QLatin1Char('/') + segment(fileName));
}

// MediaAccessManager compares requests with this address; the empty one is invalid there, and no
// token is added.
QUrl BasicApiProvider::mediaBase() const
{
    return m_settings ? QUrl(m_settings.value().serverUrl.toString() + QStringLiteral("/curavel/_media")) : QUrl();
}

void BasicApiProvider::installMediaAccess(QQmlEngine &engine)
{
    // The engine does not own its factory; this provider outlives every engine and keeps the one it made.
    if (!m_mediaAccess)
        m_mediaAccess = std::make_unique<MediaAccessFactory>();
    engine.setNetworkAccessManagerFactory(m_mediaAccess.get());
}

// Counts for requests built afterwards; those under way keep the time-out they were given.
void BasicApiProvider::setTimeOuts(const TimeOuts &timeOuts) { m_timeOuts = timeOuts; }

void BasicApiProvider::setUploadProgress(double percent)
{
    // qFuzzyCompare compares relative to the size of its values, which fails near zero; adding 1
    // to both avoids that. A repeated 42 emits nothing, 43 does.
    if (qFuzzyCompare(percent + 1.0, m_uploadProgress + 1.0))
        return;
    m_uploadProgress = percent;
    emit uploadProgressChanged();
}
