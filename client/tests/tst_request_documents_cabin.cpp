/*
 * Walks the clinical desks in the order a patient passes them and pairs each action with the
 * requests it should send. A patient allocated at the first desk is opened and prescribed for in
 * the cabin, and the prescription asks for filming, which the videography steps then work through.
 * Repeat medicine and the prescribers' list follow. Ids found on the way are stored in
 * walk.values, and expected bodies name them as @name@. The signed-in user, list filters and
 * seeded records last beyond the step that sets them, so the order of the table matters.
 */
#include "catalogues/catalogues.h"
#include "forms/fields/form_model.h"
#include "notices/notice_center.h"
#include "screens/caseAllocated/case_allocated_controller.h"
#include "screens/caseAllocation/case_allocation_controller.h"
#include "screens/followUp/follow_up_controller.h"
#include "screens/patientProfile/patient_profile_controller.h"
#include "screens/prescriber/prescriber_controller.h"
#include "screens/repeatMedicine/repeat_medicine_controller.h"
#include "screens/videography/videography_controller.h"
#include "support/request_walk.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Keeps the statically linked QML plugin in the binary, so that the screens' module is registered
// for the engine.
Q_IMPORT_QML_PLUGIN(CuravelPlugin)

using namespace requestwalk;

// The clinical desks: case allocation, the cabin's lists and its prescription desk, videography.
class TestRequestDocumentsCabin : public RequestWalk
{
    Q_OBJECT

    QString startUser() const override { return server->demoUser(); }
    const QList<Step> &steps() const override;
};

namespace {

// Each call looks the controller up again. It can be null until the screen is open, so the steps
// that follow an opening wait for it first.
CaseAllocationController *allocation() { return Walk::screen<CaseAllocationController>("CaseAllocationController"); }
CaseAllocatedController *allocated() { return Walk::screen<CaseAllocatedController>("CaseAllocatedController"); }
FollowUpController *followUp() { return Walk::screen<FollowUpController>("FollowUpController"); }
PatientProfileController *profile() { return Walk::screen<PatientProfileController>("PatientProfileController"); }
PrescriberController *prescribers() { return Walk::screen<PrescriberController>("PrescriberController"); }
RepeatMedicineController *repeats() { return Walk::screen<RepeatMedicineController>("RepeatMedicineController"); }
VideographyController *videography() { return Walk::screen<VideographyController>("VideographyController"); }

// The first row of a loaded list, its `_id` remembered as `name`.
QVariantMap firstRow(Walk &walk, ListPageController *screen, const QByteArray &name)
{
    // A null screen leads to a null tab, and the wait below then runs to its full timeout. Callers
    // therefore pass a screen that an earlier step has already waited for.
    ListTab *tab = screen ? screen->tab1() : nullptr;
    // Waits for at least one row, not just for the end of loading. On a timeout it returns an
    // empty map, stores no id and records no failure, so a step that needs the row checks
    // isEmpty() itself.
    if (!QTest::qWaitFor([tab] { return tab && !tab->isLoading() && tab->rows()->count() > 0; }, serverMs))
        return {};
    const QVariantMap row = tab->rows()->get(0);
    // Stores the id under `name`, replacing an earlier one, so that later idOf() calls and @name@
    // marks mean this row.
    walk.values.insert(name, row.value("id").toString().toUtf8());
    return row;
}

QByteArray patientPage(const QByteArray &sort, const QList<QByteArray> &filters, int limit = 1000,
                       const QList<QByteArray> &search = {})
{
    // The search comes first here, then the fixed filters, then `active`. The prescribers' list
    // has it the other way round, with the cabin filter ahead of the search.
    return page("Patient", sort, "Patient Info", search + filters + QList<QByteArray>{active}, limit);
}

QByteArray allocationPage(const QList<QByteArray> &search = {})
{
    // New patients at level TOKEN, in token order. An allocated patient belongs to allocatedPage()
    // instead, which differs in level and sort.
    return patientPage("\"tokenNo\"", {R"({"patientType":"NEW"})", R"({"patientLevel":"TOKEN"})"}, 1000, search);
}

QByteArray allocatedPage(const QList<QByteArray> &search = {})
{
    // The same new patients one level further on, sorted by the number they were given at
    // allocation.
    return patientPage("\"allocatedNo\"", {R"({"patientType":"NEW"})", R"({"patientLevel":"ALLOCATED"})"}, 1000,
                       search);
}

QByteArray followUpPage(const QList<QByteArray> &search = {}, int pageNumber = 1)
{
    // Calls page() directly because patientPage() takes no page number. The limit is 50, and
    // @cabinId@ narrows the list to the signed-in cabin, so "caseAllocated: open" must have stored
    // that id.
    return page("Patient", "\"tokenNo\"", "Patient Info",
                search +
                    QList<QByteArray>{R"({"patientType":"OLD"})", R"({"patientLevel":"TOKEN"})",
                                      R"({"tokenCabin":"@cabinId@"})", active},
                50, pageNumber);
}

QByteArray videographyPage(const QList<QByteArray> &search = {})
{
    // Neither patient type nor level is a condition, so new and old patients share this list once
    // a prescription asks for filming.
    return patientPage("\"allocatedNo\"", {R"({"isVideoGraphyRequired":true})"}, 1000, search);
}

Expected history(const QByteArray &patient)
{
    // `patient` is the name of a stored id, not the id: "followUpId" gives
    // "patientId":"@followUpId@". Up to 2000 entries are asked for in one page.
    return {"POST", "common/getAll",
            R"({"useModel":"Prescription","useMessage":"Timeline Info","useWhere":{"$and":[{"patientId":"@)" + patient +
                R"(@"},{"status":1}]},"useLimit":2000,"usePage":1})"};
}

