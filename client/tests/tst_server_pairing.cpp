#include "navigation/app_navigator.h"
#include "network/basic_api_provider.h"
#include "network/server_trust.h"
#include "storage/common_utils.h"
#include "support/app_driver.h"
#include "support/camp_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(CuravelPlugin)

// A desk and the real camp server over HTTPS with the certificate hall-setup makes: the desk trusts
// it only once the operator paired with it by its code, keeps trusting it after a restart, and refuses
// it once the server has a new certificate.
class TestServerPairing : public QObject
{
    Q_OBJECT

    std::unique_ptr<CampServer> m_server;
    std::unique_ptr<AppDriver> m_app;
    QTemporaryDir m_settings;

    // An open endpoint's answer, or the failure the desk reports.
    static Result<ApiReply> versionCheck()
    {
        QFuture<Result<ApiReply>> reply =
            BasicApiProvider::instance().jsonApi(QStringLiteral("common/getSoftwareVersion"), "POST", {}, false);
        if (!QTest::qWaitFor([&] { return reply.isFinished(); }, 15000))
            return Result<ApiReply>::fail(QStringLiteral("no answer"));
        return reply.result();
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_server = std::make_unique<CampServer>(CampServer::Transport::Https);
        QVERIFY2(m_server->error().isEmpty(), qPrintable(m_server->error()));
        m_server->useForClient();
        QFile::remove(CommonUtils::pinStore().filePath());
        CommonUtils::openStores();
    }

    void cleanup() { m_app.reset(); }

    void anUnpairedServerIsNamedAsNotTrustedYet()
    {
        const Result<ApiReply> answer = versionCheck();
        QVERIFY(!answer);
        QCOMPARE(answer.error(), ServerTrust::unpairedMessage());
    }

    void theFirstStartFindsNoServerChosenAndPairsByTheCode()
    {
        // Nothing names the server: neither the environment nor either settings file.
        qunsetenv("CURAVEL_SERVER_URL");
        QFile none(m_settings.filePath(QStringLiteral("client.conf")));
        QVERIFY(none.open(QIODevice::WriteOnly));
        none.close();
        qputenv("CURAVEL_INSTALLATION_CONFIG", none.fileName().toUtf8());
        BasicApiProvider::instance().reloadSettings();
        QCOMPARE(
            versionCheck().error(),
            QStringLiteral("No Camp Server Is Chosen Yet: pick it with \"Change Camp Server\" on the login page."));
        m_app = std::make_unique<AppDriver>();
        QVERIFY(m_app->start(QStringLiteral("/login")));
        QTRY_VERIFY(m_app->object(QStringLiteral("campServerPicker"))->property("opened").toBool());

        QVERIFY(m_app->type(QStringLiteral("campServerAddressInput"), m_server->url().toString()));
        QVERIFY(m_app->click(QStringLiteral("campServerConnect")));
        QTRY_VERIFY(m_app->item(QStringLiteral("campServerCode"))->isVisible());
        QCOMPARE(m_app->item(QStringLiteral("campServerCode"))->property("text").toString(), m_server->code());
        QVERIFY(!m_app->item(QStringLiteral("campServerChangedWarning"))->isVisible());
        QVERIFY(m_app->click(QStringLiteral("campServerPair")));
        QTRY_VERIFY(!m_app->object(QStringLiteral("campServerPicker"))->property("visible").toBool());
        QCOMPARE(QFile::permissions(CommonUtils::pinStore().filePath()),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

        QVERIFY(m_app->type(QStringLiteral("regContactInput"), m_server->demoContact()));
        QVERIFY(m_app->type(QStringLiteral("loginUserNameInput"), m_server->demoUser()));
        QVERIFY(m_app->type(QStringLiteral("loginPasswordInput"), QLatin1String(CampServer::demoPassword)));
        QVERIFY(m_app->click(QStringLiteral("signInButton")));
        QTRY_COMPARE_WITH_TIMEOUT(AppNavigator::instance().routes(), QStringList{QStringLiteral("/dashboard")}, 15000);
    }

    void thePinHoldsAfterTheServerAndTheDeskRestart()
    {
        QVERIFY2(m_server->restart(false), qPrintable(m_server->error()));
        CommonUtils::openStores(); // as a new start of the desk reads them
        BasicApiProvider::instance().reloadSettings();
        const Result<ApiReply> answer = versionCheck();
        QVERIFY2(answer, qPrintable(answer.error()));
    }

    void aNewCertificateIsRefusedAndOffersToPairAgain()
    {
        QVERIFY2(m_server->restart(true), qPrintable(m_server->error()));
        const Result<ApiReply> answer = versionCheck();
        QVERIFY(!answer);
        QCOMPARE(answer.error(), ServerTrust::changedMessage());
        QVERIFY(answer.error().startsWith(QStringLiteral("The Camp Server's Certificate Has Changed…")));
        // A signed-in desk is sent to the login page with it, where the server is paired again.
        QSignalSpy loggedOut(&BasicApiProvider::instance(), &BasicApiProvider::forcedLogout);
        BasicApiProvider::instance().jsonApi(QStringLiteral("common/getOne"), "POST", {}, true);
        QTRY_COMPARE(loggedOut.size(), 1);
        QCOMPARE(loggedOut.first().first().toString(), ServerTrust::changedMessage());

        // A new start of the desk with its pins: the driver empties the data folder, so they are put back.
        QFile pins(CommonUtils::pinStore().filePath());
        QVERIFY(pins.open(QIODevice::ReadOnly));
        const QByteArray paired = pins.readAll();
        pins.close();
        m_app = std::make_unique<AppDriver>();
        QVERIFY(QDir().mkpath(QFileInfo(pins).path()) && pins.open(QIODevice::WriteOnly) && pins.write(paired) > 0);
        pins.close();
        QVERIFY(m_app->start(QStringLiteral("/login")));
        QVERIFY(m_app->click(QStringLiteral("changeServerLink")));
        QVERIFY(m_app->click(QStringLiteral("campServerConnect"))); // the address in use is filled in
        QTRY_VERIFY(m_app->item(QStringLiteral("campServerChangedWarning"))->isVisible());
        QCOMPARE(m_app->item(QStringLiteral("campServerCode"))->property("text").toString(), m_server->code());
    }
};

QTEST_MAIN(TestServerPairing)
#include "tst_server_pairing.moc"
