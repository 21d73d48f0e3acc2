/*
 * Drives a running dashboard in a real window against a camp server, clicking named items and then
 * checking both the controllers and what the window shows. One server, one client and the
 * process-wide singletons (session, storage, notices, bindings) live through the whole run, so a
 * test starts from the login, menu state and window width the previous one left. Qt Test runs the
 * slots in the order they are declared, and several tests use the user signed in earlier without
 * signing in themselves. Changes to the Reception level go straight to the server and last for the
 * rest of the run; the client picks them up at the next sign-in or reload.
 */
#include "catalogues/catalogues.h"
#include "lists/list_page_controller.h"
#include "navigation/app_navigator.h"
#include "navigation/main_binding.h"
#include "network/basic_api_provider.h"
#include "notices/notice_center.h"
#include "records/camp_records.h"
#include "records/patient_records.h"
#include "screens/dashboard/dashboard_controller.h"
#include "session/session.h"
#include "storage/common_utils.h"
#include "support/app_driver.h"
#include "support/camp_server.h"
#include "support/quick_items.h"
#include "theme/material_theme.h"
#include "theme/theme_service.h"

#include <QDir>
#include <QTcpServer>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// A statically linked QML plugin has to be referenced from the executable, otherwise the engine
// does not find its types.
Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

// Turns an asynchronous load into a plain return value. QVERIFY cannot be used here because it
// returns without a value, so a load that takes over 30 seconds ends the whole run through qFatal.
template <typename T>
T await(QFuture<T> future)
{
    // The wait keeps the event loop turning. Blocking on the future instead would stop work that
    // has to be delivered on this thread.
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 30000))
        qFatal("A load did not finish");
    return future.result();
}

// Keeps the order of the rows, so comparing the result checks the order of the menu as well as its
// entries. A row without a "screenKey" gives an empty string rather than being left out.
QStringList keysOf(const QVariantList &menu)
{
    QStringList keys;
    for (const QVariant &row : menu)
        keys << row.toMap().value("screenKey").toString();
    return keys;
}

// A list screen's controller as far as the dashboard sees it: it records the reloads asked of it.
class RecordingListController : public BaseController
{
    Q_OBJECT

public:
    // One entry per call, so the size is the number of reloads and the text is the reason passed.
    QStringList reloads;
    void refresh(const QString &reason) override { reloads << reason; }
};

} // namespace

// The dashboard after a real login to the demo camp: menus by access level, switching screens,
// drawers and the side panel.
class TestDashboard : public QObject
{
    Q_OBJECT

    std::unique_ptr<CampServer> m_server;
    // Declared after the server and therefore destroyed before it: the client is torn down while
    // its server object still exists.
    std::unique_ptr<AppDriver> m_app;
    // Kept apart from the token in storage, which signIn() replaces, so that updateReception() can
    // still act as administrator while the receptionist is signed in.
    QString m_adminToken;

    // Looked up afresh on each call, so no pointer is held across a reload. The result is
    // dereferenced at once, so the controller must already be registered.
    DashboardController &dashboard() { return *MainBinding::instance().find<DashboardController>(); }
    Session &session() { return Session::instance(); }

    // As the login page does: store the token and run the session's initial load.
    void signIn(const QString &user)
    {
        // By default a failed check in a helper leaves only the helper: the test is marked as
        // failed, but its caller carries on with the next statement.
        const QString token = m_server->login(user);
        QVERIFY2(!token.isEmpty(), qPrintable(user));
        CommonUtils::setMyStorage("token", token);
        // The load is given no token, so the new one has to be in storage before this call.
        QVERIFY(await(session().fetchInitData()));
        // A finished load does not yet mean a finished menu or scene, so both are waited for
        // before a test reads them.
        QTRY_VERIFY(!dashboard().menu()->loading());
        QTRY_VERIFY(m_app->item("dashboardScaffold") && m_app->item("dashboardScaffold")->isVisible());
        answerDialogs();
    }