Expected cabinEntered(const QByteArray &patient)
{
    // Expected when the cabin opens a patient from its own lists. Opening one from repeat medicine
    // expects the history alone.
    return {"POST", "custom/cabinEntered", R"({"patientId":"@)" + patient + R"(@"})"};
}

// The prescription of the profile: the form's values, then the fixed keys.
Expected prescription(const QByteArray &values, const QByteArray &patient, const QByteArray &type,
                      const QByteArray &videography, const QByteArray &repeat = R"("isRepeat":false,"repeatHelper":{})")
{
    // `values` is a run of key and value pairs without outer braces, since the braces are added
    // here around all parts. `videography` and `repeat` are such runs as well, and `repeat`
    // defaults to an ordinary prescription.
    return {"POST", "custom/savePatientPrescription",
            "{" + values + R"(,"patientId":"@)" + patient + R"(@","campSeries":"C7","patientType":")" + type + R"(",)" +
                videography + "," + repeat + "}"};
}

QByteArray prescriberPage(const QList<QByteArray> &filters = {}, int pageNumber = 1)
{
    // Filters and search come in one list, in the order the caller gives: {cabin1, regex(...)}
    // puts the cabin first, and `active` ends the list.
    return page("Prescriber", "\"prescriberName\"", "Prescriber Info", filters + QList<QByteArray>{active}, 1000,
                pageNumber);
}

// The cabin1 id is stored when the prescriber screen is opened.
const QByteArray cabin1 = R"({"cabinNumber":"@cabin1@"})";

QByteArray repeatPage(const QByteArray &text = "Paramjit", int pageNumber = 1)
{
    // There is no form without a text, because the screen sends no list request until something is
    // searched. Old patients are matched at whatever level they are.
    return page("Patient", "\"tokenNo\"", "Patient Info",
                {anyOf(patientSearchFields, text), R"({"patientType":"OLD"})", active}, 1000, pageNumber);
}

