/*
 * Drives the administration screens of a real client against one camp server that is started once
 * for the whole class. Each test opens a fresh client through open(), works through the screen's
 * controller or by clicking named items, and then checks the outcome on the screen, in the
 * server's stored records, or both. The data on the server outlives each client, so what one test
 * changes is still there for the tests after it. The helpers wait for the lists to settle, because
 * listedId() reads only the rows loaded at that moment.
 */
#include "forms/entry/form_session.h"
#include "forms/fields/form_model.h"
#include "navigation/app_navigator.h"
#include "notices/notice_center.h"
#include "records/access_kind.h"
#include "records/side_records.h"
#include "records/staff_records.h"
#include "screens/adminNotes/admin_notes_controller.h"
#include "screens/dashboard/connected_screen.h"
#include "screens/feedbacks/feedbacks_controller.h"
#include "screens/loginControls/login_controls_controller.h"
#include "screens/searchOldToken/search_old_token_controller.h"
#include "session/session.h"
#include "support/app_driver.h"
#include "support/camp_server.h"
#include "support/open_screen.h"
#include "support/screenshots.h"
#include "support/signed_in.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// A statically linked QML plugin is registered only when something refers to it, which this macro
// does.
Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

constexpr int serverMs = 30000;

LoginControlsController *loginControls() { return openScreen<LoginControlsController>("LoginControlsController"); }

// The id of the listed row of `tab` whose `key` is `value`; empty when none is listed.
QString listedId(const ListTab &tab, const QString &key, const QString &value)
{
    for (int row = 0; row < tab.rows()->count(); ++row) {
        const QVariantMap record = tab.rows()->get(row);
        if (record.value(key).toString() == value)
            return record.value("id").toString();
    }
    return {};
}

} // namespace

// Staff logins and access levels, administrators' notes and patient feedback, against the real camp
// server and its demo camp.
class TestAdmin : public QObject
{
    Q_OBJECT

    std::unique_ptr<CampServer> m_server;
    std::unique_ptr<AppDriver> m_app;

    // Replaces the running client with a new one, signed in as `user`, and waits until `view` is
    // the one shown. Calling it again within a test is how the test changes user or starts over,
    // as the server keeps its state.
    void open(const QString &user, const QString &route, const QString &view)
    {
        // The old client has to be gone before the next one is built; assigning alone would
        // construct the new driver while the old one still lived.
        m_app.reset();
        m_app = std::make_unique<AppDriver>();
        QVERIFY(openSignedIn(*m_app, *m_server, user, route));
        QTRY_COMPARE(m_app->currentView(), view);
    }

    // The login controls with both lists loaded.
    void openLoginControls()
    {
        open(m_server->demoUser(), "/login-controls", "loginControlsView");
        // Rows are asked for as well as idleness, since a tab that has not begun to load is also
        // idle and empty.
        QTRY_VERIFY_WITH_TIMEOUT(
            loginControls()->tab(1)->rows()->count() > 0 && !loginControls()->tab(1)->isLoading() &&
                loginControls()->tab1()->rows()->count() > 0 && !loginControls()->tab1()->isLoading(),
            serverMs);
    }

    // Saves the open form; it closes once the server took it.
    void save()
    {
        FormSession *session = loginControls()->formSession();
        QVERIFY(session && session->form()->validate());
        // With the earlier toasts closed, a toast seen after the save belongs to the save.
        QVERIFY(m_app->closeToasts());
        session->save();
        // Either outcome ends the wait: the form closing or a toast appearing. A refusal therefore
        // shows up at once, with its text in the next check, instead of after the full 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(m_app->currentView() == "loginControlsView" || !lastToast().isEmpty(), serverMs);
        QVERIFY2(m_app->currentView() == "loginControlsView", qPrintable(lastToast()));
        // The lists are left idle again, so a listedId() right after save() does not read them in
        // the middle of a reload.
        QTRY_VERIFY_WITH_TIMEOUT(!loginControls()->tab1()->isLoading() && !loginControls()->tab(1)->isLoading(),
                                 serverMs);
    }

