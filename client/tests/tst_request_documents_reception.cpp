/*
 * Walks the old patients' search, the tokened and folder lists, the hall waiting screen and the
 * camp configuration, pairing every action with the requests it should send. The patient found by
 * the first search supplies the ids that the edit, token and feedback steps rely on; ids go into
 * `walk.values` and return in expected bodies as `@key@`. The helpers build those bodies, going
 * from a general page query to one per screen. Order matters: lists keep their filter between
 * steps, seeded patients serve two screens, and the resets come last because each of them ends the
 * session.
 */
#include "catalogues/catalogues.h"
#include "forms/fields/form_model.h"
#include "navigation/app_navigator.h"
#include "screens/folderCases/folder_cases_controller.h"
#include "screens/liveWaiting/live_waiting_controller.h"
#include "screens/oldTokened/old_tokened_controller.h"
#include "screens/searchOldToken/search_old_token_controller.h"
#include "support/request_walk.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(CuravelPlugin)

using namespace requestwalk;

// The old patients' desks, hall waiting and the camp configuration with its resets.
class TestRequestDocumentsReception : public RequestWalk
{
    Q_OBJECT

    QString startUser() const override { return server->demoUser(); }
    const QList<Step> &steps() const override;
};

namespace {

SearchOldTokenController *oldPatients() { return Walk::screen<SearchOldTokenController>("SearchOldTokenController"); }
OldTokenedController *tokened() { return Walk::screen<OldTokenedController>("OldTokenedController"); }
FolderCasesController *folder() { return Walk::screen<FolderCasesController>("FolderCasesController"); }

const QByteArray oldPatient = R"({"patientType":"OLD"})";

// Appends `active` after the caller's filters and asks for 1000 rows, the number that the 1001
// seeded patients exceed by one. `searchPage`, `tokenedPage` and `folderPage` all build on it, so
// a change here reaches three screens.
QByteArray oldPatientPage(const QList<QByteArray> &filters, int pageNumber = 1)
{
    return page("Patient", "\"tokenNo\"", "Patient Info", filters + QList<QByteArray>{active}, 1000, pageNumber);
}

QByteArray searchPage() { return oldPatientPage({anyOf(patientSearchFields, "Rajwinder"), oldPatient}); }

// `cabin` is the key of a remembered value: `cabin1` gives `{"tokenCabin":"@cabin1@"}`, which
// stands for the staff id stored under that key. The search filter sits between the cabin and the
// fixed filters, and drops out when the list is empty.
QByteArray tokenedPage(const QByteArray &cabin, const QList<QByteArray> &search = {})
{
    return oldPatientPage(QList<QByteArray>{R"({"tokenCabin":"@)" + cabin + R"(@"})"} + search +
                          QList<QByteArray>{oldPatient, R"({"patientLevel":"TOKEN"})"});
}

// The page number comes after the search, so a later page without a search needs an explicit empty
// list, as in `folderPage("secondPrescriber", {}, 2)`.
QByteArray folderPage(const QByteArray &prescriber, const QList<QByteArray> &search = {}, int pageNumber = 1)
{
    return oldPatientPage(QList<QByteArray>{R"({"prescribedBy":"@)" + prescriber + R"(@"})"} + search +
                              QList<QByteArray>{oldPatient},
                          pageNumber);
}

const Expected cabins{"POST", "common/getMultipleAll",
                      R"({"useData":[{"useModel":"AdminStaff","useWhere":{"status":1},"useSort":"staffName"}]})"};

// `limit` is a raw piece of JSON that brings its own leading comma, or is empty:
// `,"useLimit":1000` lands between the filter and `usePage`. The `30` is fixed, so the hall steps
// must run before the one that changes the hall limit.
QByteArray hallPage(const QByteArray &model, const QByteArray &where, const QByteArray &limit)
{
    return R"({"useModel":")" + model + R"(","useSort":"30","useMessage":"Waiting Info","useWhere":)" + where + limit +
        R"(,"usePage":1})";
}

// The session's loads after the camp configuration changed.
QList<Expected> sessionLoads()
{
    return {{"POST", "common/getOne", R"({"useModel":"AdminStaff","useWhere":{"_id":"@staffId@"}})"},
            {"POST", "common/getOne",
             R"({"useModel":"BusinessInfo","useWhere":{"status":1},"useMessage":"Business Info"})"},
            {"POST", "common/getSoftwareVersion", "{}"},
            catalogues,
            medicineCatalogue};
}

// `values` is the complete JSON object for `useData`, braces included. Saving the camp is followed
// by the session's loads and not by a list reload, so both camp forms share this list of six
// requests: the update and then five loads.
QList<Expected> campSaved(const QByteArray &message, const QByteArray &values)
{
    return QList<Expected>{{"PUT", "common/updateOne",
                            R"({"useModel":"BusinessInfo","useWhere":{"status":1},"useMessage":")" + message +
                                R"(","useData":)" + values + R"(,"useUpdateWhere":"@campId@"})"}} +
        sessionLoads();
}

