/*
 * Walks the client's admin screens and pairs each user action with the requests it should send.
 * The table in steps() holds a title, an action and the expected requests, while the helpers above
 * it build the expected bodies. Actions store ids under a name in walk.values or through
 * walk.remember(), and the bodies refer to them as @name@. The steps build on one another:
 * filters, the current tab and created records carry over from one step to the next, so moving or
 * dropping a step changes what later ones must expect.
 */
#include "forms/fields/form_model.h"
#include "navigation/app_navigator.h"
#include "patients/patient_feedback.h"
#include "screens/adminNotes/admin_notes_controller.h"
#include "screens/feedbacks/feedbacks_controller.h"
#include "screens/loginControls/login_controls_controller.h"
#include "storage/common_utils.h"
#include "support/request_walk.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// A statically linked QML module is registered through its plugin, and this macro makes the linker
// keep that plugin in the test binary.
Q_IMPORT_QML_PLUGIN(CuravelPlugin)

using namespace requestwalk;

// The administration: staff logins and access levels, feedback, admin notes, and the camp sign-up.
class TestRequestDocumentsAdmin : public RequestWalk
{
    Q_OBJECT

    QString startUser() const override { return server->demoUser(); }
    const QList<Step> &steps() const override;
};

namespace {

// These lookups run afresh on each call. The first wait after opening a screen also tests the
// pointer, because the controller may not exist yet.
LoginControlsController *controls() { return Walk::screen<LoginControlsController>("LoginControlsController"); }
FeedbacksController *feedbacks() { return Walk::screen<FeedbacksController>("FeedbacksController"); }
AdminNotesController *notes() { return Walk::screen<AdminNotesController>("AdminNotesController"); }

QByteArray staffPage(const QList<QByteArray> &filters = {})
{
    // The caller's filters go ahead of `active`, so {byLevel, search} becomes byLevel, search,
    // active in the query.
    return page("AdminStaff", "\"staffName\"", "Staff Info", filters + QList<QByteArray>{active}, 1000);
}

QByteArray levelPage(const QList<QByteArray> &search = {}, int pageNumber = 1)
{
    // Levels are matched by a status other than 0 instead of the `active` filter that the other
    // lists here use.
    return page("AccessLevel", "\"accessName\"", "Access Level", search + QList<QByteArray>{R"({"status":{"$ne":0}})"},
                1000, pageNumber);
}

// The "loginControls: open" step must have stored receptionLevelId before a request with this
// filter can be compared.
const QByteArray byLevel = R"({"accessLevel":"@receptionLevelId@"})";

QByteArray feedbackPage(const QByteArray &type, const QList<QByteArray> &search = {}, int pageNumber = 1)
{
    // The type is spliced between two raw strings, so "DOC" gives {"feedbackType":"DOC"}. It
    // stands first, then the search, then `active`. The sort is MongoDB's natural order reversed,
    // and a page holds 200 rows.
    return page("Feedback", R"({"$natural":-1})", "Feedback Info",
                QList<QByteArray>{R"({"feedbackType":")" + type + R"("})"} + search + QList<QByteArray>{active}, 200,
                pageNumber);
}

QByteArray notePage(const QList<QByteArray> &search = {}, int pageNumber = 1)
{
    // The limit of 100 notes decides how many patients with notes the "adminNotes: open" step has
    // to seed.
    return page("AdminNote", R"({"$natural":-1})", "Admin Note", search + QList<QByteArray>{active}, 100, pageNumber);
}

// An access level's controls, saved past the level middleware.
QByteArray controlsSaved(const QByteArray &key, const QByteArray &values)
{
    // The update carries the keys of the level list query beside its own. `values` must be a
    // complete JSON object, as it becomes the value of `key` inside useData.
    return withKeys(levelPage(),
                    "\"useData\":{\"" + key + "\":" + values +
                        "},\"useUpdateWhere\":\"@levelId@\",\"skipMiddleWare\":true");
}

QByteArray staffSaved(const QByteArray &values)
{
    // Shared by adding and editing a login. The edit wraps this result in withKeys() once more to
    // add its useUpdateWhere.
    return withKeys(staffPage(), "\"useData\":" + values + ",\"useForPassword\":\"staffPassword\"");
}

// Opens `form` of the login controls on the new level and ticks `key`.
void tickAndSave(Walk &walk, const char *kind, const QList<QPair<QString, QString>> &values)
{
    // A failed QTest check returns from this helper alone, not from the calling step. Both callers
    // therefore have it as their last call.
    QTRY_VERIFY(!controls()->tab(1)->isLoading());
    // `kind` picks the form: PAGE_EDIT_CONTROLS leads to pageControls in the saved body,
    // EDIT_CONTROLS to activityControls.
    controls()->initControlsForm(walk.idOf("levelId"), kind);
    QTRY_COMPARE(walk.app->currentView(), "commonAreaView");
    // Values are passed as text, yet the expected bodies hold typed JSON: "true" is saved as true
    // and "1" as 1.
    for (const auto &[key, value] : values)
        controls()->form()->field(key)->edit(value);
    // Nothing is left to type, because the fields were set through the form model.
    walk.save({});
}

} // namespace