    // Edits one field of the open form by its key. Values are passed as text whatever the field
    // holds, such as "true" for a switch or "8" for a number. A key the form lacks fails the test
    // with that key as the message.
    void setField(const char *name, const QString &value)
    {
        FormField *field = loginControls()->form()->field(name);
        QVERIFY2(field, name);
        field->edit(value);
    }

    // Takes the pictures without toasts lying over the screen. The window is 700 wide afterwards,
    // so the rest of a test that uses the same client runs at that width.
    void shoot(const QString &name)
    {
        QVERIFY(m_app->closeToasts());
        QVERIFY(saveScreenshots(m_app->window(), name));
    }

private slots:
    void initTestCase()
    {
        // Set before any client starts, so that what is written to the standard locations goes to
        // the test folders and not to the user's own.
        QStandardPaths::setTestModeEnabled(true);
        START_CAMP_SERVER_FOR_CLIENT(m_server);
    }

    // Ends the last client while the server it talks to is still running.
    void cleanupTestCase() { m_app.reset(); }

    // A new reception level with two screens, an account on it, and that account signed in: it sees
    // only those screens, and the server refuses it what the menus hide.
    void aLevelWithLimitedPagesLimitsItsAccountOnClientAndServer()
    {
        openLoginControls();
        // The selected tab decides which form "NEW" opens: tab 1 holds the access levels and tab 0
        // the staff accounts.
        loginControls()->selectTab(1, false);
        loginControls()->prepareInputForm("NEW");
        setField("accessName", "front desk");
        save();
        // The name was typed as "front desk" but is listed with capitals, so the lookup has to use
        // the stored spelling.
        const QString levelId = listedId(*loginControls()->tab(1), "accessName", "Front Desk");
        QVERIFY(!levelId.isEmpty());

        // The page form starts from what is stored (a new level opens only "home") and writes every key.
        loginControls()->initControlsForm(levelId, "PAGE_EDIT_CONTROLS");
        QCOMPARE(loginControls()->form()->fields().size(), 24);
        QCOMPARE(loginControls()->form()->field("home")->value(), "true");
        setField("registerEnquiry", "true");
        shoot("login_controls_page_access");
        save();
        const QJsonObject pages = m_server->stored("AccessLevel", {{"_id", levelId}}).value("pageControls").toObject();
        QCOMPARE(pages.size(), 24);
        // Of the 24 keys exactly two may be true: "home", which the level started with, and
        // "registerEnquiry", switched on above. The other 22 must be stored as false.
        for (const QString &key : pages.keys())
            QCOMPARE(pages.value(key).toBool(), key == "home" || key == "registerEnquiry");

        loginControls()->initControlsForm(levelId, "EDIT_CONTROLS");
        setField("search_feedback", "true");
        setField("notify1", "8");
        shoot("login_controls_activity_access");
        save();
        const QJsonObject actions =
            m_server->stored("AccessLevel", {{"_id", levelId}}).value("activityControls").toObject();
        QCOMPARE(actions.size(), 11);
        // toInt() gives 0 for a JSON string, so this also shows that the text "8" was stored as a
        // number.
        QCOMPARE(actions.value("notify1").toInt(), 8);
        QCOMPARE(actions.value("search_feedback").toBool(), true);
        QCOMPARE(actions.value("add_data").toBool(), false);

        loginControls()->selectTab(0, false);
        loginControls()->prepareInputForm("NEW");
        // A new account has no logins to end, so its form does not offer the field.
        QVERIFY(!loginControls()->form()->field("removeLogin"));
        setField("accessLevel", levelId);
        setField("staffName", "desk one");
        setField("staffContact", "desk1");
        setField("staffPassword", CampServer::demoPassword);
        shoot("login_controls_staff_form");
        save();
        // Filtering by the level's id leaves only the account just made; an empty id lifts the
        // filter again.
        loginControls()->filterHelper(levelId);
        QCOMPARE(loginControls()->tab1()->title(), "Staff Info @ Front Desk");
        QTRY_VERIFY_WITH_TIMEOUT(!loginControls()->tab1()->isLoading(), serverMs);
        QCOMPARE(loginControls()->tab1()->rows()->count(), 1);
        loginControls()->filterHelper("");
        QCOMPARE(loginControls()->tab1()->title(), "Staff Info @ All");

        const QString token = m_server->login("desk1");
        QVERIFY(!token.isEmpty());
        // Sent straight to the server with the new account's token, so the refusal cannot come
        // from a menu the client hides.
        const CampServer::Answer refused =
            m_server->call("POST", "common/getAll", {{"useModel", "AccessLevel"}, {"useWhere", QJsonObject{}}}, token);
        QVERIFY2(refused.status == 406, qPrintable(QString::number(refused.status)));
        QCOMPARE(refused.body.value("message").toString(), "NotAcceptableError: Limited Access!");

        open("desk1", "/dashboard", "dashboardView");
        // The menus are worked out from the page access that the session loaded for this account,
        // which ties the stored level to what the client shows.
        const DashboardMenus menus =
            filterMenus(screenRegistry(), Session::instance().staff()->accessLevel.pageControls);
        QStringList allowed;
        for (const ConnectedScreen &screen : menus.top + menus.side)
            if (screen.isAllowed)
                allowed << screen.screenKey;
        QCOMPARE(allowed, QStringList({"home", "registerEnquiry"}));
    }

