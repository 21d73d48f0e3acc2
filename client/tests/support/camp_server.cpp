/*
 * Runs the real server binary as a child process over a data folder of its own, so tests can talk
 * to a live server. Construction seeds the folder with the `demo` command, takes the demo login
 * from its output, makes a certificate when HTTPS is asked for and then starts serving; the first
 * step that fails leaves its reason in m_error and the rest is skipped. Tests reach the server
 * either through the client, pointed at it by useForClient(), or past the client with call(), on
 * which the record, account and login helpers are built.
 */
#include "camp_server.h"

#include "network/basic_api_provider.h"
#include "storage/common_utils.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTest>

namespace {

#ifdef CURAVEL_SERVER_BINARY
QString serverBinary() { return QStringLiteral(CURAVEL_SERVER_BINARY); }
#else
// An empty path marks a build without the server; the constructor turns it into an error before
// any process is started.
QString serverBinary() { return {}; }
#endif

// `hall-setup` over the data folder: the camp's certificate (a new one with `renew`).
bool hallSetup(const QString &data, bool renew, QString &error)
{
    QProcess setup;
    QStringList arguments = {QStringLiteral("hall-setup"), QStringLiteral("--data"), data};
    if (renew)
        arguments << QStringLiteral("--renew");
    setup.start(serverBinary(), arguments);
    // The exit code means something only once the process has ended, so the wait comes first. A
    // setup still running after 30 seconds counts as failed.
    if (setup.waitForFinished(30000) && setup.exitCode() == 0)
        return true;
    error = QStringLiteral("curavel-server hall-setup failed: ") + QString::fromUtf8(setup.readAllStandardError());
    return false;
}

} // namespace

CampServer::CampServer(Transport transport) : m_transport(transport)
{
    if (serverBinary().isEmpty()) {
        m_error = QStringLiteral("This build has no camp server (CURAVEL_BUILD_SERVER is OFF).");
        return;
    }
    QProcess demo;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The demo data is created with the same password that login() and useForClient() hand out
    // later; the rest of the environment is passed on unchanged.
    environment.insert(QStringLiteral("CURAVEL_DEMO_PASSWORD"), QLatin1String(demoPassword));
    demo.setProcessEnvironment(environment);
    demo.start(serverBinary(), {QStringLiteral("demo"), QStringLiteral("--data"), m_data.path()});
    if (!demo.waitForFinished(60000) || demo.exitCode() != 0) {
        m_error = QStringLiteral("curavel-server demo failed: ") + QString::fromUtf8(demo.readAllStandardError());
        return;
    }
    const QJsonObject login = QJsonDocument::fromJson(demo.readAllStandardOutput()).object();
    m_demoContact = login.value(QStringLiteral("regContact")).toString();
    m_demoUser = login.value(QStringLiteral("loginUserName")).toString();

    // The certificate files must exist before serve() names them on the command line. hallSetup()
    // has already filled m_error when it fails.
    if (m_transport == Transport::Https && !hallSetup(m_data.path(), false, m_error))
        return;
    serve();
}

void CampServer::serve()
{
    // m_port is passed on each start and overwritten below with the port the server reports, so a
    // restart asks for the same port and addresses already given out still hold.
    QStringList arguments = {QStringLiteral("serve"),    QStringLiteral("--data"),    m_data.path(),
                             QStringLiteral("--listen"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                             QString::number(m_port),    QStringLiteral("--threads"), QStringLiteral("4")};
    if (m_transport == Transport::Https)
        arguments << QStringLiteral("--tls-cert") << m_data.filePath(QStringLiteral("hall/certificate.pem"))
                  << QStringLiteral("--tls-key") << m_data.filePath(QStringLiteral("hall/private-key.pem"));
    m_process.start(serverBinary(), arguments);
    // The server names its port on its first line: "listening on 127.0.0.1:PORT", and over HTTPS the
    // certificate's code on a later one.
    static const QRegularExpression listening(QStringLiteral("listening on [^:]+:(\\d+)"));
    static const QRegularExpression code(QStringLiteral("the certificate's code: ([0-9A-Z ]{19})"));
    // Output is gathered across reads, since a line may arrive in pieces and each read empties the
    // process's buffer. The error text below needs the gathered copy for the same reason.
    QString output;
    const bool started = QTest::qWaitFor(
        [&] {
            output += QString::fromUtf8(m_process.readAllStandardOutput());
            const bool ready =
                listening.match(output).hasMatch() && (m_transport == Transport::Http || code.match(output).hasMatch());
            // A server that exits early ends the wait at once instead of using up the 30 seconds.
            // The wait can therefore succeed without a port having been seen, which is why the
            // match is checked again.
            return ready || m_process.state() == QProcess::NotRunning;
        },
        30000);
    const QRegularExpressionMatch match = listening.match(output);
    if (!started || !match.hasMatch()) {
        m_error = QStringLiteral("curavel-server serve did not start: ") + output +
            QString::fromUtf8(m_process.readAllStandardError());
        return;
    }
    m_port = match.captured(1).toInt();
    m_code = code.match(output).captured(1);
}

bool CampServer::restart(bool renew)
{
    // The old process has to be gone first: one QProcess runs one program at a time, and the new
    // server wants the same port. The data folder is kept, so records outlive the restart.
    m_process.terminate();
    m_process.waitForFinished(10000);
    if (renew && !hallSetup(m_data.path(), true, m_error))
        return false;
    serve();
    return m_error.isEmpty();
}

CampServer::~CampServer()
{
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
}

QUrl CampServer::url() const
{
    const QString scheme = m_transport == Transport::Https ? QStringLiteral("https") : QStringLiteral("http");
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(m_port));
}

