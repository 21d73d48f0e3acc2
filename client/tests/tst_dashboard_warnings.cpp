#include "navigation/main_binding.h"
#include "notices/notice_center.h"
#include "screens/dashboard/dashboard_controller.h"
#include "session/session.h"
#include "storage/common_utils.h"
#include "support/app_driver.h"
#include "support/camp_server.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(CuravelPlugin)

// Server messages queued by the version check reach the user one at a time in the dashboard's
// "ACTION REQUIRED" dialog. The camp server here sends a special message with every version reply.
class TestDashboardWarnings : public QObject
{
    Q_OBJECT

    std::unique_ptr<CampServer> m_server;
    std::unique_ptr<AppDriver> m_app;

    DashboardController &dashboard() { return *MainBinding::instance().find<DashboardController>(); }

    // The 6-second wait before a message is a fixed interval; the test checks it and then lets it
    // run out at once.
    void skipWait()
    {
        auto *delay = dashboard().findChild<QTimer *>("warningDelay");
        QTRY_VERIFY(delay->isActive());
        QCOMPARE(delay->interval(), 6000);
        delay->setInterval(0);
        QTRY_COMPARE(NoticeCenter::instance().dialogKind(), NoticeCenter::MessageDialog);
        delay->setInterval(6000);
    }

    // A wrong sign-in to `userName` from its own loopback address, as from another desk each time.
    int wrongSignInFrom(const QString &address, const QString &userName)
    {
        const QByteArray body = QJsonDocument(QJsonObject{{"loginType", "Admin"},
                                                          {"countryCode", "91"},
                                                          {"regContact", m_server->demoContact()},
                                                          {"loginUserName", userName},
                                                          {"loginPassword", "a guess"}})
                                    .toJson(QJsonDocument::Compact);
        QTcpSocket socket;
        if (!socket.bind(QHostAddress(address)))
            return 0;
        socket.connectToHost(QHostAddress::LocalHost, quint16(m_server->url().port()));
        if (!socket.waitForConnected(5000))
            return 0;
        socket.write("POST /curavel/_api/entry/signIn HTTP/1.1\r\nHost: localhost\r\nContent-Type: "
                     "application/json\r\nConnection: close\r\nContent-Length: " +
                     QByteArray::number(body.size()) + "\r\n\r\n" + body);
        QByteArray reply;
        while (socket.waitForReadyRead(10000))
            reply += socket.readAll();
        return reply.mid(9, 3).toInt();
    }

private slots:
    void initTestCase()
    {
        qputenv("CURAVEL_SPECIAL_MESSAGE", "Please collect the printed slips at window 2");
        m_app = std::make_unique<AppDriver>();
        START_CAMP_SERVER_FOR_CLIENT(m_server);
        QVERIFY(m_app->start("/splash"));
    }

    // The server's message and, for an administrator, each account past the sign-in ceiling.
    void queuedMessagesComeOneAfterAnother()
    {
        for (int desk = 1; desk <= 20; ++desk)
            QCOMPARE(wrongSignInFrom("127.0.3." + QString::number(desk), "reception"), 406);
        Session &session = Session::instance();
        CommonUtils::setMyStorage("token", m_server->login(m_server->demoUser()));
        const QFuture<bool> loaded = session.fetchInitData();
        QTRY_VERIFY(loaded.isFinished());
        QTRY_VERIFY(!dashboard().menu()->loading());
        // Checked at start-up and again by the load after the login, the server's message waits once.
        QCOMPARE(session.warningQueue().size(), 2);

        NoticeCenter &notices = NoticeCenter::instance();
        const QStringList messages{
            "Please collect the printed slips at window 2",
            "Too many wrong passwords were tried for the user name reception, Simran Kaur (Reception): the account "
            "now signs in only after a wait. If nobody at the camp mistyped it, someone may be guessing; change its "
            "password in Login Controls."};
        for (int left : {1, 0}) {
            skipWait();
            QCOMPARE(notices.dialogTitle(), "ACTION REQUIRED");
            QCOMPARE(notices.dialogMessage(), messages[1 - left]);
            QCOMPARE(notices.dialogConfirmLabel(), "Okay");
            // While one is on screen no other is on its way.
            dashboard().showWarningPop();
            QVERIFY(!dashboard().findChild<QTimer *>("warningDelay")->isActive());
            notices.answerDialog(notices.dialogSerial(), true);
            QCOMPARE(session.warningQueue().size(), left);
        }
        QVERIFY(!dashboard().findChild<QTimer *>("warningDelay")->isActive());
        QCOMPARE(notices.dialogKind(), NoticeCenter::NoDialog);
    }
};

QTEST_MAIN(TestDashboardWarnings)
#include "tst_dashboard_warnings.moc"