    // "Remove All Logins" is offered for another account only, and ends that account's logins at once;
    // an edit without "Change Password" keeps the password.
    void removeAllLoginsForcesTheOtherAccountOut()
    {
        // Taken before the removal, as this is the login that has to stop working.
        const QString pharmacyToken = m_server->login("pharmacy");
        QVERIFY(!pharmacyToken.isEmpty());
        openLoginControls();
        loginControls()->myFormTab1("EDIT", listedId(*loginControls()->tab1(), "staffContact", m_server->demoUser()));
        QVERIFY(!loginControls()->form()->field("removeLogin"));
        QVERIFY(!loginControls()->formSession()->showDelete()); // an Administrator is never deleted here
        // Leaves the form without saving, so the administrator's account is unchanged.
        AppNavigator::instance().back();
        QTRY_COMPARE(m_app->currentView(), "loginControlsView");

        loginControls()->myFormTab1("EDIT", listedId(*loginControls()->tab1(), "staffContact", "pharmacy"));
        // The password field is shown only while "enablePassword" is true. It is switched on and
        // off again here, so the form is saved with the password change off.
        QVERIFY(!loginControls()->form()->field("staffPassword")->shown());
        setField("enablePassword", "true");
        QVERIFY(loginControls()->form()->field("staffPassword")->shown());
        setField("enablePassword", "false");
        setField("removeLogin", "true");
        save();

        const QJsonObject ownRecord{{"useModel", "AdminStaff"},
                                    {"useWhere", QJsonObject{{"staffContact", "pharmacy"}}}};
        // The old token gets 401, while a new login with the same password succeeds on the next
        // line: the logins ended, but the account and its password stayed.
        QCOMPARE(m_server->call("POST", "common/getOne", ownRecord, pharmacyToken).status, 401);
        QVERIFY(!m_server->login("pharmacy").isEmpty());
    }

    // Moving one's own Administrator account to another level asks first; the camp's last
    // administrator is then kept by the server, whose message the desk shows with the form still open.
    void loweringOwnAdministratorLevelAsksAndTheLastAdministratorStays()
    {
        openLoginControls();
        const QString ownId = listedId(*loginControls()->tab1(), "staffContact", m_server->demoUser());
        loginControls()->myFormTab1("EDIT", ownId);
        // The form belongs to the signed-in user's own account, and this moves it from
        // Administrator to Reception, which is what makes the save ask.
        setField("accessLevel", listedId(*loginControls()->tab(1), "accessName", "Reception"));
        QVERIFY(m_app->closeToasts());

        QVERIFY(m_app->click("saveFormButton"));
        QTRY_COMPARE(NoticeCenter::instance().dialogKind(), NoticeCenter::AlertDialog);
        QVERIFY(m_app->click("alertCancel"));
        QTRY_COMPARE(NoticeCenter::instance().dialogKind(), NoticeCenter::NoDialog);
        QCOMPARE(m_app->currentView(), "commonAreaView");
        QObject *dialog = m_app->window()->findChild<QObject *>("alertConfirmDialog");
        // The notice centre can report no dialog while the old one is still closing on screen. The
        // second click on save waits until it has gone.
        QTRY_VERIFY(!dialog->property("visible").toBool());

        QVERIFY(m_app->click("saveFormButton"));
        QTRY_COMPARE(NoticeCenter::instance().dialogKind(), NoticeCenter::AlertDialog);
        QVERIFY(m_app->click("alertConfirm"));
        QTRY_COMPARE_WITH_TIMEOUT(lastToast(), "A Camp Needs At Least One Administrator", serverMs);
        QCOMPARE(m_app->currentView(), "commonAreaView");
        // Read back from the server, since the open form still shows the level that was refused.
        const QJsonObject level = m_server->stored("AdminStaff", {{"_id", ownId}}).value("accessLevel").toObject();
        QCOMPARE(level.value("status").toInt(), int(AccessKind::Administrator));
    }