// Saves the open profile's prescription with `visit` and waits for the profile to close.
void savePrescription(Walk &walk, const QString &visit)
{
    // Opening a profile starts requests of its own, so the form is edited after they are done.
    QTRY_VERIFY(profile() && !profile()->busy());
    profile()->form()->field("visitDetails")->edit(visit);
    // The save button, which may lie below the fold of the test window.
    profile()->save();
    // The profile closes after the server has answered, hence the longer timeout.
    QTRY_VERIFY_WITH_TIMEOUT(walk.app->currentView() != "patientProfileView", serverMs);
    // The saved prescription's number comes in a result dialog, closed as the cabin would.
    NoticeCenter &notices = NoticeCenter::instance();
    // The dialog is awaited by its title, so that the answer below goes to this result and not to
    // another notice.
    QTRY_COMPARE_WITH_TIMEOUT(notices.dialogTitle(), "PATIENT PRESCRIBED", serverMs);
    // The serial ties the answer to the dialog now showing. Left unanswered, it would still be
    // open in the next step.
    notices.answerDialog(notices.dialogSerial(), true);
}

} // namespace

const QList<Step> &TestRequestDocumentsCabin::steps() const
{
    // Static because a reference to it is returned. The bodies are composed on the first call,
    // before any step runs, so ids appear in them as @name@ marks.
    static const QList<Step> table{
        // Case allocation: the tokened new patients.
        {"caseAllocation: open",
         [](Walk &walk) { walk.dashboard().menu()->topBottomSelected(3); },
         {{"POST", "common/getAll", allocationPage()}}},
        {"caseAllocation: search",
         [](Walk &walk) {
             QTRY_VERIFY(allocation() && !allocation()->tab1()->isLoading());
             // The search is expected to cover the shared patient search fields, with the two
             // fixed filters still in place.
             walk.search(0, "Kuldeep");
         },
         {{"POST", "common/getAll", allocationPage({anyOf(patientSearchFields, "Kuldeep")})}}},
        {"caseAllocation: clear the search",
         [](Walk &) { allocation()->editSearch(0, {}); },
         {{"POST", "common/getAll", allocationPage()}}},
        {"caseAllocation: patient picture",
         [](Walk &walk) {
             // Takes whichever patient is first in token order. The id is used for the picture's
             // update here and is fetched again by the next step.
             firstRow(walk, allocation(), "allocatedId");
             allocation()->editPicture(walk.idOf("allocatedId"));
             QTRY_COMPARE(walk.app->currentView(), "commonAreaView");
             // Saved without choosing a picture, so the expected update sends an empty
             // profileImage.
             walk.save({});
         },
         {{"PUT", "common/updateOne", updated(allocationPage(), R"({"profileImage":""})", "allocatedId")},
          {"POST", "common/getAll", allocationPage()}}},
        {"caseAllocation: allocate",
         [](Walk &walk) {
             // The picture step reloads the list, so the first row is read anew. The id stored
             // here is the one the cabin opens later on.
             firstRow(walk, allocation(), "allocatedId");
             allocation()->allocate(walk.idOf("allocatedId"));
             // Allows for a server answer before the form opens, so the usual short wait is not
             // enough.
             QTRY_COMPARE_WITH_TIMEOUT(walk.app->currentView(), "commonAreaView", serverMs);
             // Takes the second entry of the case takers. The id is stored as well, because the
             // expected body names it as @doctorId@.
             const QString doctor = Catalogues::instance().doctorChoices().value(1).toMap().value("id").toString();
             walk.values.insert("doctorId", doctor.toUtf8());
             allocation()->form()->field("select_doctor")->edit(doctor);
             // Two requests are expected besides the reload: one for the highest allocatedNo of
             // camp C7, found by a descending sort that leaves out 0, and one that assigns the
             // number.
             walk.save({});
         },
         {{"POST", "common/getOne",
           one("Patient", R"({"$and":[{"campSeries":"C7"},{"allocatedNo":{"$ne":0}},{"status":1}]})",
               R"({"allocatedNo":-1})")},
          {"POST", "custom/assignAllocatedNo",
           R"({"patientId":"@allocatedId@","campNumber":"7","campSeries":"C7","doctor":"@doctorId@"})"},
          {"POST", "common/getAll", allocationPage()}}},
        {"caseAllocation: add a case taker",
         [](Walk &walk) {
             QTRY_VERIFY(!allocation()->tab1()->isLoading());
             allocation()->addCaseTaker();
             QTRY_COMPARE(walk.app->currentView(), "commonAreaView");
             // "dr. allocation" is expected to be saved as "Dr. Allocation". The catalogues are
             // fetched again afterwards, and not the patient list, since case takers are a
             // catalogue.
             walk.save({{"doctorNameInput", "dr. allocation"}});
         },
         {{"POST", "common/insertOne",
           R"({"useModel":"Doctor","useWhere":{"status":1},"useSort":"doctorName","useLimit":1000,)"
           R"("useMessage":"Case Taker Info","useData":{"doctorName":"Dr. Allocation"}})"},
          catalogues,
          medicineCatalogue}},

        // The cabin: its allocated patients, its follow-ups and the prescription desk.
        {"caseAllocated: open",
         [](Walk &walk) {
             // From here to the videography steps the walk is signed in as a cabin. The login is
             // "1", while the staff record is looked up as "01".
             walk.signInAs("1");
             // Needed by followUpPage(), whose filter names the cabin, and by the seeding of
             // follow-up patients.
             walk.values.insert("cabinId", walk.staffId("01"));
             walk.dashboard().menu()->sideMenuSelected("caseAllocated");
         },
         {{"POST", "common/getAll", allocatedPage()}}},
        {"caseAllocated: search",
         [](Walk &walk) {
             QTRY_VERIFY(allocated() && !allocated()->tab1()->isLoading());
             walk.search(0, "Kaur");
         },
         {{"POST", "common/getAll", allocatedPage({anyOf(patientSearchFields, "Kaur")})}}},
        {"caseAllocated: clear the search",
         [](Walk &) { allocated()->editSearch(0, {}); },
         {{"POST", "common/getAll", allocatedPage()}}},
        {"caseAllocated: open a patient",
         [](Walk &walk) {
             // Clearing the search loads the full list again, and the rows are read after that has
             // finished.
             QTRY_VERIFY(allocated() && !allocated()->tab1()->isLoading());
             const ListTab *tab = allocated()->tab1();
             QVariantMap row;
             for (int index = 0; index < tab->rows()->count(); ++index) {
                 // Looks for the patient allocated earlier by id, since other allocated patients
                 // may stand before or after this one.
                 if (tab->rows()->get(index).value("id").toString() == walk.idOf("allocatedId"))
                     row = tab->rows()->get(index);
             }
             // Stops here if the allocation did not bring the patient into this list. Opening an
             // empty row would hide that cause.
             QVERIFY(!row.isEmpty());
             allocated()->openPatient(row);
             QTRY_COMPARE(walk.app->currentView(), "patientProfileView");
         },
         {cabinEntered("allocatedId"), history("allocatedId")}},
        {"patientProfile: save a new patient's prescription",
         [](Walk &walk) {
             QTRY_VERIFY(profile() && !profile()->busy());
             FormModel *form = profile()->form();
             // A new patient has no prescriber yet, so the first one on offer is picked and stored
             // for the expected body.
             const QString prescriber = form->field("prescribedBy")->choices().value(0);
             walk.values.insert("prescriberId", prescriber.toUtf8());
             form->field("prescribedBy")->edit(prescriber);
             profile()->setVideographyRequired(true);
             // The remarks field joins the form after videography has been asked for, so it is
             // awaited before it is edited.
             QTRY_VERIFY(form->field("videoGraphyRemarks"));
             form->field("videoGraphyRemarks")->edit("Knee Walk");
             savePrescription(walk, "Knee pain");
         },
         {prescription(R"("specialInstructions":"","complaints":"","visitDetails":"Knee pain",)"
                       R"("prescribedBy":"@prescriberId@")",
                       "allocatedId", "NEW", R"("isVideoGraphyRequired":true,"videoGraphyRemarks":"Knee Walk")"),
          {"POST", "common/getAll", allocatedPage()}}},
        {"followUp: open",
         [](Walk &walk) {
             // More old patients waiting at this cabin than one page holds, tokened at the reception.
             const QString prescriber =
                 walk.server->stored("Prescriber", {{"cabinNumber", walk.idOf("cabinId")}}).value("_id").toString();
             // The page limit is 50, so 60 patients leave a second page even after one of them is
             // prescribed for. They are given this cabin's id, as the list filters on it.
             walk.seedOldPatients(60, 3000, prescriber, walk.idOf("cabinId"));
             // Failed checks inside the seeding do not end this step by themselves, so the failure
             // is asked for here.
             QVERIFY(!QTest::currentTestFailed());
             walk.dashboard().menu()->sideMenuSelected("followUp");
         },
         {{"POST", "common/getAll", followUpPage()}}},
        {"followUp: search",
         [](Walk &walk) {
             QTRY_VERIFY(followUp() && !followUp()->tab1()->isLoading());
             walk.search(0, "Singh");
         },
         {{"POST", "common/getAll", followUpPage({anyOf(patientSearchFields, "Singh")})}}},
        {"followUp: clear the search",
         [](Walk &) { followUp()->editSearch(0, {}); },
         {{"POST", "common/getAll", followUpPage()}}},
        {"followUp: open a patient",
         [](Walk &walk) {
             const QVariantMap row = firstRow(walk, followUp(), "followUpId");
             QVERIFY(!row.isEmpty());
             // An old patient's form starts with the prescriber already on record. The id is taken
             // from the row, because the save step leaves that field alone.
             walk.values.insert("followUpPrescriberId",
                                row.value("prescribedBy").toMap().value("id").toString().toUtf8());
             followUp()->openPatient(row);
             QTRY_COMPARE(walk.app->currentView(), "patientProfileView");
         },
         {cabinEntered("followUpId"), history("followUpId")}},
        {"patientProfile: save an old patient's prescription",
         [](Walk &walk) {
             QTRY_VERIFY(profile() && !profile()->busy());
             // Old patients can be sent for filming too. Unlike a new patient's body, the one
             // expected here also has docFeedback, as null because no score is given.
             profile()->setVideographyRequired(true);
             QTRY_VERIFY(profile()->form()->field("videoGraphyRemarks"));
             profile()->form()->field("videoGraphyRemarks")->edit("Gait");
             savePrescription(walk, "Better");
         },
         {prescription(R"("specialInstructions":"","docFeedback":null,"complaints":"","visitDetails":"Better",)"
                       R"("prescribedBy":"@followUpPrescriberId@")",
                       "followUpId", "OLD", R"("isVideoGraphyRequired":true,"videoGraphyRemarks":"Gait")"),
          {"POST", "common/getAll", followUpPage()}}},
        {"followUp: next page", [](Walk &) { nextPage(followUp()); }, {{"POST", "common/getAll", followUpPage({}, 2)}}},

        // Videography: the patients whose prescription asks for filming.
        {"videography: open",
         [](Walk &walk) {
             // Leaves the cabin's login for the demo user, who stays signed in for the rest of the
             // table.
             walk.signInAs(walk.server->demoUser());
             walk.dashboard().menu()->topBottomSelected(4);
         },
         {{"POST", "custom/getWindowsData", videographyPage()}}},
        {"videography: search",
         [](Walk &walk) {
             // This list is fetched from custom/getWindowsData, but the query has the same shape
             // as the other patient lists.
             QTRY_VERIFY(videography() && !videography()->tab1()->isLoading());
             walk.search(0, "Kaur");
         },
         {{"POST", "custom/getWindowsData", videographyPage({anyOf(patientSearchFields, "Kaur")})}}},
        {"videography: clear the search",
         [](Walk &) { videography()->editSearch(0, {}); },
         {{"POST", "custom/getWindowsData", videographyPage()}}},
        {"videography: not filmed",
         [](Walk &walk) {
             // One patient is turned down and another filmed, so at least two must be waiting. The
             // cabin steps have sent two here.
             const QVariantMap row = firstRow(walk, videography(), "notFilmedId");
             QVERIFY(!row.isEmpty());
             videography()->openConfirmation(row);
             // The choices are clicked after the dialog reports itself open, since an earlier
             // click could miss them.
             QTRY_VERIFY(walk.app->object("videographyConfirmDialog")->property("opened").toBool());
             // Choice 1 means not filmed. It is expected to send rejectToken, without asking for
             // the highest token number first.
             QVERIFY(walk.app->click("videoConfirmationChoice1"));
             QVERIFY(walk.app->click("videographyConfirm"));
             // The dialog closes after the server's answer, so this wait uses the server's
             // timeout.
             QTRY_VERIFY_WITH_TIMEOUT(!walk.app->object("videographyConfirmDialog")->property("opened").toBool(),
                                      serverMs);
         },
         {{"POST", "custom/assignedVideographyTokenNo",
           R"({"patientId":"@notFilmedId@","campSeries":"C7","rejectToken":true})"},
          {"POST", "custom/getWindowsData", videographyPage()}}},
        {"videography: filmed",
         [](Walk &walk) {
             // Read from the reloaded list, which should no longer hold the patient turned down in
             // the step before.
             const QVariantMap row = firstRow(walk, videography(), "filmedId");
             QVERIFY(!row.isEmpty());
             videography()->openConfirmation(row);
             QTRY_VERIFY(walk.app->object("videographyConfirmDialog")->property("opened").toBool());
             // Choice 0 means filmed. The highest videographyTokenNo of the camp is asked for
             // first, then the patient is given a token, with no rejectToken in the body.
             QVERIFY(walk.app->click("videoConfirmationChoice0"));
             QVERIFY(walk.app->click("videographyConfirm"));
             // The title shows the number padded to three digits. It is 001 as long as no patient
             // of the camp has been given a videography token before this step.
             QTRY_COMPARE_WITH_TIMEOUT(NoticeCenter::instance().dialogTitle(), "Videography Token # : 001", serverMs);
             walk.confirm();
         },
         {{"POST", "common/getOne",
           one("Patient", R"({"$and":[{"campSeries":"C7"},{"videographyTokenNo":{"$ne":0}},{"status":1}]})",
               R"({"videographyTokenNo":-1})")},
          {"POST", "custom/assignedVideographyTokenNo", R"({"patientId":"@filmedId@","campSeries":"C7"})"},
          {"POST", "custom/getWindowsData", videographyPage()}}},

        // Repeat medicine: an old patient's repeat prescription, without a cabin entry.
        {"repeatMedicine: open", [](Walk &walk) { walk.dashboard().menu()->sideMenuSelected("repeatMedicine"); }, {}},
        {"repeatMedicine: search",
         [](Walk &walk) {
             // Waits for the screen alone. Opening it expects no request, so there is no list to
             // wait for.
             QTRY_VERIFY(repeats());
             walk.search(0, "Paramjit");
         },
         {{"POST", "common/getAll", repeatPage()}}},
        {"repeatMedicine: open a patient",
         [](Walk &walk) {
             const QVariantMap row = firstRow(walk, repeats(), "repeatId");
             QVERIFY(!row.isEmpty());
             // Saving a repeat prescription first fetches this prescriber by id, then sends the
             // same id as prescribedBy.
             walk.values.insert("repeatPrescriberId",
                                row.value("prescribedBy").toMap().value("id").toString().toUtf8());
             // Goes into the expected repeatHelper as distanceCategoryId, which is read from the
             // patient's row and not entered on the form.
             walk.values.insert("repeatCategoryId",
                                row.value("distanceCategory").toMap().value("id").toString().toUtf8());
             // The expected repeatHelper has this cabin as tokenCabin, so the patient found by the
             // search has to be one whose repeat token belongs to cabin 03.
             walk.values.insert("cabin3", walk.staffId("03"));
             // The history is the sole request expected here.
             repeats()->openPatient(row);
             QTRY_COMPARE(walk.app->currentView(), "patientProfileView");
         },
         {history("repeatId")}},
        {"patientProfile: save a repeat prescription",
         [](Walk &walk) { savePrescription(walk, "Same again"); },
         {{"POST", "common/getOne", one("Prescriber", R"({"_id":"@repeatPrescriberId@"})")},
          prescription(R"("specialInstructions":"","docFeedback":null,"complaints":"","visitDetails":"Same again",)"
                       R"("prescribedBy":"@repeatPrescriberId@")",
                       "repeatId", "OLD", R"("isVideoGraphyRequired":false,"videoGraphyRemarks":"")",
                       R"("isRepeat":true,"repeatHelper":{"tokenCabin":"@cabin3@","possibleToken":"03700",)"
                       R"("distanceCategoryId":"@repeatCategoryId@"})"),
          {"POST", "common/getAll", repeatPage()}}},

        // Prescribers and their cabins.
        {"prescriber: open",
         [](Walk &walk) {
             // Both cabins are needed: the first for the list filter, the second as the target for
             // the new and the moved prescriber.
             walk.values.insert("cabin1", walk.staffId("01"));
             walk.values.insert("cabin2", walk.staffId("02"));
             // More prescribers in the first cabin than one page holds after the move and the delete, named
             // to come after the demo camp's.
             walk.seed("common/insertOne", 1005, [&walk](int n) {
                 // The list is sorted by name, so "Zz Seed 0001" and its like fall at the end and
                 // the first rows stay the camp's own. Of the 1005 added, 1003 would remain even
                 // if the move and the delete both took a seeded one, still above the limit of
                 // 1000.
                 return QJsonObject{{"useModel", "Prescriber"},
                                    {"useMessage", "Prescriber Info"},
                                    {"useData",
                                     QJsonObject{{"profileImage", ""},
                                                 {"cabinNumber", walk.idOf("cabin1")},
                                                 {"prescriberName", QString("Zz Seed %1").arg(n, 4, 10, QChar('0'))}}}};
             });
             QVERIFY(!QTest::currentTestFailed());
             walk.dashboard().menu()->sideMenuSelected("prescriber");
         },
         {{"POST", "common/getMultipleAll",
           R"({"useData":[{"useModel":"AdminStaff","useWhere":{"status":1},"useSort":"staffName"}]})"},
          {"POST", "common/getAll", prescriberPage()},
          catalogues,
          medicineCatalogue}},
        {"prescriber: filter",
         [](Walk &walk) {
             QTRY_VERIFY(prescribers() && !prescribers()->tab1()->isLoading());
             // This filter stays on through the remaining prescriber steps, so each later list
             // query includes cabin1.
             prescribers()->filterHelper(walk.idOf("cabin1"));
         },
         {{"POST", "common/getAll", prescriberPage({cabin1})}}},
        {"prescriber: search",
         [](Walk &walk) {
             QTRY_VERIFY(!prescribers()->tab1()->isLoading());
             walk.search(0, "Gurpreet");
         },
         {{"POST", "common/getAll", prescriberPage({cabin1, regex("prescriberName", "Gurpreet")})}}},
        {"prescriber: clear the search",
         [](Walk &) { prescribers()->editSearch(0, {}); },
         {{"POST", "common/getAll", prescriberPage({cabin1})}}},
        {"prescriber: add",
         [](Walk &walk) {
             walk.openForm(prescribers());
             // The new prescriber goes to the second cabin while the list still shows the first,
             // so the insert carries the cabin1 query beside data that names cabin2.
             prescribers()->form()->field("cabinNumber")->edit(walk.idOf("cabin2"));
             walk.save({{"prescriberNameInput", "dr. walk kohli"}});
         },
         {{"POST", "common/insertOne",
           inserted(prescriberPage({cabin1}),
                    R"({"profileImage":"","cabinNumber":"@cabin2@","prescriberName":"Dr. Walk Kohli"})")},
          {"POST", "common/getAll", prescriberPage({cabin1})},
          catalogues,
          medicineCatalogue}},
        {"prescriber: move to another cabin",
         [](Walk &walk) {
             const QVariantMap row = firstRow(walk, prescribers(), "movedPrescriberId");
             QVERIFY(!row.isEmpty());
             // The name is not edited but is sent with the update all the same, so the expected
             // body needs its current value.
             walk.values.insert("movedPrescriberName", row.value("prescriberName").toString().toUtf8());
             // Given the name of a stored id, openForm() edits that record. Without one, as in the
             // step before, it adds a new record.
             walk.openForm(prescribers(), "movedPrescriberId");
             prescribers()->form()->field("cabinNumber")->edit(walk.idOf("cabin2"));
             walk.save({});
         },
         {{"PUT", "common/updateOne",
           updated(prescriberPage({cabin1}),
                   R"({"profileImage":"","cabinNumber":"@cabin2@","prescriberName":"@movedPrescriberName@"})",
                   "movedPrescriberId")},
          {"POST", "common/getAll", prescriberPage({cabin1})},
          catalogues,
          medicineCatalogue}},
        {"prescriber: delete",
         [](Walk &walk) {
             // The moved prescriber no longer fits the cabin filter, so the first row of the
             // reloaded list is a different one.
             QVERIFY(!firstRow(walk, prescribers(), "deletedPrescriberId").isEmpty());
             walk.remove(prescribers(), "deletedPrescriberId");
         },
         {{"PUT", "common/updateOne", softDeleted(prescriberPage({cabin1}), "deletedPrescriberId")},
          {"POST", "common/getAll", prescriberPage({cabin1})},
          catalogues,
          medicineCatalogue}},
        {"prescriber: next page",
         [](Walk &) { nextPage(prescribers()); },
         {{"POST", "common/getAll", prescriberPage({cabin1}, 2)}}},

        // A repeat-medicine search that finds more old patients than one page holds.
        {"repeatMedicine: search many",
         [](Walk &walk) {
             // One more than the limit of 1000 in repeatPage(), so at least one match falls on the
             // second page. Any active prescriber will do, since this list does not filter by
             // cabin.
             walk.seedOldPatients(1001, 5000,
                                  walk.server->stored("Prescriber", {{"status", 1}}).value("_id").toString());
             QVERIFY(!QTest::currentTestFailed());
             // The screen is opened again because the prescriber steps have left it, and the wait
             // that follows makes sure the search finds its controller.
             walk.dashboard().menu()->sideMenuSelected("repeatMedicine");
             QTRY_VERIFY(repeats());
             // The seeded patients share this text, and the next page is then requested with the
             // same search.
             walk.search(0, "Zz Seed");
         },
         {{"POST", "common/getAll", repeatPage("Zz Seed")}}},
        {"repeatMedicine: next page",
         [](Walk &) { nextPage(repeats()); },
         {{"POST", "common/getAll", repeatPage("Zz Seed", 2)}}},
    };
    return table;
}

// Supplies main() for this test alone. The moc include after it is needed because the Q_OBJECT
// class lives in a .cpp file.
QTEST_MAIN(TestRequestDocumentsCabin)
#include "tst_request_documents_cabin.moc"
