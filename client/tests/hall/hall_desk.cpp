#include "navigation/app_navigator.h"
#include "network/basic_api_provider.h"
#include "support/app_driver.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(CuravelPlugin)

// The desk on its own host of the hall (run by hall_desk.sh): started with no camp server named, it
// lists the server the hall announces, shows the code the server printed, pairs and signs in over HTTPS.
class HallDesk : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settings;

private slots:
    void findsPairsAndSignsIn()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Both settings files empty: nothing names the server.
        for (const QString name : {QStringLiteral("curavel.conf"), QStringLiteral("client.conf")}) {
            QFile file(m_settings.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        qputenv("CURAVEL_CONFIG", m_settings.filePath(QStringLiteral("curavel.conf")).toUtf8());
        qputenv("CURAVEL_INSTALLATION_CONFIG", m_settings.filePath(QStringLiteral("client.conf")).toUtf8());
        qunsetenv("CURAVEL_SERVER_URL");
        BasicApiProvider::instance().reloadSettings();

        AppDriver app;
        QVERIFY(app.start(QStringLiteral("/login")));
        QTRY_VERIFY_WITH_TIMEOUT(app.item(QStringLiteral("campServer0")), 15000);
        const QString listed = app.item(QStringLiteral("campServer0"))->property("text").toString();
        QVERIFY2(listed.startsWith(QStringLiteral("Curavel on hall-server")) &&
                     listed.endsWith(QStringLiteral("https://10.77.0.1:8443")),
                 qPrintable(listed));
        QVERIFY(app.click(QStringLiteral("campServer0")));
        QTRY_VERIFY_WITH_TIMEOUT(app.item(QStringLiteral("campServerCode"))->isVisible(), 15000);
        QCOMPARE(app.item(QStringLiteral("campServerCode"))->property("text").toString(),
                 qEnvironmentVariable("HALL_SERVER_CODE"));
        QVERIFY(app.click(QStringLiteral("campServerPair")));
        QTRY_VERIFY(!app.object(QStringLiteral("campServerPicker"))->property("visible").toBool());

        QVERIFY(app.type(QStringLiteral("regContactInput"), qEnvironmentVariable("CURAVEL_DEMO_CONTACT")));
        QVERIFY(app.type(QStringLiteral("loginUserNameInput"), qEnvironmentVariable("CURAVEL_DEMO_USER")));
        QVERIFY(app.type(QStringLiteral("loginPasswordInput"), qEnvironmentVariable("CURAVEL_DEMO_PASSWORD")));
        QVERIFY(app.click(QStringLiteral("signInButton")));
        QTRY_COMPARE_WITH_TIMEOUT(AppNavigator::instance().routes(), QStringList{QStringLiteral("/dashboard")}, 15000);
    }
};

QTEST_MAIN(HallDesk)
#include "hall_desk.moc"
