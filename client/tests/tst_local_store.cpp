/*
 * Qt Test cases that drive two JSON-backed key/value stores through CommonUtils and, for a damaged
 * file and a failed write, through LocalStore directly. Test mode redirects the app data folder;
 * before each test function or data row that folder is deleted and the stores are reopened, so
 * cases do not share keys. Tests write through the setters, then check the getters or the raw JSON
 * on disk, and call openStores() again to act as a restart.
 */
#include "storage/common_utils.h"
#include "storage/local_store.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Joins header, payload and signature with dots, each in unpadded base64url. The third part only
// encodes the word "signature", so rows built here exercise reading of the payload, not
// cryptography.
QString tokenWithPayload(const QByteArray &payload)
{
    const auto part = [](const QByteArray &bytes) {
        return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    return QString::fromLatin1(part(R"({"alg":"HS256","typ":"JWT"})") + '.' + part(payload) + '.' + part("signature"));
}

// An unopenable file, invalid JSON and a non-object root all give an empty object, so comparing
// with QJsonObject() does not tell a missing file from "{}".
QJsonObject readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class TestLocalStore : public QObject
{
    Q_OBJECT

    QString m_folder;

private slots:
    void initTestCase()
    {
        // Must precede writableLocation(): otherwise m_folder would be the user's real data
        // folder, which init() deletes.
        QStandardPaths::setTestModeEnabled(true);
        m_folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }

    void init()
    {
        QDir(m_folder).removeRecursively();
        CommonUtils::openStores();
    }

    void defaultsAreWrittenOnceAndSurviveRestartAndLogout()
    {
        QVERIFY(CommonUtils::setupDefaultStyleStorage());
        const QJsonObject fresh = readFile(m_folder + "/curavelStyleStore03.json");
        QCOMPARE(fresh,
                 QJsonObject({{"isDarkMode", true},
                              {"isSecondLanguage", false},
                              {"showDesktopSideBar", true},
                              {"isFirstLaunch", true}}));
        QVERIFY(CommonUtils::isDarkMode());

        // The default is true, so storing false lets the second setup call below show that it
        // keeps existing values. Erasing the login store must leave this one alone.
        QVERIFY(CommonUtils::setStyleStorage("isDarkMode", false));
        QVERIFY(CommonUtils::setMyStorage("token", "abc"));
        QVERIFY(CommonUtils::eraseMyStorage());

        CommonUtils::openStores(); // a restart
        QVERIFY(CommonUtils::setupDefaultStyleStorage());
        QCOMPARE(CommonUtils::getStyleStorage("isDarkMode"), QVariant(false));
        QCOMPARE(CommonUtils::getStyleStorage("showDesktopSideBar"), QVariant(true));
        QVERIFY(!CommonUtils::isDarkMode());
        QVERIFY(!CommonUtils::getMyStorage("token").isValid());
        QCOMPARE(readFile(m_folder + "/curavelStore03.json"), QJsonObject());
    }

    void setIfNullWritesOnlyAbsentKeysOfTheStyleStore()
    {
        QVERIFY(CommonUtils::setMyStorageIfNull("k", 1));
        // The second call also reports success but leaves 1 in place.
        QVERIFY(CommonUtils::setMyStorageIfNull("k", 2));
        QCOMPARE(CommonUtils::getStyleStorage("k"), QVariant(1.0));
        QVERIFY(!CommonUtils::getMyStorage("k").isValid());
    }

    void loggedIn_data()
    {
        QTest::addColumn<QVariant>("token");
        QTest::addColumn<bool>("loggedIn");
        // An invalid QVariant means no token is written, unlike the next row, which stores an
        // empty string.
        QTest::newRow("absent") << QVariant() << false;
        QTest::newRow("empty") << QVariant("") << false;
        QTest::newRow("white space") << QVariant(" \t\n ") << false;
        QTest::newRow("token") << QVariant("a.b.c") << true;
    }

    void loggedIn()
    {
        QFETCH(QVariant, token);
        QFETCH(bool, loggedIn);
        if (token.isValid())
            QVERIFY(CommonUtils::setMyStorage("token", token));
        QCOMPARE(CommonUtils::isLoggedIn(), loggedIn);
    }

    void decodeToken_data()
    {
        QTest::addColumn<QVariant>("token");
        QTest::addColumn<bool>("ok");
        QTest::newRow("good") << QVariant(tokenWithPayload(R"({"_id":"65e6f1a0","newDbName":"camp_1"})")) << true;
        QTest::newRow("absent") << QVariant() << false;
        QTest::newRow("blank") << QVariant("  ") << false;
        // Each row from here fails at a later stage: too few parts, characters outside the
        // base64url alphabet, bytes that are not JSON, then valid JSON that is an array instead of
        // an object.
        QTest::newRow("two parts") << QVariant("abc.def") << false;
        QTest::newRow("payload not base64") << QVariant("abc.%%%.def") << false;
        QTest::newRow("payload not json") << QVariant(tokenWithPayload("not json")) << false;
        QTest::newRow("payload a list") << QVariant(tokenWithPayload("[1,2]")) << false;
    }

    void decodeToken()
    {
        QFETCH(QVariant, token);
        QFETCH(bool, ok);
        if (token.isValid())
            QVERIFY(CommonUtils::setMyStorage("token", token));
        const Result<QJsonObject> claims = CommonUtils::decodeToken();
        QCOMPARE(claims.isOk(), ok);
        if (ok) {
            QCOMPARE(claims.value().value("_id").toString(), QString("65e6f1a0"));
            QCOMPARE(claims.value().value("newDbName").toString(), QString("camp_1"));
        } else {
            QVERIFY(claims.error().contains("log in"));
        }
    }

    void damagedFileCountsAsEmptyAndIsRewritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("store.json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text stops after a comma with no closing brace, so parsing fails and even the
        // complete token entry is expected to be dropped.
        file.write("{\"token\": \"abc\", ");
        file.close();

        // Registered before the store is constructed, so the warning is expected when it comes;
        // the test fails if it never does.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("store.json is damaged"));
        LocalStore damaged(path);
        QVERIFY(!damaged.contains("token"));
        QVERIFY(damaged.setValue("otpId", "42"));

        // A second instance on the same path shows that the value reached disk. The file list then
        // checks that no temporary or backup file stays behind.
        LocalStore reopened(path);
        QCOMPARE(reopened.value("otpId"), QJsonValue("42"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"store.json"});
    }

    void loginStoreIsReadableByItsOwnerOnly()
    {
        const QString path = m_folder + "/" + CommonUtils::loginStoreName + ".json";
        QVERIFY(QDir().mkpath(m_folder));
        QFile loose(path); // left readable by everyone, as an older version wrote it
        QVERIFY(loose.open(QIODevice::WriteOnly));
        loose.write("{}");
        loose.close();
        QVERIFY(loose.setPermissions(loose.permissions() | QFileDevice::ReadOther | QFileDevice::ReadGroup));
        // init() opened the stores before this file existed, so they are reopened to start from
        // the loose permissions.
        CommonUtils::openStores();

        QVERIFY(CommonUtils::setMyStorage("token", "abc"));

        const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        // On Unix, Qt also reports the current user's access in the User bits, so those are masked
        // out before comparing the owner, group and other bits.
        QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly);
        QCOMPARE(readFile(path).value("token"), QJsonValue("abc"));
    }

    void failedWriteIsReported()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // "blocker" is a regular file, so no directory of that name can hold store.json and the
        // write has to fail.
        LocalStore store(dir.filePath("blocker/store.json"));
        const Result<void> written = store.setValue("token", "abc");
        QVERIFY(!written);
        QVERIFY(written.error().contains("blocker/store.json"));
    }
};

// Runs with a QCoreApplication, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestLocalStore)
#include "tst_local_store.moc"