    // Release notes for administrators and the like are not what these tests look at.
    void answerDialogs()
    {
        // Another dialog may follow the one just answered, so this repeats until none is left. The
        // serial is read again each time to answer the dialog that is showing now.
        NoticeCenter &notices = NoticeCenter::instance();
        while (notices.dialogKind() != NoticeCenter::NoDialog)
            notices.answerDialog(notices.dialogSerial(), false);
    }

    // Changes the Reception level as an administrator does on the login controls screen.
    void updateReception(const QJsonObject &data)
    {
        // Read from the server on each call, so that changes made by earlier tests are part of
        // what is merged and sent back.
        const QJsonObject level = m_server->stored("AccessLevel", {{"accessName", "Reception"}});
        QVERIFY(!level.isEmpty());
        // Each given map is merged into the level's own, so only the named keys change.
        QJsonObject changes;
        for (const QString &key : data.keys()) {
            // The stored map is the starting point: given notify1 9 and notify2 1, those two
            // entries of activityControls are overwritten and its others go back as they were. A
            // map the level lacks starts out empty.
            QJsonObject map = level[key].toObject();
            const QJsonObject given = data[key].toObject();
            for (const QString &inner : given.keys())
                map[inner] = given[inner];
            changes[key] = map;
        }
        // This request does not pass through the client, so a signed-in session has to sign in or
        // reload to see the change. That is why callers do this first.
        const CampServer::Answer answer = m_server->call(
            "PUT", "common/updateOne",
            {{"useModel", "AccessLevel"}, {"useUpdateWhere", level["_id"]}, {"useData", changes}}, m_adminToken);
        QVERIFY2(answer.status == 200, qPrintable(QJsonDocument(answer.body).toJson()));
    }

    void resize(int width)
    {
        // The window system may apply the new size later, so the width is waited for before a test
        // looks at the layout that depends on it.
        m_app->window()->resize(width, 800);
        QTRY_COMPARE(m_app->window()->width(), width);
    }

    void closeDrawers()
    {
        // Clearing the flags only starts the closing. The loop then waits until the popups are
        // really gone, since one still sliding out could take the next click.
        dashboard().menu()->setLeftDrawerOpen(false);
        dashboard().setEndDrawerOpen(false);
        for (const char *name : {"leftDrawer", "endDrawer"}) {
            // A drawer is a popup, not a visual item, so it is searched for as a QObject. One that
            // is not found counts as closed.
            QObject *drawer = m_app->window()->findChild<QObject *>(name);
            QTRY_VERIFY(!drawer || !drawer->property("visible").toBool());
        }
    }

    // A drawer still sliding in is not where it will be.
    void waitOpened(const char *drawer)
    {
        QObject *popup = m_app->window()->findChild<QObject *>(drawer);
        QVERIFY(popup);
        // "visible" turns true as soon as the drawer starts to move; "opened" only when the
        // transition has ended.
        QTRY_VERIFY(popup->property("opened").toBool());
    }

    // Reception with the printed batches and the old tokened patients in its side panel, opened.
    void openBatchesAndOldTokened()
    {
        // The level must be changed before signing in, because the sign-in is what loads it into
        // the session.
        updateReception({{"activityControls", QJsonObject{{"notify1", 9}, {"notify2", 1}}}});
        signIn("reception");
        QVERIFY(m_app->click("notifyButton"));
        waitOpened("endDrawer");
    }

    void useServer(const QUrl &url)
    {
        // The address applies to the whole process. A test that points it elsewhere has to set it
        // back to the camp server's for the tests that follow.
        qputenv("CURAVEL_SERVER_URL", url.toString().toUtf8());
        BasicApiProvider::instance().reloadSettings();
        QVERIFY2(BasicApiProvider::instance().settingsError().isEmpty(),
                 qPrintable(BasicApiProvider::instance().settingsError()));
    }