void openCampConfiguration(Walk &walk, const QString &route = QStringLiteral("/reset-new"))
{
    AppNavigator::instance().toNamed(route);
    QTRY_COMPARE(walk.app->currentView(), route == u"/reset-new" ? "resetNewView" : "resetOldView");
}

// Opens `route` anew, presses `button` and confirms with `confirmButton` the reset it asks about.
void reset(Walk &walk, const char *button, const QString &route = QStringLiteral("/reset-new"),
           const QString &confirmButton = QStringLiteral("alertConfirm"))
{
    // A reset ends the session, so the next one can only start after a new sign-in; doing it here
    // lets the reset steps follow one another. Arrival at the splash view is the sign that the
    // session is over.
    walk.signInAs(walk.server->demoUser());
    openCampConfiguration(walk, route);
    QVERIFY(walk.app->click(button));
    walk.confirm(confirmButton);
    QTRY_COMPARE_WITH_TIMEOUT(walk.app->currentView(), "splashView", serverMs);
}

Expected resetData(const QByteArray &resetFor, const QByteArray &resetType)
{
    return {"POST", "custom/resetData", R"({"resetFor":")" + resetFor + R"(","resetType":")" + resetType + R"("})"};
}

} // namespace

const QList<Step> &TestRequestDocumentsReception::steps() const
{
    static const QList<Step> table{
        // Old patients: nothing is asked for until a search.
        {"searchOldToken: open",
         [](Walk &walk) {
             // Kept for the camp forms near the end, whose session loads ask for this staff member
             // by id.
             walk.values.insert("staffId", walk.staffId(walk.server->demoUser()));
             walk.dashboard().menu()->sideMenuSelected("searchOldToken");
             QTRY_VERIFY(oldPatients());
         },
         {}},
        {"searchOldToken: search",
         [](Walk &walk) {
             walk.search(0, "Rajwinder");
             // One row means the search has found the single patient that the next four steps use.
             // Their ids are then read from the server's record, and the two cabins from the staff
             // `01` and `02`.
             QTRY_VERIFY_WITH_TIMEOUT(!oldPatients()->tab1()->isLoading() && oldPatients()->tab1()->rowCount() == 1,
                                      serverMs);
             const QJsonObject patient = walk.server->stored("Patient", {{"patientName", "Rajwinder Kaur"}});
             walk.values.insert("oldId", patient.value("_id").toString().toUtf8());
             walk.values.insert("oldCategoryId", idIn(patient.value("distanceCategory")));
             walk.values.insert("oldPrescriberId", idIn(patient.value("prescribedBy")));
             walk.values.insert("cabin1", walk.staffId("01"));
             walk.values.insert("cabin2", walk.staffId("02"));
         },
         {{"POST", "common/getAll", searchPage()}}},
        {"searchOldToken: edit",
         [](Walk &walk) {
             oldPatients()->myFormTab1("EDIT", walk.idOf("oldId"));
             QTRY_COMPARE(walk.app->currentView(), "commonAreaView");
             // The prescriber is chosen a moment after the form opens.
             QTRY_VERIFY_WITH_TIMEOUT(!oldPatients()->form()->field("prescribedBy")->value().isEmpty(), serverMs);
             // The text is added to the name already in the field and saved with a capital: ` ji`
             // arrives as ` Ji`. The untouched number stays 61 without quotes, whereas a number
             // typed into the form, as in the folder step, is sent as text. Its display form is
             // padded to three digits, `C6-061`.
             walk.save({{"favourNameInput", " ji"}});
         },
         {{"PUT", "common/updateOne",
           updated(searchPage(),
                   R"({"profileImage":"","campSeries":"C6","allocatedNo":61,"allocatedNoDisplay":"C6-061",)"
                   R"("patientName":"Rajwinder Kaur","favourOf":"D/O","favourName":"Mukhtiar Singh Ji",)"
                   R"("contactNo":"9988111333","patientDob":"1990-07-07","district":"sangrur",)"
                   R"("distanceCategory":"@oldCategoryId@","preferredLanguage":"PUNJABI",)"
                   R"("prescribedBy":"@oldPrescriberId@"})",
                   "oldId")},
          {"POST", "common/getAll", searchPage()}}},
        {"searchOldToken: create a token",
         [](Walk &walk) {
             // Waits for the reload after the edit. Making a token then reads the patient's
             // prescriber, next the patient with the highest token of the same category and cabin
             // (`tokenNo` downwards, leaving out 0), and last assigns. The assignment carries
             // series C7 although the patient's own record says C6.
             QTRY_VERIFY(!oldPatients()->tab1()->isLoading());
             oldPatients()->createToken(walk.idOf("oldId"));
         },
         {{"POST", "common/getOne", one("Prescriber", R"({"_id":"@oldPrescriberId@"})")},
          {"POST", "common/getOne",
           one("Patient",
               R"({"$and":[{"distanceCategory":"@oldCategoryId@"},{"tokenCabin":"@cabin1@"},)"
               R"({"patientType":"OLD"},{"tokenNo":{"$ne":0}},{"status":1}]})",
               R"({"tokenNo":-1})")},
          {"POST", "custom/assignTokenOldPatient",
           R"({"patientId":"@oldId@","distanceCategoryId":"@oldCategoryId@","tokenCabin":"@cabin1@",)"
           R"("possibleToken":"1101","adminNote":"","campSeries":"C7"})"},
          {"POST", "common/getAll", searchPage()}}},
        {"searchOldToken: open the feedback",
         [](Walk &walk) {
             QTRY_VERIFY(!oldPatients()->tab1()->isLoading());
             // Opening looks for the patient's existing `PAT` feedback before the panel shows, so
             // the wait is for a server answer. The save step expects an insert, which fits a
             // patient who has none yet.
             oldPatients()->feedback()->openFeedback(walk.idOf("oldId"));
             QTRY_VERIFY_WITH_TIMEOUT(oldPatients()->feedback()->isOpen(), serverMs);
         },
         {{"POST", "common/getOne",
           one("Feedback", R"({"$and":[{"patient":"@oldId@"},{"status":1},{"feedbackType":"PAT"}]})")}}},
        {"searchOldToken: save the feedback",
         [](Walk &) {
             oldPatients()->feedback()->choose("3");
             oldPatients()->feedback()->save();
             QTRY_VERIFY_WITH_TIMEOUT(!oldPatients()->feedback()->isOpen(), serverMs);
         },
         {{"POST", "common/insertOne",
           R"({"useModel":"Feedback","useWhere":{"status":1},"useMessage":"Feedback Info",)"
           R"("useData":{"campSeries":"C7","patient":"@oldId@","feedback":"3","feedbackType":"PAT"}})"},
          {"POST", "common/getAll", searchPage()}}},

        // Tokened old patients, per cabin.
        {"oldTokened: open",
         [](Walk &walk) { walk.dashboard().menu()->sideMenuSelected("oldTokened"); },
         {cabins, {"POST", "common/getAll", tokenedPage("cabin1")}}},
        {"oldTokened: filter",
         [](Walk &walk) {
             // The list opened on `cabin1` without a choice being made; from here on `cabin2`
             // stays the filter through the search and its clearing.
             QTRY_VERIFY(tokened() && !tokened()->tab1()->isLoading());
             tokened()->filterHelper(walk.idOf("cabin2"));
         },
         {{"POST", "common/getAll", tokenedPage("cabin2")}}},
        {"oldTokened: search",
         [](Walk &walk) {
             QTRY_VERIFY(!tokened()->tab1()->isLoading());
             walk.search(0, "Kamlesh");
         },
         {{"POST", "common/getAll", tokenedPage("cabin2", {anyOf(patientSearchFields, "Kamlesh")})}}},
        {"oldTokened: clear the search",
         [](Walk &) { tokened()->editSearch(0, {}); },
         {{"POST", "common/getAll", tokenedPage("cabin2")}}},

        // Cases in folder, per prescriber.
        {"folderCases: open",
         [](Walk &walk) {
             const QList<Prescriber> &prescribers = Catalogues::instance().prescriberList();
             walk.values.insert("firstPrescriber", prescribers.value(0).id.toUtf8());
             walk.values.insert("secondPrescriber", prescribers.value(1).id.toUtf8());
             // More cases in the second prescriber's folder than one page holds, entered at another desk;
             // the old-patient search finds them all below.
             walk.seedOldPatients(1001, 3000, prescribers.value(1).id);
             QVERIFY(!QTest::currentTestFailed());
             walk.dashboard().menu()->sideMenuSelected("folderCases");
         },
         {{"POST", "common/getAll", folderPage("firstPrescriber")}}},
        {"folderCases: filter",
         [](Walk &walk) {
             QTRY_VERIFY(folder() && !folder()->tab1()->isLoading());
             // The choice also decides the prescriber of the case added further down: its expected
             // insert has `@secondPrescriber@`, though that step sets no prescriber.
             folder()->filterHelper(walk.idOf("secondPrescriber"));
         },
         {{"POST", "common/getAll", folderPage("secondPrescriber")}}},
        {"folderCases: search",
         [](Walk &walk) {
             QTRY_VERIFY(!folder()->tab1()->isLoading());
             walk.search(0, "Singh");
         },
         {{"POST", "common/getAll", folderPage("secondPrescriber", {anyOf(patientSearchFields, "Singh")})}}},
        {"folderCases: clear the search",
         [](Walk &) { folder()->editSearch(0, {}); },
         {{"POST", "common/getAll", folderPage("secondPrescriber")}}},
        {"folderCases: add",
         [](Walk &walk) {
             walk.openForm(folder());
             FormModel *form = folder()->form();
             form->field("campSeries")->edit("C7");
             form->field("allocatedNo")->edit("125");
             form->field("patientName")->edit("Tarsem Lal");
             form->field("contactNo")->edit("9814000125");
             // Editing the district triggers the type-ahead request, which is why
             // `common/typeData` is expected before the insert.
             form->field("district")->edit("ludhiana");
             // The first category the form offers is taken, whatever it is, and stored under a key
             // so that the expected insert can name it.
             const QString category = form->field("distanceCategory")->choices().value(0);
             walk.values.insert("folderCategoryId", category.toUtf8());
             form->field("distanceCategory")->edit(category);
             walk.save({});
         },
         {{"POST", "common/typeData", districtTypeAhead("ludhiana")},
          {"POST", "common/insertOne",
           inserted(folderPage("secondPrescriber"),
                    R"({"profileImage":"","patientType":"OLD","allocatedNoDisplay":"C7-125",)"
                    R"("prescribedBy":"@secondPrescriber@","campSeries":"C7","allocatedNo":"125",)"
                    R"("patientName":"Tarsem Lal","favourOf":"S/O","favourName":"","contactNo":"9814000125",)"
                    R"("patientDob":"1980-01-01","district":"ludhiana","distanceCategory":"@folderCategoryId@",)"
                    R"("preferredLanguage":"PUNJABI"})")},
          {"POST", "common/getAll", folderPage("secondPrescriber")}}},
        {"folderCases: next page",
         [](Walk &) { nextPage(folder()); },
         {{"POST", "common/getAll", folderPage("secondPrescriber", {}, 2)}}},
        {"searchOldToken: search many",
         [](Walk &walk) {
             // The 1001 patients seeded for the folder list are found again through this search,
             // so it relies on that step having run.
             walk.dashboard().menu()->sideMenuSelected("searchOldToken");
             QTRY_VERIFY(oldPatients() && !oldPatients()->tab1()->isLoading());
             walk.search(0, "Zz Seed");
         },
         {{"POST", "common/getAll", oldPatientPage({anyOf(patientSearchFields, "Zz Seed"), oldPatient})}}},
        {"searchOldToken: next page",
         [](Walk &) { nextPage(oldPatients()); },
         {{"POST", "common/getAll", oldPatientPage({anyOf(patientSearchFields, "Zz Seed"), oldPatient}, 2)}}},

        // Hall waiting: the hall limit travels as the sort key.
        {"liveWaiting: open",
         [](Walk &walk) { walk.dashboard().menu()->sideMenuSelected("liveWaiting"); },
         {{"POST", "custom/getHallWaiting", hallPage("MedicineInfo", R"({"status":1})", R"(,"useLimit":1000)")}}},
        {"liveWaiting: hall tokens",
         [](Walk &walk) {
             auto *hall = Walk::screen<LiveWaitingController>("LiveWaitingController");
             QTRY_VERIFY(hall && !hall->tab1()->isLoading());
             // The second tab asks the same address for another model, with its filter wrapped in
             // `$and` and no `useLimit`, hence the empty last argument.
             QVERIFY(walk.app->click("tabButton1"));
         },
         {{"POST", "custom/getHallWaiting", hallPage("DistanceCategory", R"({"$and":[{"status":1}]})", "")}}},

        // Camp configuration: its two forms, then each reset, which ends the session.
        {"resetNew: open",
         [](Walk &walk) {
             // The camp's id is read from the server because the update names it in
             // `useUpdateWhere`. Opening the screen itself expects no request.
             walk.values.insert("campId",
                                walk.server->stored("BusinessInfo", {{"status", 1}}).value("_id").toString().toUtf8());
             openCampConfiguration(walk);
         },
         {}},
        {"resetNew: hall limit",
         [](Walk &walk) {
             QVERIFY(walk.app->click("hallLimitButton"));
             QTRY_COMPARE(walk.app->currentView(), "commonAreaView");
             // Typing adds to the value in the field: `30` followed by `5` gives the `305` of the
             // expected request.
             walk.save({{"hallLimitInput", "5"}});
         },
         campSaved("Limit Info", R"({"hallLimit":"305"})")},
        {"resetNew: camp info",
         [](Walk &walk) {
             // No navigation comes first: the step counts on the configuration screen being shown
             // again after the limit was saved.
             QVERIFY(walk.app->click("campInfoButton"));
             QTRY_COMPARE(walk.app->currentView(), "commonAreaView");
             // The form is saved unchanged, so the expectation is the camp as the server holds it
             // just before. Going through `toVariant().toString()` turns a number into text as
             // well, since the expected body puts quotes around all of these keys; a field missing
             // from the record becomes an empty text.
             const QJsonObject camp = walk.server->stored("BusinessInfo", {{"status", 1}});
             for (const char *key : {"businessName", "newCampSeries", "line1", "line2", "welcomeNote",
                                     "preferredLanguage", "address", "pinCode", "city", "state", "country"})
                 walk.values.insert(key, camp.value(key).toVariant().toString().toUtf8());
             walk.save({});
         },
         campSaved("Camp Info",
                   R"({"businessName":"@businessName@","newCampSeries":"@newCampSeries@","line1":"@line1@",)"
                   R"("line2":"@line2@","welcomeNote":"@welcomeNote@","prescriberNameEditable":false,)"
                   R"("preferredLanguage":"@preferredLanguage@","address":"@address@","pinCode":"@pinCode@",)"
                   R"("city":"@city@","state":"@state@","country":"@country@"})")},
        {"resetNew: reset the old patients' tokens",
         [](Walk &walk) { reset(walk, "resetOldTokening"); },
         {resetData("old", "token")}},
        {"resetNew: reset the new patients' tokens",
         [](Walk &walk) { reset(walk, "resetNewTokening"); },
         {resetData("new", "token")}},
        {"resetNew: reset the new patients' records",
         [](Walk &walk) { reset(walk, "resetNewData"); },
         {resetData("new", "record")}},
        {"resetOld: reset the old patients' tokens",
         [](Walk &walk) { reset(walk, "resetOldTokening", "/reset-old", "cardConfirm"); },
         {resetData("old", "token")}},
    };
    return table;
}

// `Q_OBJECT` stands in a .cpp file here, so the moc output is included after the class; without it
// the meta-object would be missing at link time.
QTEST_MAIN(TestRequestDocumentsReception)
#include "tst_request_documents_reception.moc"
