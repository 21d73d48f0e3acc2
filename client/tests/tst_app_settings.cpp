#include "storage/app_settings.h"
#include "theme/my_device_info.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QList<const char *> variables = {"CURAVEL_SERVER_URL",   "CURAVEL_UPDATE_HOST",        "CURAVEL_SUPPORT_NUMBER",
                                       "CURAVEL_DEMO_CONTACT", "CURAVEL_DEMO_USER",          "CURAVEL_DEMO_PASSWORD",
                                       "CURAVEL_CONFIG",       "CURAVEL_INSTALLATION_CONFIG"};

} // namespace

class TestAppSettings : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    void writeConfig(const QByteArray &contents, const QString &name = "curavel.conf")
    {
        QFile file(m_dir->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

private slots:
    void init()
    {
        for (const char *variable : variables)
            qunsetenv(variable);
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("CURAVEL_CONFIG", m_dir->filePath("curavel.conf").toUtf8());
        // Whatever this machine has installed stays out of the tests.
        qputenv("CURAVEL_INSTALLATION_CONFIG", m_dir->filePath("client.conf").toUtf8());
        writeConfig("");
    }

    void theInstallationsFileFillsWhatTheUsersDoesNotSet()
    {
        writeConfig("serverUrl=https://camp-server.example:8443\nsupportNumber=111\n", "client.conf");
        writeConfig("supportNumber=222\n");
        const Result<AppSettings> settings = AppSettings::load();
        QVERIFY2(settings, qPrintable(settings.error()));
        QCOMPARE(settings.value().serverUrl, QUrl("https://camp-server.example:8443"));
        QCOMPARE(settings.value().supportNumber, QString("222"));

        writeConfig("serverUrl=http://camp-server.example\n", "client.conf");
        const Result<AppSettings> refused = AppSettings::load();
        QVERIFY(!refused);
        QVERIFY2(refused.error().contains(m_dir->filePath("client.conf")), qPrintable(refused.error()));
    }

    void defaultsWithAnEmptyFile()
    {
        const Result<AppSettings> settings = AppSettings::load();
        QVERIFY2(settings, qPrintable(settings.error()));
        QCOMPARE(settings.value().serverUrl, QUrl("http://127.0.0.1:8080"));
        QVERIFY(settings.value().updateHost.isEmpty());
        QVERIFY(settings.value().updateDownloadUrl().isEmpty());
        QVERIFY(settings.value().demoPassword.isEmpty());
    }

    void environmentOverridesFile()
    {
        writeConfig("serverUrl=https://file.example.org/\nupdateHost=https://get.example.org\n"
                    "supportNumber=111\ndemoUser=fileUser\ndemoPassword=filePass\n");
        qputenv("CURAVEL_SERVER_URL", "https://env.example.org/camps/");
        qputenv("CURAVEL_SUPPORT_NUMBER", "222");
        const Result<AppSettings> settings = AppSettings::load();
        QVERIFY2(settings, qPrintable(settings.error()));
        QCOMPARE(settings.value().serverUrl, QUrl("https://env.example.org/camps"));
        QCOMPARE(settings.value().updateDownloadUrl(), QUrl("https://get.example.org/win/curavel.zip"));
        QCOMPARE(settings.value().supportNumber, QString("222"));
        QCOMPARE(settings.value().demoUser, QString("fileUser"));
        QCOMPARE(settings.value().demoPassword, QString("filePass"));
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("https") << "https://camp.example.org" << true << "https://camp.example.org";
        QTest::newRow("http, localhost") << "http://localhost:9000" << true << "http://localhost:9000";
        QTest::newRow("http, 127/8") << "http://127.5.0.1" << true << "http://127.5.0.1";
        QTest::newRow("http, ::1") << "http://[::1]:8080" << true << "http://[::1]:8080";
        QTest::newRow("http, remote") << "http://camp.example.org" << false << "http://camp.example.org";
        QTest::newRow("http, LAN") << "http://192.168.1.20:8080" << false << "http://192.168.1.20:8080";
        QTest::newRow("http, look-alike") << "http://127.0.0.1.example.org" << false << "http://127.0.0.1.example.org";
        QTest::newRow("other scheme") << "ftp://camp.example.org" << false << "ftp://camp.example.org";
        QTest::newRow("no host") << "camp.example.org" << false << "camp.example.org";
        QTest::newRow("credentials") << "https://user:secret@camp.example.org" << false << "https://camp.example.org";
    }

    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, accepted);
        QFETCH(QString, shown);
        qputenv("CURAVEL_SERVER_URL", address.toUtf8());
        const Result<AppSettings> settings = AppSettings::load();
        QCOMPARE(settings.isOk(), accepted);
        if (!accepted) {
            // The message names the address (never a password in it) and where to change it.
            QVERIFY2(settings.error().contains(shown), qPrintable(settings.error()));
            QVERIFY(!settings.error().contains("secret"));
            QVERIFY2(settings.error().contains("CURAVEL_SERVER_URL"), qPrintable(settings.error()));
        }
    }

    void refusedAddressInFileNamesTheFile()
    {
        writeConfig("updateHost=http://get.example.org\n");
        const Result<AppSettings> settings = AppSettings::load();
        QVERIFY(!settings);
        QVERIFY2(settings.error().contains("https://"), qPrintable(settings.error()));
        QVERIFY2(settings.error().contains(m_dir->filePath("curavel.conf")), qPrintable(settings.error()));
    }

    void missingNamedFileIsAnError()
    {
        qputenv("CURAVEL_CONFIG", m_dir->filePath("absent.conf").toUtf8());
        const Result<AppSettings> settings = AppSettings::load();
        QVERIFY(!settings);
        QVERIFY(settings.error().contains("absent.conf"));
    }

    void deviceInfo()
    {
        const QCborMap info = MyDeviceInfo::initPlatformState();
        QCOMPARE(info.keys(), QList<QCborValue>({"deviceId", "deviceName", "deviceOsVersion", "devicePlatform"}));
        QCOMPARE(info["deviceId"].toInteger(), QThread::idealThreadCount());
        QCOMPARE(info["deviceOsVersion"], info["deviceId"]);
        QCOMPARE(info["deviceName"].toString(), QSysInfo::machineHostName());
        QCOMPARE(MyDeviceInfo::describe(8, "desk-1", "winnt")["devicePlatform"].toString(), QString("Windows"));
        QCOMPARE(MyDeviceInfo::describe(8, "desk-1", "linux")["devicePlatform"].toString(), QString("Linux"));
        QCOMPARE(MyDeviceInfo::describe(8, "", "linux"), QCborMap({{"Error:", "Failed to get platform version."}}));
    }
};

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_app_settings.moc"
