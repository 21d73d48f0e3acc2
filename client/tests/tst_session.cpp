/*
 * Signs in at a camp server through the login page, or with a token stored directly, and checks
 * the session, the catalogues, the routes and the notices that follow. One server serves the whole
 * run, while init() gives each test a new application on the login page and cleanup() takes it
 * down. Session and Catalogues are process-wide instances, and what a test changes on the server
 * stays for the tests after it, such as the new password of the reception account.
 */
#include "catalogues/catalogues.h"
#include "navigation/app_navigator.h"
#include "navigation/main_binding.h"
#include "network/basic_api_provider.h"
#include "notices/notice_center.h"
#include "screens/login/login_controller.h"
#include "session/session.h"
#include "storage/common_utils.h"
#include "support/app_driver.h"
#include "support/camp_server.h"
#include "support/gallery_shot.h"
#include "support/signed_in.h"

#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// The QML module is linked in statically; without this import the linker may drop its plugin and
// the pages would not be found.
Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

// A session load against the real server: a handful of requests.
constexpr int loadLimitMs = 30000;

// The three loads are tracked separately, so all of their flags have to be down. A failed
// catalogue load keeps recordsLoading() true, so a wait on this runs into its time limit instead
// of passing with empty lists.
bool sessionLoaded(const Session &session)
{
    return !session.userLoading() && !Catalogues::instance().recordsLoading() && !session.staffFetching();
}

} // namespace

// The session against the real camp server and its demo camp.
class TestSession : public QObject
{
    Q_OBJECT

    std::unique_ptr<CampServer> m_server;
    std::unique_ptr<AppDriver> m_app;

    Session &session() const { return Session::instance(); }
    Catalogues &catalogues() const { return Catalogues::instance(); }
    LoginController *login() const { return MainBinding::instance().find<LoginController>(); }

    // Stores a login made elsewhere and loads the session as after a sign-in.
    void loadSessionOf(const QString &user)
    {
        const QString token = m_server->login(user);
        QVERIFY2(!token.isEmpty(), qPrintable(user));
        // fetchInitData() works for the login held in storage, so the token has to be there first.
        QVERIFY(CommonUtils::setMyStorage("token", token));
        session().fetchInitData();
        QTRY_VERIFY_WITH_TIMEOUT(sessionLoaded(session()), loadLimitMs);
    }

private slots:
    void initTestCase()
    {
        // Test mode moves the standard paths to places of their own, so it comes before anything
        // that opens files there.
        QStandardPaths::setTestModeEnabled(true);
        START_CAMP_SERVER_FOR_CLIENT(m_server);
    }

    void init()
    {
        m_app = std::make_unique<AppDriver>();
        QVERIFY(m_app->start("/login"));
        QCOMPARE(m_app->currentView(), "loginView");
    }

    void cleanup() { m_app.reset(); }

    void signInWithTheDemoLoginOpensTheDashboardWithTheSession()
    {
        QSignalSpy menus(&session(), &Session::prepareMenuRequested);
        // The login page's button faces, kept after the page has gone.
        QList<int> buttonFaces;
        // The context of the connection: it is declared after buttonFaces and so destroyed first,
        // which cuts the connection before the list it writes to is gone.
        QObject faceWatch;
        connect(login(), &ButtonPageController::buttonStateChanged, &faceWatch,
                [&buttonFaces, login = login()] { buttonFaces.append(login->buttonState()); });
        QVERIFY(m_app->type("regContactInput", m_server->demoContact()));
        QVERIFY(m_app->type("loginUserNameInput", m_server->demoUser()));
        QVERIFY(m_app->type("loginPasswordInput", CampServer::demoPassword));
        QVERIFY(m_app->click("signInButton"));

        QTRY_COMPARE_WITH_TIMEOUT(AppNavigator::instance().routes(), QStringList{"/dashboard"}, loadLimitMs);
        QVERIFY(CommonUtils::isLoggedIn());
        // The open dashboard does not tell that the load is over, so the flags are awaited before
        // any record is read.
        QTRY_VERIFY_WITH_TIMEOUT(sessionLoaded(session()), loadLimitMs);
        QCOMPARE(menus.count(), 1);

        QCOMPARE(session().staff()->staffContact, m_server->demoUser());
        QCOMPARE(session().accessKind(), AccessKind::Administrator);
        QCOMPARE(session().currentStaff().value("staffContact").toString(), m_server->demoUser());
        QCOMPARE(session().businessInfoRecord()->businessContact, m_server->demoContact());
        QCOMPARE(catalogues().distanceCategoryList().size(), 3);
        QCOMPARE(catalogues().prescriberList().size(), 6);
        QCOMPARE(catalogues().prescriberChoices().size(), 6);
        QVERIFY(session().ownPrescriberFilter().isEmpty()); // not a cabin
        QVERIFY(!catalogues().doctorChoices().isEmpty());
        QVERIFY(!catalogues().cabinMedicineChoices().isEmpty());
        QVERIFY(!catalogues().cabinPosologyItems().isEmpty());
        QCOMPARE(catalogues().cabinPosologyItems().size(), catalogues().cabinPosologyChoices().size());
        // Catalogues arrive sorted by name.
        QStringList doctors;
        for (const QVariant &choice : catalogues().doctorChoices())
            doctors << choice.toMap().value("mainValue").toString();
        QStringList sorted = doctors;
        sorted.sort();
        QCOMPARE(doctors, sorted);
        QCOMPARE(session().packageVersion(), QString(CURAVEL_VERSION));
        QCOMPARE(buttonFaces.constLast(), int(ButtonState::Success));
    }

