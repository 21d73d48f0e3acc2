#pragma once

#include "records/result.h"
#include "storage/app_settings.h"

#include <QByteArray>
#include <QCborMap>
#include <QFuture>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QQmlNetworkAccessManagerFactory>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

template <typename T>
class QPromise;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QQmlEngine;
class QJSEngine;

// A successful reply: the decoded body, and the body's bytes as they came, for the record readers
// (which must tell 30 from 30.0, a difference the decoded value has lost). A document that came as
// itself (application/pdf) has a null body and its bytes in `raw`. A list read also carries the tag
// of what it answered; `notModified` is the server's word that the page asked for with that tag is
// unchanged (no body).
struct ApiReply
{
    QJsonValue body;
    QByteArray raw;
    QByteArray etag = {};
    bool notModified = false;
};

// The one way to the camp server. It sends JSON documents to named endpoints and pictures as multipart
// uploads, adds the login token, and turns every failure into a value: callers get the reply body or a
// failure text, never HTTP details. Before a caller sees a failure the user has been told:
// an invalid login (a 401 reply, or one of the known invalid-login messages) emits
// forcedLogout("Login Session Expired"), anything else emits notice("error", ...). Every request has
// a transfer time-out, so none can hang when the network goes away, and only a status of 200 to 299
// counts as success. A busy server (503 with Retry-After) gets a read asked once more, after the
// wait it names when that is at most a few seconds; a write is never sent twice. Over HTTPS only the
// certificate this desk paired with is trusted (ServerTrust); any other is refused before anything
// is sent, with a message that says why (as a forced logout when the request carried the login token).
class BasicApiProvider : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double uploadProgress READ uploadProgress NOTIFY uploadProgressChanged)
    Q_PROPERTY(QString settingsError READ settingsError NOTIFY settingsChanged)

public:
    // How long a request may go without any data moving before it fails: JSON calls, and the
    // longer transfers of files (picture uploads, media and documents).
    struct TimeOuts
    {
        std::chrono::milliseconds json{30000};
        std::chrono::milliseconds files{120000};
    };

    static BasicApiProvider &instance();
    static BasicApiProvider *create(QQmlEngine *, QJSEngine *);

    // `method` is "POST", or "PUT" for common/updateOne. The token goes along when `authenticate` is
    // true, except to the four endpoints that are used before a login exists. The body's keys go out
    // in the order they were inserted. With `ifNoneMatch`, the tag of the page last read by this same
    // document, the server may answer that nothing changed (ApiReply::notModified).
    QFuture<Result<ApiReply>> jsonApi(const QString &endpoint, const QByteArray &method, const QCborMap &body,
                                      bool authenticate, const QByteArray &ifNoneMatch = {});
    // A JSON call whose answer may be a document: it asks for the PDF's bytes (`Accept:
    // application/pdf`), with the longer time-out of files; always with the token.
    QFuture<Result<ApiReply>> documentApi(const QString &endpoint, const QCborMap &body);
    // Opens the camp's change stream with the login token; the caller reads and owns the reply. It
    // has no transfer time-out: the stream is silent between its heartbeats, which its reader watches.
    QNetworkReply *openChangeStream();
    // Uploads picture bytes as the single part "mediaFile" ("picture.jpg"); always with the token.
    // Resets uploadProgress to 0 and moves it up to 100 while the body is sent.
    QFuture<Result<ApiReply>> formApi(const QString &endpoint, const QByteArray &bytes);

    static bool isOpenEndpoint(const QString &endpoint);
    // The endpoints that only read, so that sending one twice changes nothing.
    static bool isRead(const QString &endpoint);
    // The longest Retry-After a read waits out before it is asked again.
    static constexpr std::chrono::seconds longestRetryWait{5};
    // Whether a request's failure text says that no server answered (it could not be reached, or went
    // silent), rather than that the server refused or garbled its reply.
    static bool isUnanswered(const QString &failure);

    // Address of a stored picture of the logged-in camp; empty without settings or a login token.
    Q_INVOKABLE QUrl mediaUrl(const QString &folder, const QString &fileName) const;
    // Lets the engine's image loads of media addresses carry the login token. Call it before the engine
    // loads anything; the media address is the one of the settings at the first call.
    // Where stored pictures are read from; empty without valid settings.
    QUrl mediaBase() const;
    void installMediaAccess(QQmlEngine &engine);

    double uploadProgress() const { return m_uploadProgress; }
    QString settingsError() const;
    const Result<AppSettings> &settings() const { return m_settings; }
    // Reads the settings file and the environment again.
    void reloadSettings();
    const TimeOuts &timeOuts() const { return m_timeOuts; }
    // Tests shorten the time-outs so that none waits real seconds.
    void setTimeOuts(const TimeOuts &timeOuts);

signals:
    void notice(const QString &kind, const QString &message);
    void forcedLogout(const QString &message);
    void uploadProgressChanged();
    void settingsChanged();

private:
    BasicApiProvider();

    QNetworkAccessManager &network();
    QUrl apiUrl(const QString &endpoint) const;
    QNetworkRequest jsonRequest(const QString &endpoint, qsizetype length, bool authenticate) const;
    // `resend`, when given, sends the request again: once, after a busy reply.
    QFuture<Result<ApiReply>> track(QNetworkReply *reply, std::function<QNetworkReply *()> resend = {});
    void follow(QNetworkReply *reply, const std::shared_ptr<QPromise<Result<ApiReply>>> &promise,
                std::function<QNetworkReply *()> resend);
    Result<ApiReply> readReply(QNetworkReply *reply);
    // `unauthorised`: the server refused the login itself (status 401), whatever its message says.
    QString handleError(const std::optional<QByteArray> &replyBody, bool unauthorised = false);
    // Why no request can go out now, if none can: unreadable settings, or no camp server chosen yet.
    std::optional<QString> whyNoRequest() const;
    QFuture<Result<ApiReply>> failNow(const QString &message);
    void setUploadProgress(double percent);

    Result<AppSettings> m_settings;
    QNetworkAccessManager *m_network = nullptr;
    double m_uploadProgress = 0.0;
    TimeOuts m_timeOuts;
    std::unique_ptr<QQmlNetworkAccessManagerFactory> m_mediaAccess;
};

// Network access for the QML engine: requests to the camp server's media path carry the login token
// (read at every request); requests anywhere else are sent as they are.
class MediaAccessFactory : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override;
};
