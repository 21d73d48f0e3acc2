#include "navigation/main_binding.h"
#include "notices/notice_center.h"
#include "screens/dashboard/dashboard_controller.h"
#include "session/session.h"
#include "storage/common_utils.h"
#include "support/app_driver.h"
#include "support/camp_server.h"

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

private slots:
    void initTestCase()
    {
        qputenv("CURAVEL_SPECIAL_MESSAGE", "Please collect the printed slips at window 2");
        m_app = std::make_unique<AppDriver>();
        START_CAMP_SERVER_FOR_CLIENT(m_server);
        QVERIFY(m_app->start("/splash"));
    }

    void queuedMessagesComeOneAfterAnother()
    {
        Session &session = Session::instance();
        CommonUtils::setMyStorage("token", m_server->login("reception"));
        const QFuture<bool> loaded = session.fetchInitData();
        QTRY_VERIFY(loaded.isFinished());
        QTRY_VERIFY(!dashboard().menu()->loading());
        // Checked at start-up and again by the load after the login, the message waits once.
        QCOMPARE(session.warningQueue().size(), 1);
        session.queueWarning("The token printer is out of paper");

        NoticeCenter &notices = NoticeCenter::instance();
        const QStringList messages{"Please collect the printed slips at window 2", "The token printer is out of paper"};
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