    // The named item must exist by now, as the result of the lookup is used without waiting for
    // it.
    QString text(const QString &name) { return m_app->item(name)->property("text").toString(); }

private slots:
    void initTestCase()
    {
        m_app = std::make_unique<AppDriver>();
        START_CAMP_SERVER_FOR_CLIENT(m_server);
        m_adminToken = m_server->login(m_server->demoUser());
        QVERIFY(!m_adminToken.isEmpty());
        // Stored before the client starts, so that it can open directly on the dashboard without
        // going through the login page.
        CommonUtils::setMyStorage("token", m_adminToken);
        QVERIFY(m_app->start("/dashboard"));
        // The wide layout, with top tabs and the side column, is what the other tests take for
        // granted; a test that narrows the window has to widen it again.
        resize(1280);
    }

    // Qt Test calls this after each test, failed ones included, so a drawer left open does not
    // cover the page for the next test.
    void cleanup() { closeDrawers(); }

    void administratorSeesEveryScreen()
    {
        signIn(m_server->demoUser());
        QCOMPARE(m_app->currentView(), "dashboardView");
        QCOMPARE(keysOf(dashboard().menu()->topMenu()),
                 QStringList({"home", "registerEnquiry", "outerReception", "caseAllocation", "videography"}));
        for (const QVariant &tab : dashboard().menu()->topMenu())
            QVERIFY(tab.toMap().value("isAllowed").toBool());
        const QVariantList side = dashboard().menu()->sideMenu();
        // Counts top-level rows only: the four screens compared next are children of the last row
        // and not part of the 15.
        QCOMPARE(side.size(), 15);
        QCOMPARE(keysOf(side.last().toMap().value("children").toList()),
                 QStringList({"doctor", "prescriber", "medicineDistance", "loginControls"}));
        QCOMPARE(dashboard().menu()->currentScreenKey(), "home");
        QCOMPARE(dashboard().menu()->mainTabIndex(), 0);
        QVERIFY(m_app->item("columnRow_loginControls")->isVisible());

        // The group row folds its entries and shows nothing itself.
        QVERIFY(m_app->click("columnRow_master"));
        // Folding removes the rows instead of hiding them, so the lookup finds nothing.
        QTRY_VERIFY(!m_app->item("columnRow_loginControls"));
        QCOMPARE(dashboard().menu()->currentScreenKey(), "home");
        // Selecting the group by its key, without a click, must not change the body either.
        dashboard().menu()->sideMenuSelected("master");
        QCOMPARE(dashboard().menu()->currentScreenKey(), "home");
        // Unfolds the group again, which also leaves the menu as it was found.
        QVERIFY(m_app->click("columnRow_master"));
        QTRY_VERIFY(m_app->item("columnRow_loginControls"));
    }

    void sideEntryShowsFirstThenReloads()
    {
        // Has to be registered before the controller is first looked up, so that the screen gets
        // the recording one.
        MainBinding::instance().lazyPut("SearchOldTokenController", [] { return new RecordingListController; });
        QObject screen; // stands for the screen's view, which keeps its controller alive
        // The unchecked cast is right only because the factory registered just above makes this
        // type.
        auto *controller =
            static_cast<RecordingListController *>(MainBinding::instance().find("SearchOldTokenController", &screen));

        // Tab numbers are positions in the top menu counted from 0, so topTab2 is
        // "outerReception".
        QVERIFY(m_app->click("topTab2"));
        QCOMPARE(dashboard().menu()->mainTabIndex(), 2);
        QCOMPARE(dashboard().menu()->currentScreenKey(), "outerReception");
        QVERIFY(m_app->click("columnRow_searchOldToken"));
        QCOMPARE(dashboard().menu()->currentScreenKey(), "searchOldToken");
        QCOMPARE(dashboard().menu()->selectedSideKey(), "searchOldToken");
        QCOMPARE(dashboard().menu()->mainTabIndex(), 0); // the tab bar moves to Home, the body keeps the entry
        QTRY_VERIFY(m_app->item("topTab0Indicator")->isVisible());
        // Opening a screen must not ask for a reload as well, otherwise its list would be
        // requested twice.
        QVERIFY(controller->reloads.isEmpty());

        // The entry is already showing, so this click means reload. The reason reads "topTabBar"
        // even though a side row was clicked.
        QVERIFY(m_app->click("columnRow_searchOldToken"));
        QCOMPARE(controller->reloads, QStringList({"topTabBar"}));
        // A top tab chosen again reloads its screen too; the side selection goes.
        QVERIFY(m_app->click("topTab2"));
        QCOMPARE(dashboard().menu()->selectedSideKey(), QString());
        // Still 1: the reload caused by the top tab goes to that tab's own screen and not to the
        // one left behind.
        QCOMPARE(controller->reloads.size(), 1);
    }

