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
QString serverBinary() { return {}; }
#endif

} // namespace

CampServer::CampServer()
{
    if (serverBinary().isEmpty()) {
        m_error = QStringLiteral("This build has no camp server (CURAVEL_BUILD_SERVER is OFF).");
        return;
    }
    QProcess demo;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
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

    m_process.start(serverBinary(),
                    {QStringLiteral("serve"), QStringLiteral("--data"), m_data.path(), QStringLiteral("--listen"),
                     QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QStringLiteral("0"),
                     QStringLiteral("--threads"), QStringLiteral("4")});
    // The server names its port on its first line: "listening on 127.0.0.1:PORT".
    static const QRegularExpression listening(QStringLiteral("listening on [^:]+:(\\d+)"));
    QString output;
    const bool started = QTest::qWaitFor(
        [&] {
            output += QString::fromUtf8(m_process.readAllStandardOutput());
            return listening.match(output).hasMatch() || m_process.state() == QProcess::NotRunning;
        },
        30000);
    const QRegularExpressionMatch match = listening.match(output);
    if (!started || !match.hasMatch()) {
        m_error = QStringLiteral("curavel-server serve did not start: ") + output +
            QString::fromUtf8(m_process.readAllStandardError());
        return;
    }
    m_port = match.captured(1).toInt();
}

CampServer::~CampServer()
{
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
}

QUrl CampServer::url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }

void CampServer::useForClient(const QString &updateHost)
{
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
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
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
    return docs.isEmpty() ? QJsonObject() : docs.first().toObject();
}

QString CampServer::addAccount(const QString &levelName, const QJsonObject &controls, const QString &contact) const
{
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
    const Answer answer = call("POST", QStringLiteral("entry/signIn"),
                               {{QStringLiteral("deviceInfo"), QJsonObject{}},
                                {QStringLiteral("loginType"), QStringLiteral("Admin")},
                                {QStringLiteral("countryCode"), QStringLiteral("91")},
                                {QStringLiteral("regContact"), m_demoContact},
                                {QStringLiteral("loginUserName"), user},
                                {QStringLiteral("loginPassword"), QLatin1String(demoPassword)}});
    return answer.status == 200 ? answer.body.value(QStringLiteral("data")).toString() : QString();
}