    // A second account named as the administrator's is refused, and the message names the name.
    void aTakenUserNameIsRefusedByName()
    {
        openLoginControls();
        loginControls()->prepareInputForm("NEW");
        setField("accessLevel", listedId(*loginControls()->tab(1), "accessName", "Reception"));
        setField("staffName", "second admin");
        // The same name in capitals must also count as taken, and the message repeats it as it was
        // typed.
        setField("staffContact", m_server->demoUser().toUpper());
        setField("staffPassword", CampServer::demoPassword);
        QVERIFY(m_app->closeToasts());
        QVERIFY(m_app->click("saveFormButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!lastToast().isEmpty(), serverMs);
        QVERIFY2(lastToast().startsWith("The user name \"" + m_server->demoUser().toUpper() + "\" is already taken"),
                 qPrintable(lastToast()));
        QCOMPARE(m_app->currentView(), "commonAreaView");
    }

    // Scores are drawn on red (1 to 3 and anything else), blue (4 to 7), yellow (8), green (9, 10).
    void scoreColours_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("fromHue");
        QTest::addColumn<int>("toHue");
        const struct
        {
            // The rows cover the edges of each band, plus 0 and 11, which lie just outside the
            // scale of 1 to 10 and fall back to red.
            const char *name;
            int score, fromHue, toHue;
        } rows[] = {{"1 red", 1, 0, 15},        {"3 red", 3, 0, 15},     {"4 blue", 4, 195, 225},
                    {"7 blue", 7, 195, 225},    {"8 yellow", 8, 40, 60}, {"9 green", 9, 100, 140},
                    {"10 green", 10, 100, 140}, {"0 red", 0, 0, 15},     {"11 red", 11, 0, 15}};
        for (const auto &row : rows)
            QTest::newRow(row.name) << row.score << row.fromHue << row.toHue;
    }

    void scoreColours()
    {
        QFETCH(int, score);
        QFETCH(int, fromHue);
        QFETCH(int, toHue);
        // Hue ranges allow a shade to change without breaking the test. hue() is -1 for a grey,
        // which fails every row, and a red on the far side of the circle, such as 350, would fail
        // the range 0 to 15.
        const int hue = FeedbacksController::scoreColour(score).hue();
        QVERIFY2(hue >= fromHue && hue <= toHue, qPrintable(QString::number(hue)));
    }

    // The old-patient menu records a patient's score; the feedback list shows it by type.
    void aPatientScoreIsGivenOnTheSearchAndListedByType()
    {
        open("reception", "/search-old-token", "searchOldTokenView");
        auto *search = openScreen<SearchOldTokenController>("SearchOldTokenController");
        search->editSearch(0, "C6-");
        search->submitSearch(0);
        QTRY_VERIFY_WITH_TIMEOUT(!search->tab1()->isLoading() && search->tab1()->rows()->count() > 0, serverMs);
        // Any patient found will do; the first row's id is kept to find the score again, both on
        // the server and in the feedback list.
        const QString patientId = search->tab1()->rows()->get(0).value("id").toString();

        PatientFeedback *feedback = search->feedback();
        feedback->openFeedback(patientId);
        QTRY_VERIFY_WITH_TIMEOUT(feedback->isOpen(), serverMs);
        QVERIFY(!feedback->currentScore().isEmpty());
        // The controller reports open before the popup has finished appearing, and the picture
        // needs it fully shown.
        QTRY_VERIFY(m_app->object("feedbackDialog")->property("opened").toBool());
        QVERIFY(saveScreenshots(m_app->window(), "feedback_dialog")); // the dialog holds the toasts back
        feedback->save();                                             // nothing chosen yet: nothing is sent
        QVERIFY(feedback->isOpen() && !feedback->isBusy());
        feedback->choose("3");
        feedback->save();
        QTRY_VERIFY2_WITH_TIMEOUT(!feedback->isOpen(), qPrintable(lastToast()), serverMs);
        const QJsonObject stored = m_server->stored("Feedback", {{"patient", patientId}, {"feedback", 3}});
        QCOMPARE(stored.value("feedbackType").toString(), "PAT");

        open("reception", "/feedbacks", "feedbacksView");
        auto *feedbacks = openScreen<FeedbacksController>("FeedbacksController");
        // The list starts on the type "DOC". The score just given is of type "PAT", so this list
        // stays empty until the filter changes.
        QTRY_COMPARE(feedbacks->tab1()->title(), "Feedback @ DOC");
        QTRY_VERIFY_WITH_TIMEOUT(!feedbacks->tab1()->isLoading(), serverMs);
        QCOMPARE(feedbacks->tab1()->rows()->count(), 0);
        feedbacks->filterHelper("PAT");
        QTRY_VERIFY_WITH_TIMEOUT(!feedbacks->tab1()->isLoading() && feedbacks->tab1()->rows()->count() > 0, serverMs);
        // The list has its newest record first, so the score given above is expected in the first
        // row.
        const FeedbackInfo newest = feedbacks->tab1()->rows()->records<FeedbackInfo>().first();
        QCOMPARE(newest.patient.id, patientId);
        QCOMPARE(newest.feedback, 3);
        QTRY_VERIFY(m_app->item("feedbackScore"));
        // Compares the colour drawn on screen with the controller's, so the delegate is checked as
        // well as the function that scoreColours() tests.
        QCOMPARE(m_app->item("feedbackScore")->property("color").value<QColor>(), FeedbacksController::scoreColour(3));
        shoot("feedbacks");
    }

    // A note is deleted after its confirmation and leaves the list.
    void anAdminNoteIsDeletedAfterConfirmation()
    {
        open(m_server->demoUser(), "/admin-notes", "adminNotesView");
        auto *notes = openScreen<AdminNotesController>("AdminNotesController");
        QTRY_VERIFY_WITH_TIMEOUT(!notes->tab1()->isLoading() && notes->tab1()->rows()->count() == 1, serverMs);
        QTRY_VERIFY(m_app->item("noteText"));
        shoot("admin_notes");
        const QString noteId = notes->tab1()->rows()->get(0).value("id").toString();
        QVERIFY(m_app->click("deleteNote"));
        // This question comes as a card dialog with its own button, "cardConfirm", unlike the
        // alert dialog that the login controls use.
        QTRY_COMPARE(NoticeCenter::instance().dialogKind(), NoticeCenter::CardDialog);
        QVERIFY(m_app->click("cardConfirm"));
        QTRY_VERIFY_WITH_TIMEOUT(!notes->tab1()->isLoading() && notes->tab1()->rows()->count() == 0, serverMs);
        QCOMPARE(m_server->stored("AdminNote", {{"_id", noteId}}).value("status").toInt(), 0);
    }

    // Only takes pictures of the two tabs; openLoginControls() has already waited for both lists,
    // so the second tab needs no wait of its own.
    void loginControlsScreens()
    {
        openLoginControls();
        shoot("login_controls_staff");
        loginControls()->selectTab(1, false);
        shoot("login_controls_levels");
    }
};

// Supplies main() with an application object and runs the private slots in the order they are
// declared. The include after it is needed because a class with Q_OBJECT is defined in this source
// file.
QTEST_MAIN(TestAdmin)
#include "tst_admin.moc"