    // A list screen chosen again after another one shows its list once, as it opens the first time:
    // the case takers each once, the medicine values of "CABIN MEDICINE" only.
    void aScreenChosenAgainShowsItsListOnce_data()
    {
        // Each row runs the test once, pairing a screen's menu key with the name its controller is
        // bound under.
        QTest::addColumn<QString>("screenKey");
        QTest::addColumn<QString>("controller");
        QTest::newRow("case takers") << "doctor"
                                     << "DoctorController";
        QTest::newRow("medicine values") << "medicineDistance"
                                         << "MedicineDistanceController";
    }

    void aScreenChosenAgainShowsItsListOnce()
    {
        QFETCH(QString, screenKey);
        QFETCH(QString, controller);
        // Fetched anew on each use, since leaving a screen may drop its controller and coming back
        // may make another. It gives null while there is none, which the wait below allows for.
        const auto list = [&] {
            auto *screen = qobject_cast<ListPageController *>(MainBinding::instance().existing(controller));
            return screen ? screen->tab1() : nullptr;
        };
        // Goes to the screen, away and back without waiting for the first load, so an answer to
        // the first visit could still arrive during the second.
        for (const QString &key : {screenKey, QString("caseAllocated"), screenKey}) {
            dashboard().menu()->sideMenuSelected(key);
            QCOMPARE(dashboard().menu()->currentScreenKey(), key);
        }
        QTRY_VERIFY_WITH_TIMEOUT(list() && !list()->isLoading() && list()->rowCount() > 0, 30000);
        QTest::qWait(300); // a second request would have answered by now
        QStringList ids;
        if (screenKey == "doctor") {
            for (const Doctor &doctor : list()->rows()->records<Doctor>())
                ids << doctor.id;
            // The catalogue gives the expected number, so a missing case taker is noticed as well
            // as a repeated one.
            QCOMPARE(ids.size(), Catalogues::instance().doctorChoices().size());
        } else {
            QCOMPARE(list()->title(), "Medicine Info @ CABIN MEDICINE");
            for (const MedicineInfo &medicine : list()->rows()->records<MedicineInfo>()) {
                QCOMPARE(medicine.valueType, "CABIN MEDICINE");
                ids << medicine.id;
            }
        }
        // A set drops repeats, so the sizes match only if no id occurs twice: a, b, a would give 2
        // against 3.
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    }

    void secondMenuPreparationLeavesOneTimer()
    {
        // Loading again in the same session prepares the menu a second time. The sync timer must
        // then be reused or replaced, not joined by another.
        QVERIFY(await(session().fetchInitData()));
        QTRY_VERIFY(!dashboard().menu()->loading());
        const QList<QTimer *> timers = dashboard().findChildren<QTimer *>("syncTimer");
        QCOMPARE(timers.size(), 1);
        QVERIFY(timers.first()->isActive());
        // Four hours in milliseconds, 14,400,000.
        QCOMPARE(timers.first()->interval(), 4 * 60 * 60 * 1000);
    }

