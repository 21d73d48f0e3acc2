#include "network/api_utils.h"
#include "network/basic_api_provider.h"
#include "records/camp_records.h"
#include "records/patient_records.h"
#include "records/staff_records.h"
#include "storage/common_utils.h"
#include "support/canned_http_server.h"
#include "support/records_fixtures.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(CuravelPlugin)

using namespace Qt::StringLiterals;

namespace {

template <typename T>
T await(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20000))
        qFatal("A request did not finish");
    return future.result();
}

QString tokenFor(const QString &camp)
{
    const auto part = [](const QByteArray &bytes) {
        return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    const QByteArray claims = QJsonDocument(QJsonObject{{"_id", "staff1"}, {"newDbName", camp}}).toJson();
    return QString::fromLatin1(part("{\"alg\":\"HS256\"}") + '.' + part(claims) + ".sig");
}

} // namespace

class TestApiService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    CannedHttpServer *m_server = nullptr;
    BasicApiProvider &api = BasicApiProvider::instance();

    void useServer(const QUrl &url)
    {
        qputenv("CURAVEL_SERVER_URL", url.toString().toUtf8());
        api.reloadSettings();
        QVERIFY2(api.settingsError().isEmpty(), qPrintable(api.settingsError()));
    }

    const CannedHttpServer::Request &lastRequest() const { return m_server->requests().constLast(); }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("CURAVEL_CONFIG", m_dir.filePath("curavel.conf").toUtf8());
        QFile config(m_dir.filePath("curavel.conf"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.close();
        CommonUtils::openStores(m_dir.path());
    }

    void init()
    {
        delete m_server;
        m_server = new CannedHttpServer(this);
        useServer(m_server->url());
        QVERIFY(CommonUtils::setMyStorage("token", tokenFor("camp_7")));
    }

    void successSendsHeadersInOrderAndReturnsTheBody_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("read") << "common/getAll" << QByteArray("POST");
        QTest::newRow("update") << "common/updateOne" << QByteArray("PUT");
    }

    void successSendsHeadersInOrderAndReturnsTheBody()
    {
        QFETCH(QString, endpoint);
        QFETCH(QByteArray, method);
        QSignalSpy notices(&api, &BasicApiProvider::notice);
        const QJsonObject reply{{"data", QJsonObject{{"docs", QJsonArray{}}}}, {"message", "Fetched"}};
        m_server->reply(200, QJsonDocument(reply).toJson());
        const QCborMap body{{"useModel", "Patient"}, {"useWhere", QCborMap{{"status", 1}}}, {"useLimit", 20}};

        const Result<ApiReply> result = await(api.jsonApi(endpoint, method, body, true));

        QVERIFY2(result, qPrintable(result.error()));
        QCOMPARE(result.value().body, QJsonValue(reply));
        QCOMPARE(result.value().raw, QJsonDocument(reply).toJson());
        QCOMPARE(notices.count(), 0);
        const auto &request = lastRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.path, "/curavel/_api/" + endpoint.toUtf8());
        QCOMPARE(request.body,
                 QByteArray(R"({"useModel":"Patient","useWhere":{"status":1},"useLimit":20})")); // keys as inserted
        QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        QCOMPARE(request.header("authorization"), "Bearer " + tokenFor("camp_7").toUtf8());
        QCOMPARE(request.header("content-length"), QByteArray::number(request.body.size()));
        const QList<QByteArray> names = request.headerNames();
        QCOMPARE(names.count("content-length"), 1);
        QVERIFY(names.indexOf("content-type") < names.indexOf("authorization"));
        QVERIFY(names.indexOf("authorization") < names.indexOf("content-length"));
    }

    void tokenIsReadAtEveryCall()
    {
        QVERIFY(CommonUtils::eraseMyStorage());
        QVERIFY(await(api.jsonApi("entry/logOut", "POST", {}, true)));
        QCOMPARE(lastRequest().header("authorization"), QByteArray("Bearer")); // "Bearer " and nothing
        QVERIFY(await(api.jsonApi("common/getAll", "POST", {}, false)));
        QVERIFY(!lastRequest().hasHeader("authorization"));
    }

    void openEndpointsNeverCarryTheToken_data()
    {
        QTest::addColumn<QString>("endpoint");
        for (const char *endpoint : {"entry/signIn", "entry/createOtp", "entry/signUp", "common/getSoftwareVersion"})
            QTest::newRow(endpoint) << endpoint;
    }

    void openEndpointsNeverCarryTheToken()
    {
        QFETCH(QString, endpoint);
        QVERIFY(await(api.jsonApi(endpoint, "POST", {}, true)));
        QVERIFY(!lastRequest().hasHeader("authorization"));
    }

    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("logout");

        QTest::newRow("500 with message")
            << 500 << QByteArray(R"({"message":"Database busy"})") << "Database busy" << false;
        QTest::newRow("404 without body") << 404 << QByteArray() << "Something Went Wrong" << false;
        QTest::newRow("400 without message") << 400 << QByteArray(R"({"data":1})") << "Something Went Wrong" << false;
        QTest::newRow("message not text") << 500 << QByteArray(R"({"message":42})") << "42" << false;
        QTest::newRow("200 unreadable") << 200 << QByteArray("<html>") << "Something Went Wrong" << false;
        QTest::newRow("refusal") << 406 << QByteArray(R"({"message":"NotAcceptableError: Token range exhausted"})")
                                 << "Token range exhausted" << false;
        QTest::newRow("refusal, no reason")
            << 406 << QByteArray(R"({"message":"NotAcceptableError: "})") << "" << false;
        QTest::newRow("refusal, twice") << 406
                                        << QByteArray(R"({"message":"x NotAcceptableError: a NotAcceptableError: b"})")
                                        << "a " << false;
        QTest::newRow("Invalid Login!") << 406 << QByteArray(R"({"message":"Invalid Login!"})") << "Invalid Login!"
                                        << true;
        QTest::newRow("Invalid Token") << 401 << QByteArray(R"({"message":"Invalid Token"})") << "Invalid Token"
                                       << true;
        QTest::newRow("refusal: Invalid Token")
            << 406 << QByteArray(R"({"message":"NotAcceptableError: Invalid Token"})") << "Invalid Token" << true;
        const QString malformed = "FastifyError [FST_JWT_AUTHORIZATION_TOKEN_INVALID]: Authorization token is invalid: "
                                  "The token is malformed.";
        QTest::newRow("401, any message")
            << 401 << QByteArray(R"({"message":"Unauthorized"})") << "Unauthorized" << true;
        QTest::newRow("401 without body") << 401 << QByteArray() << "Something Went Wrong" << true;
        QTest::newRow("malformed token") << 401 << QJsonDocument(QJsonObject{{"message", malformed}}).toJson()
                                         << malformed << true;
    }

    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(bool, logout);
        QSignalSpy notices(&api, &BasicApiProvider::notice);
        QSignalSpy logouts(&api, &BasicApiProvider::forcedLogout);
        m_server->reply(status, body);

        const Result<ApiReply> result = await(api.jsonApi("common/insertOne", "POST", {}, true));

        QVERIFY(!result);
        QCOMPARE(result.error(), message);
        if (logout) {
            QCOMPARE(logouts, QList<QVariantList>({{"Login Session Expired"}}));
            QCOMPARE(notices.count(), 0);
        } else {
            QCOMPARE(notices, QList<QVariantList>({{"error", message}}));
            QCOMPARE(logouts.count(), 0);
        }
    }

    // A busy server's 503 names its wait: a read is asked once more after it, a write never is.
    void busyServerGetsAReadAskedOnceMore_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QByteArray>("retryAfter");
        QTest::addColumn<int>("secondStatus");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("succeeds");

        QTest::newRow("read, asked again") << "common/getAll" << QByteArray("0") << 200 << 2 << true;
        QTest::newRow("read, after a second") << "common/getOne" << QByteArray("1") << 200 << 2 << true;
        QTest::newRow("read, busy again") << "custom/getWindowsData" << QByteArray("0") << 503 << 2 << false;
        QTest::newRow("read, no wait named") << "common/getAll" << QByteArray() << 200 << 1 << false;
        QTest::newRow("read, a date") << "common/getAll" << QByteArray("Wed, 21 Oct 2026 07:28:00 GMT") << 200 << 1
                                      << false;
        QTest::newRow("read, too long a wait") << "common/getAll" << QByteArray("60") << 200 << 1 << false;
        QTest::newRow("write") << "common/insertOne" << QByteArray("0") << 200 << 1 << false;
        QTest::newRow("token") << "custom/assignTokenNewPatient" << QByteArray("0") << 200 << 1 << false;
    }

    void busyServerGetsAReadAskedOnceMore()
    {
        QFETCH(QString, endpoint);
        QFETCH(QByteArray, retryAfter);
        QFETCH(int, secondStatus);
        QFETCH(int, requests);
        QFETCH(bool, succeeds);
        QSignalSpy notices(&api, &BasicApiProvider::notice);
        const QByteArray header = retryAfter.isEmpty() ? QByteArray() : "Retry-After: " + retryAfter + "\r\n";
        m_server->reply(503, R"({"message":"NotAcceptableError: The Server Is Busy, Please Try Again"})", header);
        m_server->reply(secondStatus, secondStatus == 200 ? R"({"data":{"_id":"p1"}})" : "{}", header);

        QElapsedTimer clock;
        clock.start();
        const Result<ApiReply> result = await(api.jsonApi(endpoint, "POST", {{"useModel", "Patient"}}, true));

        QCOMPARE(bool(result), succeeds);
        QCOMPARE(m_server->requests().size(), requests);
        if (requests == 2) {
            QCOMPARE(m_server->requests().at(1).body, m_server->requests().at(0).body);
            QVERIFY(clock.elapsed() >= retryAfter.toInt() * 1000);
        }
        // The user hears of a failure once, not of the busy reply that was waited out.
        QCOMPARE(notices.count(), succeeds ? 0 : 1);
        if (!succeeds && secondStatus == 200 && requests == 1)
            QCOMPARE(result.error(), "The Server Is Busy, Please Try Again");
    }

    void nothingListening()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QUrl url(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
        closed.close();
        useServer(url);
        QSignalSpy notices(&api, &BasicApiProvider::notice);

        const Result<ApiReply> result = await(api.jsonApi("common/getAll", "POST", {}, true));

        QVERIFY(!result);
        QCOMPARE(notices, QList<QVariantList>({{"error", "Server Not Available!"}}));
    }

    void silentServerFailsWithinTheTimeOut_data()
    {
        QTest::addColumn<bool>("upload");
        QTest::newRow("json") << false;
        QTest::newRow("upload") << true;
    }

    void silentServerFailsWithinTheTimeOut()
    {
        QFETCH(bool, upload);
        const BasicApiProvider::TimeOuts standard = api.timeOuts();
        QCOMPARE(standard.json, std::chrono::seconds(30));
        QVERIFY(standard.files > standard.json);
        api.setTimeOuts({std::chrono::milliseconds(200), std::chrono::milliseconds(200)});
        m_server->neverAnswer();
        QSignalSpy notices(&api, &BasicApiProvider::notice);

        const Result<ApiReply> result =
            await(upload ? api.formApi("common/uploadImage", "jpeg") : api.jsonApi("common/getAll", "POST", {}, true));
        api.setTimeOuts(standard);

        const QString message = "The server did not answer in time. Check the connection and try again.";
        QVERIFY(!result);
        QCOMPARE(result.error(), message);
        QCOMPARE(notices, QList<QVariantList>({{"error", message}}));
        QCOMPARE(m_server->requests().size(), 1);
    }

    void redirectsAreNotFollowed()
    {
        CannedHttpServer elsewhere;
        m_server->reply(307, {}, "Location: " + elsewhere.url().toEncoded() + "/curavel/_api/common/getAll\r\n");
        QSignalSpy notices(&api, &BasicApiProvider::notice);

        QVERIFY(!await(api.jsonApi("common/getAll", "POST", {}, true)));

        QCOMPARE(notices, QList<QVariantList>({{"error", "Something Went Wrong"}}));
        QVERIFY(elsewhere.requests().isEmpty());
    }

    void refusedAddressIsShownAndNothingIsSent()
    {
        qputenv("CURAVEL_SERVER_URL", "http://camp.example.org");
        api.reloadSettings();
        QSignalSpy notices(&api, &BasicApiProvider::notice);

        const Result<ApiReply> result = await(api.jsonApi("common/getAll", "POST", {}, true));

        QVERIFY(!result);
        QVERIFY(result.error().contains("https://"));
        QCOMPARE(api.settingsError(), result.error());
        QCOMPARE(notices, QList<QVariantList>({{"error", result.error()}}));
        QVERIFY(api.mediaUrl("profilePicture", "a.jpg").isEmpty());
    }

    void uploadSendsOnePartAndReportsProgress()
    {
        const QByteArray picture(1000, '\x7f');
        m_server->reply(200, R"({"data":"first.jpg"})");
        QVERIFY(await(ApiUtils::serverImageUpload("profilePicture", picture))); // progress now stands at 100
        QCOMPARE(api.uploadProgress(), 100.0);

        QList<double> progress;
        QObject listener;
        connect(&api, &BasicApiProvider::uploadProgressChanged, &listener,
                [&] { progress.append(api.uploadProgress()); });
        m_server->reply(200, R"({"data":"5f1c9a.jpg","message":"Uploaded"})");
        const Result<QString> stored = await(ApiUtils::serverImageUpload("documents", picture));

        QCOMPARE(stored.value(), QString("5f1c9a.jpg"));
        QVERIFY(progress.size() >= 2);
        QCOMPARE(progress.first(), 0.0);
        QCOMPARE(progress.last(), 100.0);
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));
        for (double percent : progress)
            QCOMPARE(percent, std::round(percent));

        const auto &request = lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/curavel/_api/common/media/documents"));
        QCOMPARE(request.header("authorization"), "Bearer " + tokenFor("camp_7").toUtf8());
        QVERIFY(request.header("content-type").startsWith("multipart/form-data; boundary="));
        QVERIFY(request.body.contains(R"(name="mediaFile"; filename="picture.jpg")"));
        QVERIFY(request.body.contains("application/octet-stream"));
        QVERIFY(request.body.contains(picture));
    }

    void uploadWithoutStoredNameFails()
    {
        m_server->reply(200, R"({"message":"Uploaded"})");
        QVERIFY(!await(ApiUtils::serverImageUpload("documents", "x")));
    }

    void typeAheadGivesTexts()
    {
        m_server->reply(200, R"({"data":[1,"A",2.5]})");
        const QCborMap where{{"district", QCborMap{{"$regex", "amr"}, {"$options", "i"}}}};

        const Result<QStringList> values = await(ApiUtils::searchTypeaHead(where));

        QCOMPARE(values.value(), QStringList({"1", "A", "2.5"}));
        QCOMPARE(lastRequest().path, QByteArray("/curavel/_api/common/typeData"));
        QCOMPARE(lastRequest().body,
                 QByteArray(R"({"textId":"district","useModel":"Patient",)"
                            R"("useWhere":{"district":{"$regex":"amr","$options":"i"}},)"
                            R"("useMessage":"Type Data"})"));
        QVERIFY(lastRequest().hasHeader("authorization"));
    }

    void releaseNoteIsSentWithToken()
    {
        const QCborMap document{{"softVersion", "1.0.0"}, {"countryCode", "91"}, {"businessContact", "98"}};
        ApiUtils::releaseNote(document);
        QTRY_COMPARE(m_server->requests().size(), 1);
        QCOMPARE(lastRequest().path, QByteArray("/curavel/_api/custom/releaseNote"));
        QCOMPARE(lastRequest().body,
                 QByteArray(R"({"softVersion":"1.0.0","countryCode":"91","businessContact":"98"})"));
        QVERIFY(lastRequest().hasHeader("authorization"));
    }

    void jsonHelpersReadRecordsFromTheRepliedText()
    {
        using namespace RecordFixtures;
        const auto reply = [](const QByteArray &raw) { return ApiReply{QJsonDocument::fromJson(raw).object(), raw}; };
        const QByteArray page = "{\"data\":{\"docs\":" + jsonList({doctor()}) + ",\"hasNextPage\":false}}";
        QCOMPARE(ApiUtils::apiJsonHelper<Doctor>(reply(page), "Doctor"_L1).value().size(), 1);
        QVERIFY(!ApiUtils::apiJsonHelper<Doctor>(reply(R"({"data":{}})"), "Doctor"_L1));

        // Qt's parser reads 30.0 as 30; the text shows the fraction, so the record is refused.
        const QCborMap withFraction = edited(businessInfo(), "hallLimit", 30.0);
        const Result<BusinessInfo> refused = ApiUtils::apiSingleJsonHelper<BusinessInfo>(
            reply("{\"data\":" + json(withFraction) + "}"), "BusinessInfo"_L1);
        QVERIFY(!refused);
        QVERIFY2(refused.error().contains("data.hallLimit"), qPrintable(refused.error()));
        QVERIFY(ApiUtils::apiSingleJsonHelper<BusinessInfo>(reply("{\"data\":" + json(businessInfo()) + "}"),
                                                            "BusinessInfo"_L1));
        QVERIFY(!ApiUtils::apiSingleJsonHelper<BusinessInfo>(reply(R"({"data":null})"), "BusinessInfo"_L1));
    }

    void multipleReplyFillsOneListPerQueryInOrder()
    {
        using namespace RecordFixtures;
        const auto envelope = [](const QByteArray &docs) {
            return "{\"data\":{\"docs\":" + docs + "},\"message\":\"\"}";
        };
        const QByteArray raw = "{\"data\":[" + envelope(jsonList({doctor(), doctor()})) + "," +
            envelope(jsonList({distanceCategory()})) + "," + envelope(jsonList({prescriber(true)})) + "]}";
        const auto read = [](const QByteArray &text) {
            return ApiUtils::apiMultipleJsonHelper<Doctor, DistanceCategory, Prescriber>(
                ApiReply{QJsonDocument::fromJson(text).object(), text});
        };
        const auto lists = read(raw);
        QVERIFY2(lists, qPrintable(lists.error()));
        QCOMPARE(std::get<0>(lists.value()).size(), 2);
        QCOMPARE(std::get<1>(lists.value()).size(), 1);
        QCOMPARE(std::get<2>(lists.value()).size(), 1);

        const QByteArray oneShort = "{\"data\":[" + envelope("[]") + "," + envelope("[]") + "]}";
        QVERIFY(!read(oneShort));
        const QByteArray badCategory = "{\"data\":[" + envelope("[]") + "," +
            envelope(jsonList({edited(distanceCategory(), "limitToNew", 30.0)})) + "," + envelope("[]") + "]}";
        const auto refused = read(badCategory);
        QVERIFY(!refused);
        QVERIFY2(refused.error().contains("data[1].data.docs[0].limitToNew"), qPrintable(refused.error()));
    }

    void mediaLoadsCarryTheTokenOnlyToTheMediaPath()
    {
        const QUrl media = api.mediaUrl("profilePicture", "5f1c9a.jpg");
        QCOMPARE(media, QUrl(m_server->url().toString() + "/curavel/_media/camp_7/profilePicture/5f1c9a.jpg"));

        QQmlEngine engine;
        api.installMediaAccess(engine);
        QNetworkAccessManager *network = engine.networkAccessManager();
        CannedHttpServer elsewhere;
        for (const QUrl &url : {media, m_server->url().resolved(QUrl("/other/file.jpg")),
                                elsewhere.url().resolved(QUrl("/curavel/_media/camp_7/x.jpg"))}) {
            QNetworkReply *reply = network->get(QNetworkRequest(url));
            QTRY_VERIFY(reply->isFinished());
            reply->deleteLater();
        }
        QCOMPARE(m_server->requests().size(), 2);
        QCOMPARE(m_server->requests().at(0).header("authorization"), "Bearer " + tokenFor("camp_7").toUtf8());
        QVERIFY(!m_server->requests().at(1).hasHeader("authorization"));
        QCOMPARE(elsewhere.requests().size(), 1);
        QVERIFY(!elsewhere.requests().at(0).hasHeader("authorization"));
    }

    void qmlSeesTheSingletons()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Curavel
            QtObject {
                property bool loggedIn: CommonUtils.isLoggedIn()
                property real progress: BasicApiProvider.uploadProgress
                property string day: DateTimeHandler.myNowDateForUser("2024-03-05")
            })",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("loggedIn").toBool(), true);
        QCOMPARE(object->property("progress").toDouble(), api.uploadProgress());
        QCOMPARE(object->property("day").toString(), QString("05-Mar-2024"));
    }
};

QTEST_MAIN(TestApiService)
#include "tst_api_service.moc"
