/*
 * Checks how the client judges the server's answer about the newest software version and what the
 * session then does with it. A canned HTTP server plays the API: start-up points the settings at
 * it, and later tests give it a reply, call checkMyVersion() and, except where the page change
 * itself is awaited, wait for the future. The verdict table needs no network, since it hands the
 * same JSON straight to VersionVerdict::judge. The tests share one Session and one server, so each
 * must clear or overwrite what an earlier one left there.
 */
#include "navigation/app_navigator.h"
#include "navigation/main_binding.h"
#include "network/basic_api_provider.h"
#include "routes/app_startup.h"
#include "screens/appUpdate/app_update_controller.h"
#include "session/session.h"
#include "session/version_check.h"
#include "storage/common_utils.h"
#include "support/canned_http_server.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

// The build's own number, so the "same version" rows hold for any build between 0.0.1 and 99.0.0.
const QString installed = QStringLiteral(CURAVEL_VERSION);

// Builds the reply in its envelope: the version fields sit under "data", beside a top-level
// "message". verdicts() unwraps "data" itself, while the HTTP tests send the whole body.
QByteArray versionReply(const QString &newest, bool forceUpdate, const QString &specialMessage = {})
{
    const QJsonObject data{{"softVersion", newest},
                           {"forceUpdate", forceUpdate},
                           {"specialMessage", specialMessage},
                           {"softMessage", "Faster token printing."},
                           {"status", 1}};
    return QJsonDocument(QJsonObject{{"data", data}, {"message", "Version"}}).toJson();
}

// Stands in for the platform's browser.
class Browser : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // QDesktopServices finds this by the name "open", so it must stay a slot that takes one QUrl.
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

class TestVersion : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Lives for the whole run, because its URL is put into the environment once.
    std::unique_ptr<CannedHttpServer> m_server;

    Session &session() const { return Session::instance(); }