const QList<Step> &TestRequestDocumentsAdmin::steps() const
{
    // Built once, on the first call, and returned by reference, so it has to be static. The
    // expected bodies are put together at that moment, before any action has run, which is why
    // they hold @name@ marks and not real ids.
    static const QList<Step> table{
        // Login controls: the levels load first, then every staff login.
        {"loginControls: open",
         [](Walk &walk) {
             // Stored before the screen opens, for the filter steps that follow: filterHelper()
             // takes the id itself and byLevel refers to it by name.
             walk.values.insert(
                 "receptionLevelId",
                 walk.server->stored("AccessLevel", {{"accessName", "Reception"}}).value("_id").toString().toUtf8());
             // More access levels than one page holds, named to come after the demo camp's.
             walk.seed("common/insertOne", 1000, [](int n) {
                 // The number is padded to four digits, so 7 becomes "Zz Seed 0007" and sorting by
                 // name keeps the numeric order. The 1000 seeds match the limit in levelPage(), so
                 // a change to one calls for a change to the other.
                 return QJsonObject{
                     {"useModel", "AccessLevel"},
                     {"useMessage", "Access Level"},
                     {"useData", QJsonObject{{"accessName", QString("Zz Seed %1").arg(n, 4, 10, QChar('0'))}}}};
             });
             // A check that fails inside a helper ends just that helper, so the step has to ask
             // for the failure itself before it goes on.
             QVERIFY(!QTest::currentTestFailed());
             walk.dashboard().menu()->sideMenuSelected("loginControls");
         },
         {{"POST", "common/getAll", levelPage()}, {"POST", "common/getAll", staffPage()}}},
        {"loginControls: filter",
         [](Walk &walk) {
             // Opening the screen loads two lists, and both must have arrived before the filter
             // sends its own request.
             QTRY_VERIFY(controls() && !controls()->tab1()->isLoading() && !controls()->tab(1)->isLoading());
             controls()->filterHelper(walk.idOf("receptionLevelId"));
         },
         {{"POST", "common/getAll", staffPage({byLevel})}}},
        {"loginControls: search",
         [](Walk &walk) {
             QTRY_VERIFY(!controls()->tab1()->isLoading());
             // The level filter stays on during the search, so the expected query holds both
             // conditions.
             walk.search(0, "Simran");
         },
         {{"POST", "common/getAll", staffPage({byLevel, anyOf({"staffName", "staffContact"}, "Simran")})}}},
        {"loginControls: clear the search",
         [](Walk &) { controls()->editSearch(0, {}); },
         {{"POST", "common/getAll", staffPage({byLevel})}}},
        {"loginControls: filter all",
         [](Walk &) {
             QTRY_VERIFY(!controls()->tab1()->isLoading());
             // An empty id removes the filter, and the expected query is the plain staff list
             // again.
             controls()->filterHelper({});
         },
         {{"POST", "common/getAll", staffPage()}}},
        {"loginControls: access levels",
         [](Walk &) {
             QTRY_VERIFY(!controls()->tab1()->isLoading());
             // With true as second argument the switch is expected to load the levels again. Later
             // steps pass false and list no request for the switch itself.
             controls()->selectTab(1, true);
         },
         {{"POST", "common/getAll", levelPage()}}},
        {"loginControls: search the levels",
         [](Walk &walk) {
             QTRY_VERIFY(!controls()->tab(1)->isLoading());
             walk.search(1, "Rec");
         },
         {{"POST", "common/getAll", levelPage({regex("accessName", "Rec")})}}},
        {"loginControls: clear the levels' search",
         [](Walk &) { controls()->editSearch(1, {}); },
         {{"POST", "common/getAll", levelPage()}}},
        {"loginControls: add a level",
         [](Walk &walk) {
             walk.openForm(controls());
             // The typed "front desk" is expected to be saved as "Front Desk", and the next line
             // looks the level up by that capitalised name.
             walk.save({{"accessNameInput", "front desk"}});
             walk.remember("levelId", "AccessLevel", {{"accessName", "Front Desk"}});
         },
         {{"POST", "common/insertOne", inserted(levelPage(), R"({"accessName":"Front Desk"})")},
          {"POST", "common/getAll", levelPage()}}},
        {"loginControls: rename a level",
         [](Walk &walk) {
             // The text is added to what the field already holds: "Front Desk" plus " two" is
             // saved as "Front Desk Two".
             walk.edit(controls(), "levelId", {{"accessNameInput", " two"}});
         },
         {{"PUT", "common/updateOne", updated(levelPage(), R"({"accessName":"Front Desk Two"})", "levelId")},
          {"POST", "common/getAll", levelPage()}}},
        {"loginControls: page access",
         [](Walk &walk) {
             // One box is ticked, but the whole set of page controls is sent. "home" is expected
             // to be true without being ticked here.
             tickAndSave(walk, "PAGE_EDIT_CONTROLS", {{"registerEnquiry", "true"}});
         },
         {{"PUT", "common/updateOne",
           controlsSaved("pageControls",
                         R"({"home":true,"registerEnquiry":true,"outerReception":false,"caseAllocation":false,)"
                         R"("videography":false,"caseAllocated":false,"searchOldToken":false,"SearchAll":false,)"
                         R"("followUp":false,"repeatMedicine":false,"pharmacyWindow1":false,"pharmacyWindow2":false,)"
                         R"("pharmacyWindow3":false,"folderCases":false,"oldTokened":false,"feedback":false,)"
                         R"("allPrescribed":false,"liveWaiting":false,"resetNew":false,"master":false,)"
                         R"("doctor":false,"prescriber":false,"medicineDistance":false,"loginControls":false})")},
          {"POST", "common/getAll", levelPage()}}},
        {"loginControls: activity access",
         [](Walk &walk) {
             // The notify fields go out as the numbers 1 and 0, while the ticked search_feedback
             // goes out as true and the untouched boxes as false.
             tickAndSave(walk, "EDIT_CONTROLS", {{"search_feedback", "true"}, {"notify1", "1"}, {"notify2", "0"}});
         },
         {{"PUT", "common/updateOne",
           controlsSaved("activityControls",
                         R"({"add_data":false,"edit_data":false,"delete_data":false,"search_token":false,)"
                         R"("search_open_profile":false,"search_edit_profile":false,"search_feedback":true,)"
                         R"("allow_repeat_prescription":false,)"
                         R"("allow_new_timeline_prescription":false,"notify1":1,"notify2":0})")},
          {"POST", "common/getAll", levelPage()}}},
        {"loginControls: add a staff login",
         [](Walk &walk) {
             // The save in the previous step reloads the levels, and that list has to settle
             // before the tab changes.
             QTRY_VERIFY(!controls()->tab(1)->isLoading());
             controls()->selectTab(0, false);
             walk.openForm(controls());
             // The level is set through the form model by its id, while the text fields below are
             // typed into.
             controls()->form()->field("accessLevel")->edit(walk.idOf("levelId"));
             // The name is expected to be capitalised on saving, but the password must arrive
             // exactly as typed.
             walk.save(
                 {{"staffNameInput", "desk walker"}, {"staffContactInput", "77"}, {"staffPasswordInput", "secret"}});
             // The contact identifies the new login, since it is saved unchanged, unlike the typed
             // name.
             walk.remember("staffId", "AdminStaff", {{"staffContact", "77"}});
         },
         {{"POST", "common/insertOne",
           staffSaved(R"({"profileImage":"","accessLevel":"@levelId@","staffName":"Desk Walker","staffContact":"77",)"
                      R"("staffPassword":"secret"})")},
          {"POST", "common/getAll", staffPage()}}},
        {"loginControls: edit a staff login",
         [](Walk &walk) {
             // The expected update holds no staffPassword. It carries enablePassword and
             // removeLogin instead, both false.
             walk.edit(controls(), "staffId", {{"staffNameInput", " two"}});
         },
         {{"PUT", "common/updateOne",
           withKeys(staffSaved(R"({"profileImage":"","accessLevel":"@levelId@","staffName":"Desk Walker Two",)"
                               R"("staffContact":"77","enablePassword":false,"removeLogin":false})"),
                    R"("useUpdateWhere":"@staffId@")")},
          {"POST", "common/getAll", staffPage()}}},
        {"loginControls: delete a staff login",
         [](Walk &walk) { walk.remove(controls(), "staffId"); },
         {{"PUT", "common/updateOne", softDeleted(staffPage(), "staffId")}, {"POST", "common/getAll", staffPage()}}},
        {"loginControls: delete a level",
         [](Walk &walk) {
             // The level goes after the staff login that was created with it, and its tab is shown
             // first because the staff list was the current one.
             controls()->selectTab(1, false);
             walk.remove(controls(), "levelId");
         },
         {{"PUT", "common/updateOne", softDeleted(levelPage(), "levelId")}, {"POST", "common/getAll", levelPage()}}},
        {"loginControls: next page of the levels",
         [](Walk &) { nextPage(controls(), 1); },
         {{"POST", "common/getAll", levelPage({}, 2)}}},

        // Feedback: the doctors' scores first.
        {"feedbacks: open",
         [](Walk &walk) {
             // More patients' scores than one page holds, given at the old-patient desk.
             const QString patient = walk.server->stored("Patient", {{"patientType", "OLD"}}).value("_id").toString();
             // The count of 200 equals the limit in feedbackPage(), so both have to be changed
             // together.
             walk.seed("common/insertOne", 200, [&patient](int) {
                 return QJsonObject{
                     {"useModel", "Feedback"},
                     {"useMessage", "Feedback Info"},
                     {"useData",
                      QJsonObject{
                          {"campSeries", "C7"}, {"patient", patient}, {"feedback", "3"}, {"feedbackType", "PAT"}}}};
             });
             QVERIFY(!QTest::currentTestFailed());
             walk.dashboard().menu()->sideMenuSelected("feedback");
         },
         {{"POST", "common/getAll", feedbackPage("DOC")}}},
        {"feedbacks: filter",
         [](Walk &) {
             QTRY_VERIFY(feedbacks() && !feedbacks()->tab1()->isLoading());
             // The seeded scores are of type PAT. This filter stays on until the "next page" step,
             // which needs them to fill the first page.
             feedbacks()->filterHelper("PAT");
         },
         {{"POST", "common/getAll", feedbackPage("PAT")}}},
        {"feedbacks: search",
         [](Walk &walk) {
             QTRY_VERIFY(!feedbacks()->tab1()->isLoading());
             walk.search(0, "C6");
         },
         {{"POST", "common/getAll", feedbackPage("PAT", {regex("campSeries", "C6")})}}},
        {"feedbacks: clear the search",
         [](Walk &) { feedbacks()->editSearch(0, {}); },
         {{"POST", "common/getAll", feedbackPage("PAT")}}},
        {"feedbacks: next page",
         [](Walk &) { nextPage(feedbacks()); },
         {{"POST", "common/getAll", feedbackPage("PAT", {}, 2)}}},

        // Admin notes.
        {"adminNotes: open",
         [](Walk &walk) {
             // Remembered before the seeding, so the note that gets deleted is one that was there
             // already.
             walk.remember("noteId", "AdminNote", {{"status", 1}});
             // More notes than one page holds, left with old patients' tokens at the reception.
             const QString cabin = walk.staffId("01");
             const QString prescriber =
                 walk.server->stored("Prescriber", {{"cabinNumber", cabin}}).value("_id").toString();
             // With 105 new notes and a limit of 100, a second page still exists after the delete
             // step has removed one.
             walk.seedOldPatients(105, 3000, prescriber, cabin, "Seen at the camp before");
             QVERIFY(!QTest::currentTestFailed());
             AppNavigator::instance().toNamed("/admin-notes");
             QTRY_COMPARE(walk.app->currentView(), "adminNotesView");
         },
         {{"POST", "common/getAll", notePage()}}},
        {"adminNotes: search",
         [](Walk &walk) {
             QTRY_VERIFY(notes() && !notes()->tab1()->isLoading());
             walk.search(0, "son");
         },
         {{"POST", "common/getAll", notePage({regex("adminNote", "son")})}}},
        {"adminNotes: clear the search",
         [](Walk &) { notes()->editSearch(0, {}); },
         {{"POST", "common/getAll", notePage()}}},
        {"adminNotes: delete",
         [](Walk &walk) {
             QTRY_VERIFY(!notes()->tab1()->isLoading());
             // This asks for confirmation, and the dialog's cardConfirm button then carries the
             // delete out.
             notes()->askToDelete(walk.idOf("noteId"));
             walk.confirm("cardConfirm");
         },
         {{"PUT", "common/updateOne", softDeleted(notePage(), "noteId")}, {"POST", "common/getAll", notePage()}}},
        {"adminNotes: next page", [](Walk &) { nextPage(notes()); }, {{"POST", "common/getAll", notePage({}, 2)}}},

        // A new camp's sign-up, in its two steps.
        {"signUpInit: proceed",
         [](Walk &walk) {
             // The sign-up steps leave the admin screens behind, so they come after all steps that
             // use the dashboard.
             AppNavigator::instance().offAllNamed("/sign-up-init");
             QTRY_COMPARE(walk.app->currentView(), "signUpInitView");
             // Just the number is typed. The country code 91 in the expected body comes from the
             // form itself.
             QVERIFY(walk.app->type("regContactInput", "9123456780"));
             QVERIFY(walk.app->click("proceedButton"));
         },
         {{"POST", "entry/createOtp", R"({"countryCode":"91","regContact":"9123456780"})"}}},
        {"signUpForm: sign up",
         [](Walk &walk) {
             // The walk goes straight to the form without entering a code, so the id that the
             // request must carry is put into storage by hand, before the form opens.
             QVERIFY(CommonUtils::setMyStorage("otpId", "otp-7"));
             // These arguments are not typed anywhere on the form, yet both must come back in the
             // sign-up body.
             AppNavigator::instance().offAllNamed("/sign-up-form",
                                                  {{"countryCode", "91"}, {"regContact", "9123456780"}});
             QTRY_COMPARE(walk.app->currentView(), "signUpFormView");
             QVERIFY(walk.app->type("businessNameInput", "river camp"));
             QVERIFY(walk.app->type("businessEmailInput", "camp@example.org"));
             QVERIFY(walk.app->type("businessAddressInput", "mall road"));
             // Emits the box's signal as if entry 29 had been picked. The expected body has
             // "Punjab", so a change in the list of states changes this index.
             QMetaObject::invokeMethod(walk.app->item("businessStateInput"), "activated", Q_ARG(int, 29));
             QVERIFY(walk.app->click("signUpButton"));
         },
         {{"POST", "entry/signUp",
           R"({"otpId":"otp-7","businessName":"River Camp","businessEmail":"camp@example.org",)"
           R"("businessAddress":"Mall Road","businessState":"Punjab","businessCountry":"India","referralCode":"",)"
           R"("countryCode":"91","regContact":"9123456780"})"}}},
    };
    return table;
}

// The class is declared in a .cpp file with Q_OBJECT, so the moc output has to be included after
// it.
QTEST_MAIN(TestRequestDocumentsAdmin)
#include "tst_request_documents_admin.moc"