void CampServer::useForClient(const QString &updateHost)
{
    // An empty settings file keeps the machine's own configuration out of the test; the server's
    // address comes from the environment instead.
    const QString config = m_client.filePath(QStringLiteral("curavel.conf"));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly))
        file.close();
    qputenv("CURAVEL_CONFIG", config.toUtf8());
    qputenv("CURAVEL_SERVER_URL", url().toString().toUtf8());
    qputenv("CURAVEL_UPDATE_HOST", updateHost.toUtf8());
    qputenv("CURAVEL_DEMO_CONTACT", m_demoContact.toUtf8());
    qputenv("CURAVEL_DEMO_USER", m_demoUser.toUtf8());
    qputenv("CURAVEL_DEMO_PASSWORD", demoPassword);
    // The settings are reloaded only after the variables are set. The client's local store is then
    // erased, so that no login token from an earlier server is left in it.
    BasicApiProvider::instance().reloadSettings();
    CommonUtils::eraseMyStorage();
}

CampServer::Answer CampServer::call(const QByteArray &method, const QString &endpoint, const QJsonObject &body,
                                    const QString &token) const
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(url().toString() + QStringLiteral("/curavel/_api/") + endpoint));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!token.isEmpty())
        request.setRawHeader("authorization", "Bearer " + token.toUtf8());
    QNetworkReply *reply = network.sendCustomRequest(request, method, QJsonDocument(body).toJson());
    // Another device that takes the hall's certificate as it comes: the desk's own trust is not tested here.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [reply] { reply->ignoreSslErrors(); });
    // The local loop makes the call synchronous while events go on being handled, so timers and
    // client code in the same process may run before it returns. The handlers above are connected
    // in time because the reply's signals arrive from this loop.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Without any HTTP response the status is 0, and a reply that is not a JSON object gives an
    // empty body, so callers need only compare with 200.
    Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                  QJsonDocument::fromJson(reply->readAll()).object()};
    reply->deleteLater();
    return answer;
}

QJsonObject CampServer::stored(const QString &model, const QJsonObject &where) const
{
    const Answer answer =
        call("POST", QStringLiteral("common/getAll"),
             {{QStringLiteral("useModel"), model}, {QStringLiteral("useWhere"), where}}, login(m_demoUser));
    const QJsonArray docs =
        answer.body.value(QStringLiteral("data")).toObject().value(QStringLiteral("docs")).toArray();
    // The first matching record, or an empty object both when nothing matches and when the call
    // failed.
    return docs.isEmpty() ? QJsonObject() : docs.first().toObject();
}

QString CampServer::addAccount(const QString &levelName, const QJsonObject &controls, const QString &contact) const
{
    // Adds an access level and then a staff member holding it, both as the demo user. An empty
    // string means success; otherwise the server's message comes back. A level already added stays
    // when the staff insert fails.
    const QString admin = login(m_demoUser);
    QJsonObject level = controls;
    level.insert(QStringLiteral("accessName"), levelName);
    const Answer levelAnswer = call("POST", QStringLiteral("common/insertOne"),
                                    {{QStringLiteral("useModel"), QStringLiteral("AccessLevel")},
                                     {QStringLiteral("useMessage"), QStringLiteral("Access")},
                                     {QStringLiteral("useData"), level}},
                                    admin);
    if (levelAnswer.status != 200)
        return levelAnswer.body.value(QStringLiteral("message")).toString();
    // The staff record needs the level's id, which is looked up by name, so levelName should be
    // unique: with duplicates the first one returned is used.
    const QString levelId = stored(QStringLiteral("AccessLevel"), {{QStringLiteral("accessName"), levelName}})
                                .value(QStringLiteral("_id"))
                                .toString();
    const Answer staff = call("POST", QStringLiteral("common/insertOne"),
                              {{QStringLiteral("useModel"), QStringLiteral("AdminStaff")},
                               {QStringLiteral("useMessage"), QStringLiteral("Staff")},
                               {QStringLiteral("useData"),
                                QJsonObject{{QStringLiteral("staffName"), levelName},
                                            {QStringLiteral("staffContact"), contact},
                                            {QStringLiteral("staffPassword"), QLatin1String(demoPassword)},
                                            {QStringLiteral("profileImage"), QString()},
                                            {QStringLiteral("accessLevel"), levelId}}}},
                              admin);
    return staff.status == 200 ? QString() : staff.body.value(QStringLiteral("message")).toString();
}

QString CampServer::login(const QString &user) const
{
    // Every user signs in under the demo contact with the demo password, which is why addAccount()
    // stores that same password. The result is the token for call(), or empty when the sign-in is
    // refused.
    const Answer answer = call("POST", QStringLiteral("entry/signIn"),
                               {{QStringLiteral("deviceInfo"), QJsonObject{}},
                                {QStringLiteral("loginType"), QStringLiteral("Admin")},
                                {QStringLiteral("countryCode"), QStringLiteral("91")},
                                {QStringLiteral("regContact"), m_demoContact},
                                {QStringLiteral("loginUserName"), user},
                                {QStringLiteral("loginPassword"), QLatin1String(demoPassword)}});
    return answer.status == 200 ? answer.body.value(QStringLiteral("data")).toString() : QString();
}