    void wrongPasswordShowsTheServersMessageAndTheFailedButton()
    {
        QSignalSpy notices(&BasicApiProvider::instance(), &BasicApiProvider::notice);
        QVERIFY(m_app->type("regContactInput", m_server->demoContact()));
        QVERIFY(m_app->type("loginUserNameInput", m_server->demoUser()));
        QVERIFY(m_app->type("loginPasswordInput", "not-the-password"));
        QVERIFY(m_app->click("signInButton"));

        // Fail is a passing face: the button goes back to Idle by itself, as the wait further down
        // expects.
        QTRY_COMPARE_WITH_TIMEOUT(login()->buttonState(), int(ButtonState::Fail), loadLimitMs);
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.first(), QVariantList({"error", "Wrong Contact, User Name or Password"}));
        QTRY_COMPARE(login()->buttonState(), int(ButtonState::Idle));
        QVERIFY(!CommonUtils::isLoggedIn());
        QCOMPARE(AppNavigator::instance().routes(), QStringList{"/login"});
    }

    void revokedLoginEndsTheSessionAtTheNextCall()
    {
        loadSessionOf("reception");
        QSignalSpy resets(&session(), &Session::dashboardResetRequested);

        // An administrator gives the account a new password elsewhere, which ends its logins.
        const QString admin = m_server->login(m_server->demoUser());
        // The change goes out with the administrator's own token and past the client, so the desk
        // learns of it only from the answer to its next request.
        const CampServer::Answer changed =
            m_server->call("PUT", "common/updateOne",
                           {{"useModel", "AdminStaff"},
                            {"useMessage", "Staff"},
                            {"useUpdateWhere", session().staff()->id},
                            {"useData", QJsonObject{{"staffPassword", "a-new-password-1"}}}},
                           admin);
        QCOMPARE(changed.status, 200);

        catalogues().fetchRecords();
        QTRY_COMPARE_WITH_TIMEOUT(AppNavigator::instance().routes(), QStringList{"/splash"}, loadLimitMs);
        QVERIFY(!CommonUtils::isLoggedIn());
        QCOMPARE(resets.count(), 1);
        QTRY_VERIFY(NoticeCenter::instance().toasts()->messages().contains("Login Session Expired"));
        const ToastListModel &toasts = *NoticeCenter::instance().toasts();
        // messages() and kinds() run in step, so the index of the text in one finds its kind in
        // the other.
        QCOMPARE(toasts.kinds().at(toasts.messages().indexOf("Login Session Expired")), QString("error"));
    }

    void cabinAccountWorksWithThePrescribersOfItsCabin()
    {
        loadSessionOf("1");
        QCOMPARE(session().accessKind(), AccessKind::Cabin);
        QCborArray expected;
        for (const Prescriber &prescriber : catalogues().prescriberList()) {
            // A prescriber belongs to the cabin whose staff id is in cabinNumber.id. The filter
            // holds one map per such prescriber, in the order of prescriberList(), as the arrays
            // are compared in order.
            if (prescriber.cabinNumber.id == session().staff()->id)
                expected.append(QCborMap{{"prescribedBy", prescriber.id}});
        }
        // Without this count two empty arrays would compare equal and the test would show nothing.
        QCOMPARE(expected.size(), 2);
        QCOMPARE(session().ownPrescriberFilter(), expected);
    }

    // A session load that fails (the camp server out of reach) does not leave the list screens
    // spinning: they offer to load again, and that works once the server answers.
    void failedLoadOffersRetry()
    {
        QVERIFY(openSignedIn(*m_app, *m_server, m_server->demoUser(), "/pre-register"));
        QTRY_COMPARE(m_app->currentView(), "preRegisterView");
        useServer(QUrl("http://127.0.0.1:1"));
        session().fetchBackgroundRecords();
        QTRY_VERIFY_WITH_TIMEOUT(catalogues().recordsFailed(), loadLimitMs);
        // A failed load leaves both flags up: recordsLoading() still says that the records are not
        // there, and recordsFailed() tells the failure from a load under way.
        QVERIFY(catalogues().recordsLoading());
        // The item may not exist yet while this is polled, so the pointer is tested before
        // isVisible().
        QTRY_VERIFY(m_app->item("retryRecordsButton") && m_app->item("retryRecordsButton")->isVisible());
        QVERIFY(saveGalleryShot(m_app->window(), "records-failed"));

        useServer(m_server->url());
        QVERIFY(m_app->click("retryRecordsButton"));
        QTRY_VERIFY_WITH_TIMEOUT(sessionLoaded(session()), loadLimitMs);
        QVERIFY(!catalogues().recordsFailed());
        QVERIFY(!m_app->item("recordsFailedView")->isVisible());
    }

private:
    void useServer(const QUrl &url)
    {
        // The provider takes up the new address in reloadSettings(), so the variable has to be set
        // before it.
        qputenv("CURAVEL_SERVER_URL", url.toString().toUtf8());
        BasicApiProvider::instance().reloadSettings();
    }
};

QTEST_MAIN(TestSession)
#include "tst_session.moc"
