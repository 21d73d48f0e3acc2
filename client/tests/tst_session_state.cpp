/*
 * Feeds the session, the catalogues and the notices with answers queued on a canned HTTP server,
 * and checks the requests sent as well as the state that results. loadSession() queues the five
 * answers of a whole session load, then starts it; tests of a single step queue only what that
 * step needs. The order of the queue is all that ties an answer to a request, so an extra request
 * would shift the ones after it. init() gives each test a new server, while the session, the
 * catalogues and the notices live on from one test to the next.
 */
#include "catalogues/catalogues.h"
#include "connectivity/change_feed.h"
#include "connectivity/connectivity.h"
#include "navigation/app_navigator.h"
#include "navigation/main_binding.h"
#include "network/basic_api_provider.h"
#include "notices/notice_center.h"
#include "notices/user_delays.h"
#include "routes/app_startup.h"
#include "screens/login/login_controller.h"
#include "session/session.h"
#include "storage/common_utils.h"
#include "support/canned_http_server.h"
#include "support/records_fixtures.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(CuravelPlugin)

using namespace RecordFixtures;

namespace {

// The version built into the program. loadSession() reports it as the camp's version too unless
// told otherwise, so that no release note is due in the other tests.
const QString installed = QStringLiteral(CURAVEL_VERSION);

QByteArray envelope(const QByteArray &data) { return R"({"message":"","data":)" + data + "}"; }
// hasNextPage is false, so the list is complete with one answer.
QByteArray page(const QByteArray &docs) { return envelope(R"({"hasNextPage":false,"docs":)" + docs + "}"); }

// A token whose claims name the staff record of the fixtures.
QString fixtureToken()
{
    const QByteArray claims =
        QJsonDocument(QJsonObject{{"_id", staff().value("_id").toString()}, {"newDbName", "camp_1"}})
            .toJson(QJsonDocument::Compact);
    // The three parts of a JSON Web Token, joined by dots. The claims are base64url without
    // padding, as the standard asks; the id among them is the one the first request of the load
    // asks for.
    return "e30." +
        QString::fromLatin1(claims.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) + ".sig";
}

QStringList valuesOf(const QVariantList &choices, const char *key)
{
    QStringList values;
    for (const QVariant &choice : choices)
        values << choice.toMap().value(key).toString();
    return values;
}

} // namespace

// The session state against a canned server that answers each load with the records given.
class TestSessionState : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<CannedHttpServer> m_server;

    Session &session() const { return Session::instance(); }
    Catalogues &catalogues() const { return Catalogues::instance(); }
    NoticeCenter &notices() const { return NoticeCenter::instance(); }

    QList<QByteArray> paths() const
    {
        QList<QByteArray> paths;
        for (const auto &request : m_server->requests())
            paths << request.path.mid(QByteArray("/curavel/_api/").size());
        return paths;
    }

    // Logs the fixture account in and answers the whole session load.
    void loadSession(const QCborMap &account, const QString &campVersion = installed,
                     const QByteArray &medicines = "[]")
    {
        QVERIFY(CommonUtils::setMyStorage("token", fixtureToken()));
        // The replies are handed out in the order they are queued, so this order has to match that
        // of the load's requests: account, business info, software version, three catalogues in
        // one answer, medicines.
        m_server->reply(200, envelope(json(account)));
        // The camp's version comes with its business info. With "0.0.1" here, as
        // releaseNoteIsShownOnceConfirmed() passes, the softMessage of the next answer is shown as
        // the release note.
        m_server->reply(200, envelope(json(edited(businessInfo(), "softVersion", campVersion))));
        m_server->reply(200,
                        envelope(QJsonDocument(QJsonObject{{"softVersion", installed},
                                                           {"forceUpdate", false},
                                                           {"specialMessage", ""},
                                                           {"softMessage", "Token slips print faster."},
                                                           {"status", 1}})
                                     .toJson()));
        // One request brings three catalogues back as an array, each in its own page, told apart
        // by position: doctors, distance categories, prescribers.
        m_server->reply(200,
                        envelope("[" + page(jsonList({doctor()})) + "," + page(jsonList({distanceCategory()})) + "," +
                                 page(jsonList({prescriber(true)})) + "]"));
        m_server->reply(200, page(medicines));
        QFuture<bool> loaded = session().fetchInitData();
        // result() would block this thread until the load ends, so the event loop is kept running
        // until the future is finished.
        QTRY_VERIFY(loaded.isFinished());
        QVERIFY(loaded.result());
    }

