/*
 * Drives the login and sign-up pages through their views and checks both what the fields show and
 * the JSON that reaches a local canned HTTP server. Before each test a new server starts, its
 * address goes into an environment variable, the API provider rereads its settings, and only then
 * does the app open at /login. A test puts a reply in place where it needs one, types and clicks
 * through the driver, then waits on the routes or on the recorded requests. The navigator, API
 * provider and notice center are reached through shared instances, not made anew for each test.
 */
#include "connectivity/change_feed.h"
#include "forms/fields/form_model.h"
#include "navigation/app_navigator.h"
#include "navigation/main_binding.h"
#include "network/basic_api_provider.h"
#include "notices/notice_center.h"
#include "screens/login/login_controller.h"
#include "session/session.h"
#include "storage/common_utils.h"
#include "support/app_driver.h"
#include "support/canned_http_server.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// A statically linked QML plugin has to be named in the code; otherwise the linker can drop it and
// the module's types are not found at run time.
Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

// A body that is not valid JSON gives an empty object, so a malformed request fails the comparison
// of its fields.
QJsonObject bodyOf(const CannedHttpServer::Request &request) { return QJsonDocument::fromJson(request.body).object(); }

// TextInput.echoMode values.
constexpr int shownText = 0;
// The value between the two, 1, is NoEcho, which shows nothing at all; 2 shows a mask character
// for each one typed.
constexpr int hiddenText = 2;

} // namespace

// The login and sign-up pages, driven through their views, against a canned server that records
// what they send.
class TestLogin : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared before the app so that it is destroyed after it, the same order as in cleanup().
    std::unique_ptr<CannedHttpServer> m_server;
    std::unique_ptr<AppDriver> m_app;

    // Relies on the pages' naming scheme: the field "regContact" has the items "regContactInput"
    // and "regContactError". The field must be on the current page, since the item found is used
    // directly.
    QString fieldError(const QString &field) const { return m_app->item(field + "Error")->property("text").toString(); }
    QString fieldText(const QString &field) const { return m_app->item(field + "Input")->property("text").toString(); }

    // The first request to `endpoint` since the test began.
    std::optional<CannedHttpServer::Request> sent(const QByteArray &endpoint) const
    {
        // The match is returned as a copy, so a caller can keep it while further requests are
        // recorded.
        for (const CannedHttpServer::Request &request : m_server->requests()) {
            if (request.path == "/curavel/_api/" + endpoint)
                return request;
        }
        // An empty result lets callers poll for a request with QTRY_VERIFY, or check that none was
        // sent.
        return std::nullopt;
    }

