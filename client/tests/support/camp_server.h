#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

// The real camp server for client tests: `curavel-server` (CURAVEL_SERVER_BINARY) over a fresh data
// folder holding its demo camp, listening on a free loopback port, over plain HTTP or over HTTPS with
// the certificate `hall-setup` makes. useForClient() points the client's settings (server address, demo
// login) and its local stores at it.
class CampServer
{
public:
    static constexpr const char *demoPassword = "demo-password-for-client-tests";

    enum class Transport { Http, Https };

    explicit CampServer(Transport transport = Transport::Http);
    ~CampServer();
    CampServer(const CampServer &) = delete;
    CampServer &operator=(const CampServer &) = delete;

    // Empty when the server runs, else why it does not.
    const QString &error() const { return m_error; }
    QUrl url() const;
    // Over HTTPS: the certificate's code as the server printed it at its start.
    const QString &code() const { return m_code; }
    // Over HTTPS: stops the server and starts it again on the same port, after `hall-setup --renew`
    // (a new certificate) when `renew`; false, with error() set, when it does not come back.
    bool restart(bool renew);
    const QString &demoContact() const { return m_demoContact; }
    const QString &demoUser() const { return m_demoUser; }

    // Settings file, environment and stores of the client, for this server; erases the login store.
    void useForClient(const QString &updateHost = QStringLiteral("https://downloads.example.org"));

    // A call made from another device, outside the client: the reply's status and body.
    struct Answer
    {
        int status = 0;
        QJsonObject body;
    };
    Answer call(const QByteArray &method, const QString &endpoint, const QJsonObject &body,
                const QString &token = {}) const;
    // Signs in to the demo camp as `user` and returns the token (empty when refused).
    QString login(const QString &user) const;
    // As the demo administrator, adds the access level `levelName` with `controls` (its
    // `pageControls` and `activityControls`) and an account `contact` holding it, with the demo
    // password; empty when that worked, else the server's message.
    QString addAccount(const QString &levelName, const QJsonObject &controls, const QString &contact) const;
    // The first stored `model` record matching `where`, active or not, read as the demo administrator;
    // empty when there is none.
    QJsonObject stored(const QString &model, const QJsonObject &where) const;

private:
    void serve();

    Transport m_transport;
    QTemporaryDir m_data;
    QTemporaryDir m_client;
    QProcess m_process;
    int m_port = 0;
    QString m_demoContact;
    QString m_demoUser;
    QString m_code;
    QString m_error;
};

// Starts a camp server for a test case and points the client at it. A server that does not start
// fails the case: a skipped integration test would pass unnoticed.
#define START_CAMP_SERVER_FOR_CLIENT(server)                                                                           \
    do {                                                                                                               \
        (server) = std::make_unique<CampServer>();                                                                     \
        QVERIFY2((server)->error().isEmpty(), qPrintable((server)->error()));                                          \
        (server)->useForClient();                                                                                      \
    } while (false)