    void menuButtonFollowsTheWidth()
    {
        // The first click hides the side column, so the test needs it showing at the start.
        QVERIFY(dashboard().menu()->showDesktopSideBar());
        QVERIFY(m_app->click("menuButton"));
        QTRY_VERIFY(!m_app->item("sideColumn")->isVisible());
        // The choice is written to the style storage as well as shown. The second click sets both
        // back, so later tests find the side column again.
        QCOMPARE(CommonUtils::getStyleStorage("showDesktopSideBar").toBool(), false);
        QVERIFY(m_app->click("menuButton"));
        QTRY_VERIFY(m_app->item("sideColumn")->isVisible());
        QCOMPARE(CommonUtils::getStyleStorage("showDesktopSideBar").toBool(), true);

        // At this width the tabs move to the bottom and the same button opens a drawer instead of
        // toggling the side column.
        resize(700);
        QTRY_VERIFY(m_app->item("bottomTabBar")->isVisible());
        QVERIFY(!m_app->item("topTabBar")->isVisible());
        QVERIFY(!m_app->item("sideColumn")->isVisible());
        QVERIFY(m_app->click("menuButton"));
        QVERIFY(dashboard().menu()->leftDrawerOpen());
        waitOpened("leftDrawer");
        QVERIFY(m_app->click("drawerRow_followUp"));
        QCOMPARE(dashboard().menu()->currentScreenKey(), "followUp");
        QVERIFY(!dashboard().menu()->leftDrawerOpen());
        QObject *drawer = m_app->window()->findChild<QObject *>("leftDrawer");
        // The open flag drops at once, but the drawer is still sliding out and could catch the
        // click meant for the bottom tab.
        QTRY_VERIFY(!drawer->property("visible").toBool());
        QVERIFY(m_app->click("bottomTab1"));
        QCOMPARE(dashboard().menu()->currentScreenKey(), "registerEnquiry");
        // Later tests click top tabs and side column rows, which are not shown at 700.
        resize(1280);
    }

    void lockedTabKeepsTheBody()
    {
        // Runs before any test has called updateReception(), so the expected menus are those of
        // the level as the demo camp comes with it.
        signIn("reception");
        QStringList shown;
        // The icon tells whether a tab is locked: the last two, "caseAllocation" and
        // "videography", show lock_off.svg in place of their own.
        for (const QVariant &tab : dashboard().menu()->topMenu())
            shown << QUrl(tab.toMap().value("icon").toUrl()).fileName();
        QCOMPARE(shown, QStringList({"home.svg", "address_book.svg", "ticket.svg", "lock_off.svg", "lock_off.svg"}));
        QCOMPARE(keysOf(dashboard().menu()->sideMenu()),
                 QStringList({"searchOldToken", "SearchAll", "oldTokened", "feedback", "liveWaiting"}));
        QVERIFY(!m_app->item("columnRow_master"));

        QVERIFY(m_app->click("columnRow_SearchAll"));
        // Tab 4 is locked. The tab bar still moves to it and the side selection is cleared, but
        // the body stays on "SearchAll".
        QVERIFY(m_app->click("topTab4"));
        QCOMPARE(dashboard().menu()->mainTabIndex(), 4);
        QCOMPARE(dashboard().menu()->selectedSideKey(), QString());
        QCOMPARE(dashboard().menu()->currentScreenKey(), "SearchAll");
    }

    void sidePanelShowsTheChosenLists()
    {
        openBatchesAndOldTokened();
        QVERIFY(m_app->item("sidePanel")->isVisible());
        QVERIFY(!m_app->item("profileCard")->isVisible());
        QCOMPARE(dashboard().sidePanel()->sideTabCount(), 2);
        SideBarTab *batches = dashboard().sidePanel()->sideBarTab1();
        SideBarTab *oldTokened = dashboard().sidePanel()->sideBarTab2();
        QCOMPARE(batches->title(), "Printed Window 1");
        QVERIFY(batches->printFlag());
        // The demo camp has printed nothing yet.
        QTRY_VERIFY(!batches->isLoading());
        QTRY_VERIFY(m_app->item("sideTabEmpty0")->isVisible());
        QCOMPARE(oldTokened->title(), "Last Tokened Old");
        // The second list is fetched only when its tab is first opened. Until then it reports
        // loading with no rows, so loading here does not mean that a request is under way.
        QVERIFY(oldTokened->isLoading());
        QCOMPARE(oldTokened->rowCount(), 0);

        QVERIFY(m_app->click("sideTab1"));
        QTRY_VERIFY(!oldTokened->isLoading());
        QCOMPARE(oldTokened->rowCount(), 3);
        QStringList names;
        for (int row = 0; row < 3; ++row)
            names << oldTokened->rows()->get(row).value("patientName").toString();
        QCOMPARE(names, QStringList({"Paramjit Singh", "Kamlesh Rani", "Joginder Singh"})); // newest first
        QTRY_VERIFY(m_app->item("patientRow0") && m_app->item("patientRow0")->isVisible());
        QCOMPARE(oldTokened->rowTexts(0).value("markedCategory").toBool(), true); // "Far (Above 50 Km)"
    }