private slots:
    void initTestCase()
    {
        UserDelays::setFactor(0.1);
        QStandardPaths::setTestModeEnabled(true);
        // The stores go to the temporary folder, so a token a test leaves behind does not outlive
        // the run.
        CommonUtils::openStores(m_dir.path());
        QFile config(m_dir.filePath("curavel.conf"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.close();
        qputenv("CURAVEL_CONFIG", config.fileName().toUtf8());
        // The tests run without the whole application, so the controllers are registered here;
        // find<LoginController>() in the logout test needs it.
        registerControllers(MainBinding::instance());
        // The canned server answers the load's requests in order; a change stream would take one.
        ChangeFeed::instance().keepShut(true);
    }

    void init()
    {
        // The new server is built while the old one still stands, so it gets another address, and
        // the provider has to read its settings again once the variable is set. The list of
        // requests starts empty.
        m_server = std::make_unique<CannedHttpServer>();
        qputenv("CURAVEL_SERVER_URL", m_server->url().toString().toUtf8());
        BasicApiProvider::instance().reloadSettings();
    }

    void loadAsksInOrderAndFillsTheSession()
    {
        // One record of each type, told apart by id. The one of type OTHER is there to be left
        // out: o1 turns up in none of the lists compared below.
        const QByteArray medicines =
            jsonList({edited(edited(medicine("CABIN MEDICINE"), "_id", "m1"), "valueName", "Bryonia Alba"),
                      edited(medicine("CABIN POSOLOGY"), "_id", "p1"), edited(medicine("SACHIT POSOLOGY"), "_id", "s1"),
                      edited(medicine("VIAL REPETITION"), "_id", "v1"), edited(medicine("OTHER"), "_id", "o1")});
        loadSession(staff(), installed, medicines);

        QCOMPARE(paths(),
                 QList<QByteArray>({"common/getOne", "common/getOne", "common/getSoftwareVersion",
                                    "common/getMultipleAll", "common/getAll"}));
        const auto body = [&](int i) { return QJsonDocument::fromJson(m_server->requests().at(i).body).object(); };
        QCOMPARE(body(0),
                 QJsonObject({{"useModel", "AdminStaff"},
                              {"useWhere", QJsonObject{{"_id", staff().value("_id").toString()}}}}));
        QCOMPARE(body(1),
                 QJsonObject({{"useModel", "BusinessInfo"},
                              {"useWhere", QJsonObject{{"status", 1}}},
                              {"useMessage", "Business Info"}}));
        QCOMPARE(
            body(4),
            QJsonObject(
                {{"useModel", "MedicineInfo"}, {"useWhere", QJsonObject{{"status", 1}}}, {"useSort", "valueName"}}));
        QCOMPARE(body(3).value("useData").toArray().size(), 3);

        QVERIFY(!session().userLoading());
        QVERIFY(!catalogues().recordsLoading());
        QCOMPARE(session().staff()->staffName, QString("Cabin 2"));
        QCOMPARE(session().businessInfo().value("businessName").toString(), QString("Free Camp"));
        QCOMPARE(catalogues().doctorChoices(),
                 QVariantList({QVariantMap{{"id", doctor().value("_id").toString()},
                                           {"searchValue", "dr. singh"},
                                           {"mainValue", "Dr. Singh"},
                                           {"subText", ""}}}));
        // The search text is the name in lower case with more text joined on without a space:
        // "Bryonia Alba" gives "bryonia alba", and "arn" follows.
        QCOMPARE(catalogues().cabinMedicineChoices().first().toMap().value("searchValue").toString(),
                 QString("bryonia albaarn"));
        QCOMPARE(valuesOf(catalogues().cabinMedicineChoices(), "id"), QStringList{"m1"});
        QCOMPARE(valuesOf(catalogues().cabinPosologyChoices(), "id"), QStringList{"p1"});
        QCOMPARE(valuesOf(catalogues().cabinPosologyItems(), "value"), QStringList{"p1"});
        QCOMPARE(valuesOf(catalogues().sachitPosologyItems(), "value"), QStringList{"s1"});
        QCOMPARE(valuesOf(catalogues().vialRepetitionItems(), "label"), QStringList{"Arnica"});
        QCOMPARE(catalogues().stateChoices().size(), 38);
        QCOMPARE(valuesOf(catalogues().favourOfChoices(), "label"), QStringList({"S/O", "D/O", "W/O"}));
        QCOMPARE(valuesOf(catalogues().languageChoices(), "value"), QStringList({"HINDI", "PUNJABI", "ENGLISH"}));
        QCOMPARE(catalogues().medicineTypeChoices().size(), 4);
    }

    void unreadableCatalogueLeavesTheListsLoading()
    {
        QVERIFY(CommonUtils::setMyStorage("token", fixtureToken()));
        // The unreadable record stands in the second page, between two empty ones. The message has
        // to name its exact place: data[1] is the second page, docs[0] its first record, and
        // limitToNew the field.
        m_server->reply(200,
                        envelope("[" + page("[]") + "," +
                                 page(jsonList({edited(distanceCategory(), "limitToNew", 30.0)})) + "," + page("[]") +
                                 "]"));
        // Called directly, without the account and business info before it, so the first reply
        // queued is the one for the three catalogues.
        QFuture<bool> loaded = catalogues().fetchRecords();
        QTRY_VERIFY(loaded.isFinished());
        QVERIFY(!loaded.result());
        QVERIFY(catalogues().recordsLoading());
        QVERIFY(notices().toasts()->messages().constLast().contains("data[1].data.docs[0].limitToNew"));
    }

    // The rows hold the rule for an access level that says nothing: writing and opening a page are
    // allowed, the search_token activity is refused. An explicit true or false is obeyed in all
    // three.
    void permissionQuestions_data()
    {
        QTest::addColumn<QString>("path");     // the key under the access level
        QTest::addColumn<QCborValue>("value"); // undefined: the key is absent
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("answer");

        for (const char *write : {"add_data", "edit_data", "delete_data"}) {
            QTest::addRow("%s absent", write) << QString("activityControls.") + write << QCborValue() << write << true;
            QTest::addRow("%s true", write)
                << QString("activityControls.") + write << QCborValue(true) << write << true;
            QTest::addRow("%s false", write)
                << QString("activityControls.") + write << QCborValue(false) << write << false;
        }
        QTest::newRow("activity absent") << "activityControls.search_token" << QCborValue() << "activity" << false;
        QTest::newRow("activity true") << "activityControls.search_token" << QCborValue(true) << "activity" << true;
        QTest::newRow("activity false") << "activityControls.search_token" << QCborValue(false) << "activity" << false;
        QTest::newRow("page absent") << "pageControls.followUp" << QCborValue() << "page" << true;
        QTest::newRow("page true") << "pageControls.followUp" << QCborValue(true) << "page" << true;
        QTest::newRow("page false") << "pageControls.followUp" << QCborValue(false) << "page" << false;
    }

    void permissionQuestions()
    {
        QFETCH(QString, path);
        QFETCH(QCborValue, value);
        QFETCH(QString, question);
        QFETCH(bool, answer);
        const QString key = path.section('.', 1);
        const QString levelPath = "accessLevel." + path;
        // An undefined value takes the key out of the record, which is not the same as false: for
        // add_data the absent key allows and false refuses.
        const QCborMap account = value.isUndefined() ? removed(staff(), levelPath) : edited(staff(), levelPath, value);
        loadSession(account);
        // The warning of an earlier row may still show; it would not be shown twice.
        ToastListModel *shown = notices().toasts();
        // Each turn closes the first row and counts again, so the loop relies on close() removing
        // the row at once.
        while (shown->rowCount() > 0)
            shown->close(shown->data(shown->index(0), ToastListModel::ToastIdRole).toInt());
        // Set up only after the load and the clean-up, so that toasts added before the question
        // are not counted.
        QSignalSpy toasts(notices().toasts(), &QAbstractItemModel::rowsInserted);

        bool given = false;
        if (question.endsWith("_data")) {
            // A form asks, and on a refusal says so: the question itself tells nobody.
            given = session().mayDo(question);
            QCOMPARE(toasts.count(), 0);
            if (!given)
                session().showLimitedAccess();
        } else if (question == "activity") {
            given = session().mayDo(key);
        } else {
            given = session().mayOpen(key);
        }

        QCOMPARE(given, answer);
        // Only a refused write is announced.
        const bool warned = question.endsWith("_data") && !answer;
        QCOMPARE(toasts.count(), warned ? 1 : 0);
        if (warned) {
            QCOMPARE(notices().toasts()->messages().constLast(), QString("Limited Access!"));
            QCOMPARE(notices().toasts()->kinds().constLast(), QString("warning"));
        }
    }

    void releaseNoteIsShownOnceConfirmed()
    {
        // A cabin account of a camp that has not confirmed this version yet.
        loadSession(staff(), "0.0.1");
        QTRY_COMPARE_WITH_TIMEOUT(notices().dialogKind(), NoticeCenter::MessageDialog, 15000);
        QCOMPARE(notices().dialogTitle(), "Release Note: V" + installed);
        QCOMPARE(notices().dialogMessage(), QString("Token slips print faster."));
        QCOMPARE(notices().dialogConfirmLabel(), QString("Okay"));

        notices().answerDialog(notices().dialogSerial(), true);
        QTRY_COMPARE(paths().constLast(), QByteArray("custom/releaseNote"));
        // The confirmation carries the installed version and not the "0.0.1" the camp reported.
        QCOMPARE(QJsonDocument::fromJson(m_server->requests().constLast().body).object(),
                 QJsonObject({{"softVersion", installed}, {"countryCode", "91"}, {"businessContact", "9876543210"}}));
        QVERIFY(m_server->requests().constLast().hasHeader("authorization"));
    }

    void serverLogoutAsksFirstAndEndsTheSessionOnlyWhenTheServerAgrees()
    {
        QVERIFY(CommonUtils::setMyStorage("token", fixtureToken()));
        AppNavigator::instance().offAllNamed("/dashboard");

        session().serverLogoutAction();
        QCOMPARE(notices().dialogKind(), NoticeCenter::AlertDialog);
        QCOMPARE(notices().dialogTitle(), QString("Are you sure?"));
        QCOMPARE(notices().dialogConfirmLabel(), QString("Logout"));
        QVERIFY(notices().dialogDestructive());
        // Declining sends nothing. The wait gives a request time to arrive, as an immediate check
        // would pass even if one were on its way.
        notices().answerDialog(notices().dialogSerial(), false);
        QTest::qWait(100);
        QVERIFY(m_server->requests().isEmpty());

        QSignalSpy failures(&BasicApiProvider::instance(), &BasicApiProvider::notice);
        // The first confirmed logout is refused by the server: the token and the route have to
        // stay, and the failure is reported once.
        m_server->reply(500, R"({"message":"Database busy"})");
        session().serverLogoutAction();
        notices().answerDialog(notices().dialogSerial(), true);
        QTRY_COMPARE(failures.count(), 1);
        QVERIFY(CommonUtils::isLoggedIn());
        QCOMPARE(AppNavigator::instance().routes(), QStringList{"/dashboard"});

        QSignalSpy resets(&session(), &Session::dashboardResetRequested);
        // No reply is queued for this call, so it rests on what the canned server answers by
        // itself.
        session().serverLogoutAction();
        notices().answerDialog(notices().dialogSerial(), true);
        QTRY_COMPARE(AppNavigator::instance().routes(), QStringList{"/splash"});
        const CannedHttpServer::Request &logout = m_server->requests().constLast();
        QCOMPARE(logout.path, QByteArray("/curavel/_api/entry/logOut"));
        QCOMPARE(QJsonDocument::fromJson(logout.body).object(), QJsonObject({{"skipMiddleWare", true}}));
        QVERIFY(logout.hasHeader("authorization"));
        QVERIFY(!CommonUtils::isLoggedIn());
        QCOMPARE(resets.count(), 1);
        // The login page that follows starts with an idle button.
        QCOMPARE(MainBinding::instance().find<LoginController>()->buttonState(), int(ButtonState::Idle));
        const ToastListModel &toasts = *notices().toasts();
        QTRY_VERIFY(toasts.messages().contains("Logout Successfully"));
        // The toast's kind is "error" although the logout succeeded; a change of kind would fail
        // here.
        QCOMPARE(toasts.kinds().at(toasts.messages().indexOf("Logout Successfully")), QString("error"));
    }

    void localLogoutWithoutMessageShowsNothing()
    {
        QSignalSpy toasts(notices().toasts(), &QAbstractItemModel::rowsInserted);
        session().localLogoutAction({});
        // No signal marks that a toast stays away, so the test waits for a while. The time goes
        // through UserDelays to follow the factor set in initTestCase().
        QTest::qWait(UserDelays::ms(2000));
        QCOMPARE(toasts.count(), 0);
    }

    void failedButtonReturnsToIdle()
    {
        // A controller without a page. A state name it does not know leaves the state alone, and
        // Fail ends in Idle by itself after a while.
        ButtonPageController page;
        page.prepareButtonState("loading");
        QCOMPARE(page.buttonState(), int(ButtonState::Loading));
        page.prepareButtonState("unknown");
        QCOMPARE(page.buttonState(), int(ButtonState::Loading));
        page.apiFailButtonWork();
        QCOMPARE(page.buttonState(), int(ButtonState::Fail));
        QTRY_COMPARE(page.buttonState(), int(ButtonState::Idle));
    }

    void connectivityReports()
    {
        // A connectivity of its own: it counts only the reports of this test.
        Connectivity controller(nullptr);
        // connectionState() is 0 without a network and 1 with one, whatever the kind: Wifi and
        // Other both give 1.
        controller.updateConnectionStatus(ConnectionKind::None);
        QCOMPARE(controller.connectionState(), 0);
        // Time for the delayed no-network banner to show, had the first report been announced.
        QTest::qWait(UserDelays::ms(6000));
        QCOMPARE(notices().bannerKind(), NoticeCenter::NoBanner); // the first report is not announced

        controller.updateConnectionStatus(ConnectionKind::Wifi);
        QCOMPARE(controller.connectionState(), 1);
        QCOMPARE(notices().bannerKind(), NoticeCenter::ConnectionBanner);
        QCOMPARE(notices().bannerText(), QString("You are Connected to Wifi"));

        controller.updateConnectionStatus(ConnectionKind::None);
        QCOMPARE(controller.connectionState(), 0);
        // Losing the network takes the old banner down at once, but the new one comes after a
        // delay, so it is first checked as absent and then awaited.
        QCOMPARE(notices().bannerKind(), NoticeCenter::NoBanner);
        QTRY_COMPARE_WITH_TIMEOUT(notices().bannerKind(), NoticeCenter::NoNetworkBanner, 10000);
        QCOMPARE(notices().bannerText(), QString("No Network Connectivity!"));

        controller.updateConnectionStatus(ConnectionKind::Mobile);
        QCOMPARE(notices().bannerText(), QString("You are Connected to Mobile Data"));
        // A connection of another kind counts as connected, yet the floating notice reports it as
        // an error.
        controller.updateConnectionStatus(ConnectionKind::Other);
        QCOMPARE(controller.connectionState(), 1);
        QCOMPARE(notices().floatingTitle(), QString("Network Error"));
        QCOMPARE(notices().floatingText(), QString("Failed to get Network Status"));
    }
};

QTEST_MAIN(TestSessionState)
#include "tst_session_state.moc"