private slots:
    // The order matters: the stores and the environment come first, then reloadSettings(), and
    // registerControllers() last, because it sets off the first request.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        CommonUtils::openStores(m_dir.path());
        QFile config(m_dir.filePath("curavel.conf"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.close();
        qputenv("CURAVEL_CONFIG", config.fileName().toUtf8());
        qputenv("CURAVEL_UPDATE_HOST", "https://downloads.example.org");
        m_server = std::make_unique<CannedHttpServer>();
        qputenv("CURAVEL_SERVER_URL", m_server->url().toString().toUtf8());
        BasicApiProvider::instance().reloadSettings();
        // The session's first load (nobody logged in) is a version check.
        registerControllers(MainBinding::instance());
        QTRY_COMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_server->requests().first().path, QByteArray("/curavel/_api/common/getSoftwareVersion"));
        QVERIFY(!m_server->requests().first().hasHeader("authorization"));
    }

    void verdicts_data()
    {
        QTest::addColumn<QString>("newest");
        QTest::addColumn<bool>("forceUpdate");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("campVersion"); // "-": no camp configuration loaded
        QTest::addColumn<int>("accessKind");
        QTest::addColumn<bool>("updatePage");
        QTest::addColumn<bool>("releaseNote");

        const QString older = "0.0.1";
        QTest::newRow("newer, forced") << "99.0.0" << true << true << older << 3 << true << false;
        // The verdict goes by difference, not by order: with the flag set, 0.0.1 on the server
        // opens the update page just as 99.0.0 does.
        QTest::newRow("older on the server, forced") << older << true << false << "-" << 0 << true << false;
        QTest::newRow("newer, not forced") << "99.0.0" << false << true << older << 3 << false << false;
        // The flag alone is not enough; the versions must differ too.
        QTest::newRow("same, forced flag") << installed << true << true << installed << 2 << false << false;
        // The next three rows change only the access kind: with the camp at 0.0.1, kinds 2 and 3
        // get the release note and kind 1 does not.
        QTest::newRow("camp behind, administrator") << installed << false << true << older << 2 << false << true;
        QTest::newRow("camp behind, cabin") << installed << false << true << older << 3 << false << true;
        QTest::newRow("camp behind, custom level") << installed << false << true << older << 1 << false << false;
        QTest::newRow("camp up to date") << installed << false << true << installed << 3 << false << false;
        QTest::newRow("nobody logged in") << installed << false << false << "-" << 0 << false << false;
    }

    void verdicts()
    {
        QFETCH(QString, newest);
        QFETCH(bool, forceUpdate);
        QFETCH(bool, loggedIn);
        QFETCH(QString, campVersion);
        QFETCH(int, accessKind);
        QFETCH(bool, updatePage);
        QFETCH(bool, releaseNote);

        const QJsonObject data = QJsonDocument::fromJson(versionReply(newest, forceUpdate, "Camp closed on Sunday"))
                                     .object()
                                     .value("data")
                                     .toObject();
        // "-" becomes nullopt, which is different from an old camp version.
        const VersionVerdict verdict = VersionVerdict::judge(
            data, installed, loggedIn, campVersion == "-" ? std::nullopt : std::optional(campVersion),
            AccessKind(accessKind));

        QCOMPARE(verdict.forceUpdate, updatePage);
        QCOMPARE(verdict.showReleaseNote, releaseNote);
        QCOMPARE(verdict.specialMessage, QString("Camp closed on Sunday"));
        QCOMPARE(verdict.newestVersion, newest);
    }

    void checksQueueTheSpecialMessageOnceAndHideTheDemoLinks()
    {
        // The session outlives each test, so messages from earlier checks are taken off first.
        while (!session().warningQueue().isEmpty())
            session().removeFirstWarning();
        const auto check = [&] {
            m_server->reply(200, versionReply(installed, false, "Bring your token slip"));
            QFuture<bool> checked = session().checkMyVersion();
            QTRY_VERIFY(checked.isFinished());
            QVERIFY(checked.result());
        };
        // Start-up and the load after a login both check: the message waits once.
        check();
        check();
        QCOMPARE(session().warningQueue(), QVariantList({QVariantMap{{"message", "Bring your token slip"}}}));
        // The session keeps the whole reply, envelope included, hence the step through "data".
        QCOMPARE(session().softwareVersionData().value("data").toObject().value("softVersion"), QJsonValue(installed));
        QCOMPARE(session().packageVersion(), installed);
        QVERIFY(!session().demoAndRegistration());
        // Once confirmed, the next check brings it back.
        session().removeFirstWarning();
        QVERIFY(session().warningQueue().isEmpty());
        check();
        QCOMPARE(session().warningQueue().size(), 1);
    }

    void failedCheckChangesNothing()
    {
        const QJsonObject before = session().softwareVersionData();
        m_server->reply(500, R"({"message":"Database busy"})");
        QFuture<bool> checked = session().checkMyVersion();
        QTRY_VERIFY(checked.isFinished());
        QVERIFY(!checked.result());
        QCOMPARE(session().softwareVersionData(), before);
    }

    void forcedUpdateOpensTheUpdatePageTenSecondsLater()
    {
        // Leaves one known route, so the exact list compared below shows that the update page
        // replaces it instead of lying on top.
        AppNavigator::instance().offAllNamed("/walkthrough");
        m_server->reply(200, versionReply("99.0.0", true));
        session().checkMyVersion();
        // The ten-second delay is longer than the default five-second wait of QTRY_COMPARE, so the
        // limit is given here.
        QTRY_COMPARE_WITH_TIMEOUT(AppNavigator::instance().routes(), QStringList{"/app-update"}, 20000);
    }

    void updatePageOffersTheDownload()
    {
        m_server->reply(200, versionReply("99.0.0", true));
        QFuture<bool> checked = session().checkMyVersion();
        QTRY_VERIFY(checked.isFinished());
        AppUpdateController page;
        QCOMPARE(page.newestVersion(), QString("99.0.0"));
        QCOMPARE(page.installedVersion(), installed);

        Browser browser;
        // Catches https links so that no real browser opens. The handler is removed again before
        // `browser`, a local, is destroyed.
        QDesktopServices::setUrlHandler("https", &browser, "open");
        page.updateNow();
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(browser.opened, QList<QUrl>{QUrl("https://downloads.example.org/win/curavel.zip")});
    }
};

QTEST_MAIN(TestVersion)
#include "tst_version.moc"