private slots:
    void initTestCase()
    {
        // Has to come before anything is stored: test mode moves the standard locations away from
        // the user's own data.
        QStandardPaths::setTestModeEnabled(true);
        // The configuration file exists but is empty, so the values the tests depend on come from
        // the environment variables set here and in init().
        QFile config(m_dir.filePath("curavel.conf"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.close();
        qputenv("CURAVEL_CONFIG", config.fileName().toUtf8());
        qputenv("CURAVEL_DEMO_CONTACT", "98765x43210"); // typed as is: the letter cannot go in
        qputenv("CURAVEL_DEMO_USER", "demo");
        qputenv("CURAVEL_DEMO_PASSWORD", "demo-secret");
        // The canned server answers the desk's requests in order; a change stream would take one.
        ChangeFeed::instance().keepShut(true);
    }

    void init()
    {
        // With a new server the list of requests starts empty, which is what lets sent() speak of
        // this test alone.
        m_server = std::make_unique<CannedHttpServer>();
        qputenv("CURAVEL_SERVER_URL", m_server->url().toString().toUtf8());
        // The provider is a shared instance, so it must be told to read the new address before the
        // app starts and makes its first request.
        BasicApiProvider::instance().reloadSettings();
        m_app = std::make_unique<AppDriver>();
        QVERIFY(m_app->start("/login"));
        QCOMPARE(m_app->currentView(), "loginView");
    }

    void cleanup()
    {
        // The app goes first, so that its pages do not see the server vanish under them. This runs
        // after a failed test as well.
        m_app.reset();
        m_server.reset();
    }

    // The column "shown" is the text left in the input after typing, and "valid" says whether the
    // error text must be empty.
    void fieldsAreCheckedAsTheUserTypes_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("valid");

        QTest::newRow("contact, 9 digits") << "regContact"
                                           << "987654321"
                                           << "987654321" << false;
        QTest::newRow("contact, 10 digits") << "regContact"
                                            << "9876543210"
                                            << "9876543210" << true;
        // The eleventh digit is kept and reported as an error; it is not cut off silently, which
        // would turn a mistyped number into a valid one.
        QTest::newRow("contact, 11 digits") << "regContact"
                                            << "98765432101"
                                            << "98765432101" << false;
        // The letters a, b and c are dropped while typing, which leaves exactly ten digits, so the
        // field is valid.
        QTest::newRow("contact, letters") << "regContact"
                                          << "98a76b5432c10"
                                          << "9876543210" << true;
        QTest::newRow("user name, 1 character") << "loginUserName"
                                                << "a"
                                                << "a" << false;
        QTest::newRow("user name, 2 characters") << "loginUserName"
                                                 << "ab"
                                                 << "ab" << true;
    }

    void fieldsAreCheckedAsTheUserTypes()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, valid);

        QVERIFY(m_app->type(field + "Input", typed));

        QCOMPARE(fieldText(field), shown);
        QCOMPARE(fieldError(field).isEmpty(), valid);
        // The error item must be visible exactly when the field is invalid, so an item left
        // showing an empty text fails too.
        QVERIFY(m_app->item(field + "Error")->isVisible() != valid);
    }

    void invalidFormSendsNothingAndFocusesTheFirstInvalidField()
    {
        // The contact is made valid, so the first invalid field is the user name, and that is
        // where the focus must land.
        QVERIFY(m_app->type("regContactInput", "9876543210"));
        QVERIFY(m_app->click("signInButton"));

        QVERIFY(!fieldError("loginUserName").isEmpty());
        QVERIFY(!fieldError("loginPassword").isEmpty());
        QVERIFY(m_app->item("loginUserNameInput")->hasActiveFocus());
        // That nothing is sent cannot be polled for, so a stray request gets 200 ms to arrive
        // before the check.
        QTest::qWait(200);
        QVERIFY(!sent("entry/signIn"));
    }

    void passwordEyeShowsAndHidesThePassword()
    {
        QQuickItem *password = m_app->item("loginPasswordInput");
        QCOMPARE(password->property("echoMode").toInt(), hiddenText);
        QVERIFY(m_app->click("loginPasswordEye"));
        QCOMPARE(password->property("echoMode").toInt(), shownText);
        QVERIFY(m_app->click("loginPasswordEye"));
        QCOMPARE(password->property("echoMode").toInt(), hiddenText);
    }

    void signInSendsTheFormAsAnAdminOfIndiaAndOpensTheDashboard()
    {
        // Set before the click, so that the answer is ready when the request comes in.
        m_server->reply(200, R"({"data":"header.eyJfaWQiOiJzMSJ9.signature","message":"Login Successfully"})");
        QVERIFY(m_app->type("regContactInput", "9876543210"));
        QVERIFY(m_app->type("loginUserNameInput", "admin"));
        QVERIFY(m_app->type("loginPasswordInput", "secret"));
        QVERIFY(m_app->click("signInButton"));

        // The route list holds the dashboard alone, so the login page was replaced and does not
        // lie underneath it.
        QTRY_COMPARE(AppNavigator::instance().routes(), QStringList{"/dashboard"});
        QCOMPARE(CommonUtils::getMyStorage("token").toString(), QString("header.eyJfaWQiOiJzMSJ9.signature"));
        const auto request = sent("entry/signIn");
        QVERIFY(request);
        QVERIFY(!request->hasHeader("authorization"));
        const QJsonObject body = bodyOf(*request);
        QCOMPARE(body.value("loginType"), QJsonValue("Admin"));
        QCOMPARE(body.value("countryCode"), QJsonValue("91"));
        QCOMPARE(body.value("regContact"), QJsonValue("9876543210"));
        QCOMPARE(body.value("loginUserName"), QJsonValue("admin"));
        QCOMPARE(body.value("loginPassword"), QJsonValue("secret"));
        QVERIFY(body.value("deviceInfo").isObject());
        // The session load follows at once: the staff record of the token's account.
        QTRY_VERIFY(sent("common/getOne"));
        // The whole condition is compared, so an extra key in it fails the test as well.
        QCOMPARE(bodyOf(*sent("common/getOne")).value("useWhere"), QJsonValue(QJsonObject{{"_id", "s1"}}));
    }

    // The network goes away mid-call: the sign-in fails within its time-out, with a notice that says so.
    void unansweredSignInFailsTheButtonWithANotice()
    {
        BasicApiProvider &api = BasicApiProvider::instance();
        const BasicApiProvider::TimeOuts standard = api.timeOuts();
        // Only the first time-out is cut to 300 ms; the one for files keeps its value.
        api.setTimeOuts({std::chrono::milliseconds(300), standard.files});
        m_server->neverAnswer();
        // The spy has to exist before the click, as it records only signals emitted after its
        // creation.
        QSignalSpy notices(&api, &BasicApiProvider::notice);
        QVERIFY(m_app->type("regContactInput", "9876543210"));
        QVERIFY(m_app->type("loginUserNameInput", "admin"));
        QVERIFY(m_app->type("loginPasswordInput", "secret"));
        QVERIFY(m_app->click("signInButton"));

        LoginController *login = MainBinding::instance().find<LoginController>();
        QTRY_COMPARE(login->buttonState(), int(ButtonState::Fail));
        // Later tests use the same provider, so its usual time-outs return as soon as the failure
        // has shown.
        api.setTimeOuts(standard);
        const QString message = "The server did not answer in time. Check the connection and try again.";
        QCOMPARE(notices, QList<QVariantList>({{"error", message}}));
        QTRY_VERIFY(NoticeCenter::instance().toasts()->messages().contains(message));
        QCOMPARE(AppNavigator::instance().routes(), QStringList{"/login"});
        // The request did reach the server, so the failure comes from the missing answer and not
        // from a form that was held back.
        QVERIFY(sent("entry/signIn"));
    }

    void demoLoginFillsTheFormAsTypedAndSubmitsIt()
    {
        auto *controller = MainBinding::instance().find<LoginController>();
        QVERIFY(controller);
        // The contact in the environment is 98765x43210; the x is dropped as it would be from the
        // keyboard, leaving 9876543210 in the field and in the request.
        controller->demoCredentials();

        QCOMPARE(fieldText("regContact"), QString("9876543210"));
        QTRY_VERIFY(sent("entry/signIn"));
        const QJsonObject body = bodyOf(*sent("entry/signIn"));
        QCOMPARE(body.value("regContact"), QJsonValue("9876543210"));
        QCOMPARE(body.value("loginUserName"), QJsonValue("demo"));
        QCOMPARE(body.value("loginPassword"), QJsonValue("demo-secret"));
    }

    void footerWithDemoAndRegistrationStaysHidden()
    {
        QVERIFY(!m_app->item("loginFooter")->isVisible());
        QVERIFY(!Session::instance().demoAndRegistration());
    }

    void signUpTakesTheContactThenTheCampAndReturnsToLogin()
    {
        AppNavigator::instance().toNamed("/sign-up-init");
        QTRY_COMPARE(m_app->currentView(), "signUpInitView");
        m_server->reply(200, R"({"data":{"_id":"otp-7"},"message":"OTP Sent Successfully"})");
        QVERIFY(m_app->type("regContactInput", "9123456780"));
        QVERIFY(m_app->click("proceedButton"));

        QTRY_COMPARE(AppNavigator::instance().routes(), QStringList{"/sign-up-form"});
        QTRY_COMPARE(m_app->currentView(), "signUpFormView");
        QCOMPARE(bodyOf(*sent("entry/createOtp")), QJsonObject({{"countryCode", "91"}, {"regContact", "9123456780"}}));
        // The id from the first step's reply is stored, and the second step sends it back as
        // otpId.
        QCOMPARE(CommonUtils::getMyStorage("otpId").toString(), QString("otp-7"));
        // India: the state is chosen from the list, the country is filled in.
        QVERIFY(m_app->item("businessStateInput")->inherits("QQuickComboBox"));
        QCOMPARE(fieldText("businessCountry"), QString("India"));

        QVERIFY(m_app->type("businessNameInput", "river camp"));
        QCOMPARE(fieldText("businessName"), QString("River Camp"));
        QVERIFY(m_app->type("businessEmailInput", "camp@example"));
        QVERIFY(!fieldError("businessEmail").isEmpty());
        QVERIFY(m_app->type("businessEmailInput", ".org"));
        QVERIFY(fieldError("businessEmail").isEmpty());
        QVERIFY(m_app->type("businessAddressInput", "mall road"));
        // Must send nothing: sent() returns the first match, so a request made here, without a
        // state, would fail the body comparison at the end.
        QVERIFY(m_app->click("signUpButton"));
        QVERIFY(!fieldError("businessState").isEmpty()); // no state chosen yet
        QQuickItem *state = m_app->item("businessStateInput");
        // Emits the combo box's signal as a choice by the user would. The signal does not move the
        // current index, so the page must take the state from the argument; entry 29 has to be
        // Punjab for the body below to match.
        QMetaObject::invokeMethod(state, "activated", Q_ARG(int, 29));
        QVERIFY(fieldError("businessState").isEmpty());

        m_server->reply(200, R"({"data":null,"message":"Camp Registered, The Login Details Are Sent By SMS"})");
        QVERIFY(m_app->click("signUpButton"));
        QTRY_COMPARE(AppNavigator::instance().routes(), QStringList{"/login"});
        QCOMPARE(bodyOf(*sent("entry/signUp")),
                 QJsonObject({{"otpId", "otp-7"},
                              {"businessName", "River Camp"},
                              {"businessEmail", "camp@example.org"},
                              {"businessAddress", "Mall Road"},
                              {"businessState", "Punjab"},
                              {"businessCountry", "India"},
                              {"referralCode", ""},
                              {"countryCode", "91"},
                              {"regContact", "9123456780"}}));
        const ToastListModel &toasts = *NoticeCenter::instance().toasts();
        // Only the newest toast is looked at, since earlier ones may still be showing.
        QCOMPARE(toasts.messages().constLast(), QString("Camp Registered, The Login Details Are Sent By SMS"));
        QCOMPARE(toasts.kinds().constLast(), QString("success"));
    }

    void secondSignUpStepWithoutTheFirstCloses()
    {
        AppNavigator::instance().toNamed("/sign-up-form");
        QTRY_COMPARE(AppNavigator::instance().routes(), QStringList{"/login"});
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