    void noListShowsTheProfileCard()
    {
        // With both set to 0 there is no list to show, and the same button brings up the profile
        // card in place of the side panel.
        updateReception({{"activityControls", QJsonObject{{"notify1", 0}, {"notify2", 0}}}});
        signIn("reception");
        QVERIFY(m_app->click("notifyButton"));
        QTRY_VERIFY(m_app->item("profileCard")->isVisible());
        QVERIFY(!m_app->item("sidePanel")->isVisible());
        QCOMPARE(text("profileName"), "Simran Kaur (Reception)");
        QCOMPARE(text("profileContact"), "reception");
        QCOMPARE(text("profileAccessName"), "Reception");
        // The two literals are joined at compile time, so CURAVEL_VERSION has to be defined as a
        // quoted string.
        QCOMPARE(text("clientVersion"), "v" CURAVEL_VERSION);
    }

    void reloadAskedFirstThenStartsOver()
    {
        // Relies on the receptionist signed in by the previous test, whose level still has the
        // feedback page at this point.
        QVERIFY(m_app->click("columnRow_feedback"));
        QCOMPARE(dashboard().menu()->currentScreenKey(), "feedback");
        QVERIFY(m_app->click("columnReloadButton"));
        NoticeCenter &notices = NoticeCenter::instance();
        QTRY_COMPARE(notices.dialogKind(), NoticeCenter::AlertDialog);
        QCOMPARE(notices.dialogTitle(), "Are you sure?");
        QCOMPARE(notices.dialogConfirmLabel(), "Reload Application");
        QVERIFY(m_app->click("alertCancel"));
        QTRY_COMPARE(notices.dialogKind(), NoticeCenter::NoDialog);
        QCOMPARE(AppNavigator::instance().currentRoute(), "/dashboard");
        QObject *dialog = m_app->window()->findChild<QObject *>("alertConfirmDialog");
        // The notice is gone before its dialog has finished closing, and a dialog still on screen
        // would be in the way of the next click on the reload button.
        QTRY_VERIFY(!dialog->property("visible").toBool());

        // Meanwhile an administrator takes the feedback page from the level: the reload shows it.
        updateReception({{"pageControls", QJsonObject{{"feedback", false}}}});
        QVERIFY(m_app->click("columnReloadButton"));
        QTRY_COMPARE(notices.dialogKind(), NoticeCenter::AlertDialog);
        QVERIFY(m_app->click("alertConfirm"));
        // Compared without waiting: the route and the menu selection must already be reset when
        // the click returns, before the splash page goes on to the dashboard.
        QCOMPARE(AppNavigator::instance().currentRoute(), "/splash");
        QCOMPARE(dashboard().menu()->currentScreenKey(), "home");
        QCOMPARE(dashboard().menu()->selectedSideKey(), QString());
        QCOMPARE(dashboard().menu()->mainTabIndex(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(AppNavigator::instance().currentRoute(), "/dashboard", 15000);
        QTRY_COMPARE(m_app->currentView(), "dashboardView");
        // Nobody signs in again here; the restart itself has to load the changed level. The menu
        // data is checked first, then the rows built from it.
        QTRY_VERIFY(!keysOf(dashboard().menu()->sideMenu()).contains("feedback"));
        QTRY_VERIFY(m_app->item("dashboardScaffold")->isVisible());
        QTRY_VERIFY(!m_app->item("columnRow_feedback"));
        QVERIFY(m_app->item("columnRow_oldTokened"));
    }

    // A side list the server does not answer offers "Retry", not the empty page.
    void aSideListWithoutTheServerOffersRetry()
    {
        openBatchesAndOldTokened();
        QTRY_VERIFY(m_app->item("sideTabEmpty0")->isVisible());

        // Listening briefly lets the system pick a free port. Once closed, nothing answers there
        // and a connection is refused at once instead of running into a timeout.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QUrl unanswered("http://127.0.0.1:" + QString::number(closed.serverPort()));
        closed.close();
        useServer(unanswered);
        // The first tab is already showing, so clicking it again makes its list load anew, this
        // time from the address nobody answers.
        QVERIFY(m_app->click("sideTab0"));
        QTRY_VERIFY(m_app->item("sideTabNoNetwork0")->isVisible());
        QVERIFY(!m_app->item("sideTabEmpty0")->isVisible() && !m_app->item("sideTabSkeleton0")->isVisible());
        QCOMPARE(findItem(m_app->item("sideTabNoNetwork0"), "emptyTitle")->property("text"), "Network Error");

        // Needed for the retry to succeed, and for the tests after this one, which use the same
        // provider.
        useServer(m_server->url());
        // Searched for inside this tab's error page, so that a button of the same name elsewhere
        // is not picked up.
        QQuickItem *retry = findItem(m_app->item("sideTabNoNetwork0"), "retryButton");
        QVERIFY(retry && retry->isVisible());
        QCOMPARE(retry->property("text").toString(), "Retry");
        // The click position is given in window coordinates, so the centre of the button is mapped
        // to the scene first.
        QTest::mouseClick(m_app->window(), Qt::LeftButton, {},
                          retry->mapToScene(QPointF(retry->width() / 2, retry->height() / 2)).toPoint());
        QTRY_VERIFY(m_app->item("sideTabEmpty0")->isVisible());
        QVERIFY(!m_app->item("sideTabNoNetwork0")->isVisible());
    }

    // Pictures of the dashboard to look at; written only when CURAVEL_SCREENSHOT_DIR is set.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("CURAVEL_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("CURAVEL_SCREENSHOT_DIR is not set");
        QDir().mkpath(folder);
        updateReception({{"activityControls", QJsonObject{{"notify1", 8}, {"notify2", 1}}}});
        signIn("reception");
        const auto grab = [&](const QString &name) {
            QTest::qWait(400); // drawers slide in
            QVERIFY(m_app->window()->grabWindow().save(folder + "/" + name + ".png"));
        };
        // The mode is switched only if it differs from the wanted one. Starting in light, it
        // changes to dark for the first round and back for the second.
        for (bool dark : {true, false}) {
            if (MaterialTheme::instance().isDark() != dark)
                ThemeService::changeThemeMode();
            const QString theme = dark ? "dark" : "light";
            // Two themes, two widths and four pictures each make 16 files, with names such as
            // "dark-1280-body.png".
            for (int width : {1280, 700}) {
                resize(width);
                const QString prefix = theme + "-" + QString::number(width);
                dashboard().menu()->sideMenuSelected("SearchAll");
                grab(prefix + "-body");
                dashboard().menu()->openMainLeftDrawer();
                grab(prefix + "-side-menu");
                closeDrawers();
                dashboard().openMainEndDrawer("setting");
                grab(prefix + "-profile");
                closeDrawers();
                dashboard().openMainEndDrawer("notify");
                // Waits for the first list, so that the picture shows its result and not the
                // loading state.
                QTRY_VERIFY(!dashboard().sidePanel()->sideBarTab1()->isLoading());
                grab(prefix + "-notify");
                closeDrawers();
            }
        }
    }
};

// The classes with Q_OBJECT are defined in this source file, so their generated moc code has to be
// included after them.
QTEST_MAIN(TestDashboard)
#include "tst_dashboard.moc"
