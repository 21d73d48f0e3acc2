/*
 * Walks one client through its screens and states, step by step, which requests must reach the
 * camp server. Each entry of the table has a name, an action on the client and the expected
 * requests as method, route and JSON body; the helpers above the table build those bodies. Names
 * between @ signs stand for values known only at run time, which the actions put into walk.values.
 * The steps share one session and one store, so their order counts: later ones use records,
 * filters and open forms left by earlier ones.
 */
#include "catalogues/catalogues.h"
#include "forms/fields/form_model.h"
#include "notices/notice_center.h"
#include "records/patient_records.h"
#include "screens/doctor/doctor_controller.h"
#include "screens/medicineDistance/medicine_distance_controller.h"
#include "screens/outerReception/outer_reception_controller.h"
#include "screens/preRegister/pre_register_controller.h"
#include "storage/common_utils.h"
#include "support/request_walk.h"

#include <QJsonArray>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// The QML module is linked statically, and without this reference the linker could leave it out.
Q_IMPORT_QML_PLUGIN(CuravelPlugin)

using namespace requestwalk;

// The sign-in, the session's loads, the side panel and logout, and the reception and master screens.
class TestRequestDocuments : public RequestWalk
{
    Q_OBJECT

    const QList<Step> &steps() const override;
};

namespace {

// The controller may not be there until its screen has been opened, so steps that come right after
// an opening wait for a non-null result before using it.
MedicineDistanceController *medicines()
{
    return Walk::screen<MedicineDistanceController>("MedicineDistanceController");
}
DoctorController *doctors() { return Walk::screen<DoctorController>("DoctorController"); }
PreRegisterController *patients() { return Walk::screen<PreRegisterController>("PreRegisterController"); }

// The conditions go in a fixed order: the type, then any search, then the active records. A page
// holds 100, so medicinePage("CABIN MEDICINE", {}, 2) asks for the records from the 101st on.
QByteArray medicinePage(const QByteArray &type, const QList<QByteArray> &search = {}, int pageNumber = 1)
{
    return page("MedicineInfo", "\"valueName\"", "Medicine Info",
                QList<QByteArray>{"{\"valueType\":\"" + type + "\"}"} + search + QList<QByteArray>{active}, 100,
                pageNumber);
}

// Has no type condition, so without a search the active records are the whole filter. With 1000 to
// a page, the step that opens this list has to seed that many to get a second one.
QByteArray categoryPage(const QList<QByteArray> &search = {}, int pageNumber = 1)
{
    return page("DistanceCategory", "\"distanceCategory\"", "Distance Category", search + QList<QByteArray>{active},
                1000, pageNumber);
}

// Takes no search, as no step searches the case takers.
QByteArray doctorPage(int pageNumber = 1)
{
    return page("Doctor", "\"doctorName\"", "Case Taker Info", {active}, 1000, pageNumber);
}

// Search conditions come before the patient type here, whereas medicinePage puts them after its
// type. This list asks for 500 patients at a time, half of what the outer reception asks for.
QByteArray newPatientPage(const QList<QByteArray> &search = {}, int pageNumber = 1)
{
    return page("Patient", "\"patientName\"", "Patient Info",
                search + QList<QByteArray>{R"({"patientType":"NEW"})", active}, 500, pageNumber);
}

// The new patients again, narrowed to those still at level PREREG. A patient who has moved on to
// another level no longer fits this filter.
QByteArray outerReceptionPage(int pageNumber = 1)
{
    return page("Patient", "\"patientName\"", "Patient Info",
                {R"({"patientType":"NEW"})", R"({"patientLevel":"PREREG"})", active}, 1000, pageNumber);
}

// The values of the walk's own patient as the form sends them. The relative's name is a parameter
// because the edit step changes it and nothing else. No step types favourOf, patientDob or
// preferredLanguage, so these must come from the form itself. The category's id is filled in at
// run time.
QByteArray newPatientValues(const QByteArray &favourName)
{
    return R"({"profileImage":"","patientName":"Walk Patient","favourOf":"S/O","favourName":")" + favourName +
        R"(","contactNo":"9814012345","patientDob":"1980-01-01","additionalContactNo":"","district":"ludhiana",)"
        R"("distanceCategory":"@patientCategoryId@","preferredLanguage":"PUNJABI"})";
}

// A side panel tab's patients: `conditions`, newest first by `newestBy`.
QByteArray sidePatients(const QList<QByteArray> &conditions, const QByteArray &newestBy)
{
    // Unlike the bodies of the main lists, this one names no page and no limit. With "videoAt" as
    // newestBy it ends in "useSort":{"videoAt":-1}, where -1 means descending.
    return R"({"useModel":"Patient","useMessage":"Patient Info","useWhere":{"$and":[)" + conditions.join(',') +
        R"(]},"useSort":{")" + newestBy + R"(":-1}})";
}

// Turns the levels TOKEN and ALLOCATED into
// {"$or":[{"patientLevel":"TOKEN"},{"patientLevel":"ALLOCATED"}]}, keeping their order. Pass at
// least one level, since an empty list would leave an empty $or.
QByteArray anyLevel(const QList<QByteArray> &levels)
{
    QList<QByteArray> alternatives;
    for (const QByteArray &level : levels)
        alternatives.append(R"({"patientLevel":")" + level + R"("})");
    return "{\"$or\":[" + alternatives.join(',') + "]}";
}

// The print window is sent as text and the status as a number, hence the quotes around one and not
// the other. No sort is expected. The steps pass "100", "200" and "300" for windows 1 to 3.
QByteArray sideBatches(const QByteArray &window)
{
    return R"({"useModel":"PrintBatch","useMessage":"Print Info","useWhere":{"$and":[{"printWindow":")" + window +
        R"("},{"status":1}]}})";
}

// A patient stays in the tokened lists as he moves on, so the later levels are named beside TOKEN
// itself.
const QByteArray tokenedLevels = anyLevel({"TOKEN", "ALLOCATED", "PRESCRIBED", "VIDEOGRAPHY"});
const QByteArray prescribedLevels = anyLevel({"PRESCRIBED", "VIDEOGRAPHY"});

// Gives the first cabin's access level the side panel lists `first` and `second`, signs in as that cabin
// and opens the panel. The first tab's prescribed lists are narrowed to the prescribers seated in the
// cabin, remembered as the filter "ownPrescribers".
void openSidePanel(Walk &walk, int first, int second)
{
    // Both the access level to change and the prescribers to look for hang on this account: its
    // accessLevel and its _id.
    const QJsonObject cabin = walk.server->stored("AdminStaff", {{"staffContact", "01"}});
    // The changes below are made with the demo user's token, directly at the server, and not
    // through the client under test.
    const QString admin = walk.server->login(walk.server->demoUser());
    // The two numbers choose the lists of the first and second tab. As the steps below show, 3 and
    // 4 give the last prescribed old and new patients, 1 the last tokened old ones, 6 the last
    // entered cabin, 7 the videography, and 9 to 11 the printed windows.
    const CampServer::Answer changed = walk.server->call(
        "PUT", "common/updateOne",
        {{"useModel", "AccessLevel"},
         {"useData", QJsonObject{{"activityControls", QJsonObject{{"notify1", first}, {"notify2", second}}}}},
         {"useUpdateWhere", QString::fromUtf8(idIn(cabin.value("accessLevel")))},
         {"skipMiddleWare", true}},
        admin);
    QVERIFY2(changed.status == 200, qPrintable(changed.body.value("message").toString()));
    // Sorted by name because the order of the prescribers becomes the order of the alternatives in
    // the expected filter.
    const QJsonArray seated = walk.server
                                  ->call("POST", "common/getAll",
                                         {{"useModel", "Prescriber"},
                                          {"useWhere", QJsonObject{{"cabinNumber", cabin.value("_id")}, {"status", 1}}},
                                          {"useSort", "prescriberName"}},
                                         admin)
                                  .body.value("data")
                                  .toObject()
                                  .value("docs")
                                  .toArray();
    // Without a prescriber in the cabin the filter would be an empty $or, and the step would
    // compare nothing of use.
    QVERIFY(!seated.isEmpty());
    QList<QByteArray> own;
    for (const QJsonValue &prescriber : seated)
        own.append(R"({"prescribedBy":")" + prescriber.toObject().value("_id").toString().toUtf8() + R"("})");
    // Stored as a whole JSON object, so the step writes @ownPrescribers@ without quotes among its
    // conditions. Two prescribers give {"$or":[{"prescribedBy":"…"},{"prescribedBy":"…"}]}.
    walk.values.insert("ownPrescribers", R"({"$or":[)" + own.join(',') + "]}");
    // Comes after the change of the access level, so that the new session starts with the two
    // chosen lists.
    walk.signInAs("1");
    Walk::dashboard().openMainEndDrawer("notify");
}

// What the form sends, not what is typed: "thrice a day" goes out as "Thrice A Day" and "three
// times" as "Three Times". The fields left alone are sent as empty texts. The edit step replaces
// one of these values in a copy.
const QByteArray medicineValues =
    R"({"valueType":"CABIN POSOLOGY","valueName":"Thrice A Day","cabinDataAbbreviation":"TDS",)"
    R"("cabinDataHindi":"","cabinDataPunjabi":"","cabinDataEnglish":"Three Times"})";

} // namespace

// Hands out a reference, so the table has to outlive the call; being static, it is also built just
// once.
const QList<Step> &TestRequestDocuments::steps() const
{
    // Built at the first call, when the namespace-scope texts it copies are ready. In the bodies a
    // quoted name such as "@staffId@" stands for a text, and an unquoted one such as @deviceInfo@
    // for a whole JSON value. An empty list of requests means that the step must cause none, as
    // when a suggested district is picked.
    static const QList<Step> table{
        // Sign-in, then the session's loads in their order, then the dashboard.
        // Nobody is logged in at start: only the version check.
        {"login: open",
         [](Walk &walk) {
             // Starts on the sign-in page, so that the version check is recorded before any
             // session exists.
             QVERIFY(walk.app->start("/login"));
             QTRY_COMPARE(walk.app->currentView(), "loginView");
         },
         {{"POST", "common/getSoftwareVersion", "{}"}}},
        {"login: sign in",
         [](Walk &walk) {
             QVERIFY(walk.app->type("regContactInput", walk.server->demoContact()));
             QVERIFY(walk.app->type("loginUserNameInput", walk.server->demoUser()));
             QVERIFY(walk.app->type("loginPasswordInput", CampServer::demoPassword));
             QVERIFY(walk.app->click("signInButton"));
             // The dashboard is the sign that the sign-in has gone through, and the token read
             // next depends on that.
             QTRY_COMPARE_WITH_TIMEOUT(walk.app->currentView(), "dashboardView", serverMs);
             // The staff id is known only from the token the sign-in brought. This step's own
             // expected request uses it, although the client has already sent that request by now.
             walk.values.insert("staffId", CommonUtils::decodeToken().value().value("_id").toString().toUtf8());
         },
         {{"POST", "entry/signIn",
           R"({"deviceInfo":@deviceInfo@,"loginType":"Admin","countryCode":"91",)"
           R"("regContact":"@contact@","loginUserName":"@user@","loginPassword":"@password@"})"},
          {"POST", "common/getOne", R"({"useModel":"AdminStaff","useWhere":{"_id":"@staffId@"}})"},
          {"POST", "common/getOne",
           R"({"useModel":"BusinessInfo","useWhere":{"status":1},"useMessage":"Business Info"})"},
          {"POST", "common/getSoftwareVersion", "{}"},
          catalogues,
          medicineCatalogue}},

        // Medicines and distance categories.
        {"medicineDistance: open",
         [](Walk &walk) {
             // Another desk has entered more cabin medicines than one page holds.
             walk.seed("common/insertOne", 100, [](int n) {
                 // Together with what the demo camp has, these 100 run past the page size of 100,
                 // which gives the next step a second page to ask for.
                 return QJsonObject{
                     {"useModel", "MedicineInfo"},
                     {"useMessage", "Medicine Info"},
                     {"useData",
                      QJsonObject{{"valueType", "CABIN MEDICINE"}, {"valueName", QString("Seed %1").arg(n)}}}};
             });
             // A failed check inside a helper ends the helper and not the step. This line stops
             // the step before the screen opens on too few records.
             QVERIFY(!QTest::currentTestFailed());
             // Chooses the screen through the menu object, without a click on the panel.
             dashboard().menu()->sideMenuSelected("medicineDistance");
         },
         {{"POST", "common/getAll", medicinePage("CABIN MEDICINE")}}},
        {"medicineDistance: next page",
         [](Walk &) { nextPage(medicines()); },
         {{"POST", "common/getAll", medicinePage("CABIN MEDICINE", {}, 2)}}},
        {"medicineDistance: search",
         [](Walk &walk) {
             // The page asked for in the previous step may still be loading, and the search should
             // start from a settled list.
             QTRY_VERIFY(medicines() && !medicines()->tab1()->isLoading());
             walk.search(0, "ars");
         },
         {{"POST", "common/getAll",
           medicinePage("CABIN MEDICINE", {anyOf({"valueName", "cabinDataAbbreviation"}, "ars")})}}},
        {"medicineDistance: clear the search",
         [](Walk &) { medicines()->editSearch(0, {}); },
         {{"POST", "common/getAll", medicinePage("CABIN MEDICINE")}}},
        {"medicineDistance: filter",
         [](Walk &) { medicines()->filterHelper("CABIN POSOLOGY"); },
         {{"POST", "common/getAll", medicinePage("CABIN POSOLOGY")}}},
        {"medicineDistance: add a medicine value",
         [](Walk &walk) {
             // The filter from the step before is still on, so the list reloaded after the save is
             // CABIN POSOLOGY again. It stays on until the screen is opened anew near the end of
             // the table, where CABIN MEDICINE is expected.
             walk.openForm(medicines());
             medicines()->form()->field("valueType")->edit("CABIN POSOLOGY");
             // Takes pairs of an input's name and the text to type into it, then saves the form.
             walk.save({{"valueNameInput", "thrice a day"},
                        {"cabinDataAbbreviationInput", "TDS"},
                        {"cabinDataEnglishInput", "three times"}});
             // Looks up the new record by its stored name, capitals included, and keeps its id as
             // @medicineId@ for the edit and delete steps. It has to follow the save, as there is
             // no record before it.
             walk.remember("medicineId", "MedicineInfo", {{"valueName", "Thrice A Day"}});
         },
         {{"POST", "common/insertOne", inserted(medicinePage("CABIN POSOLOGY"), medicineValues)},
          {"POST", "common/getAll", medicinePage("CABIN POSOLOGY")}}},
        {"medicineDistance: edit a medicine value",
         [](Walk &walk) {
             // The typed "x" is expected as "X", as this field too is sent with a capital first
             // letter. The delete that follows is also a PUT to common/updateOne, so the record is
             // updated and not removed.
             walk.edit(medicines(), "medicineId", {{"cabinDataHindiInput", "x"}});
         },
         {{"PUT", "common/updateOne",
           updated(medicinePage("CABIN POSOLOGY"),
                   QByteArray(medicineValues).replace(R"("cabinDataHindi":"")", R"("cabinDataHindi":"X")"),
                   "medicineId")},
          {"POST", "common/getAll", medicinePage("CABIN POSOLOGY")}}},
        {"medicineDistance: delete a medicine value",
         [](Walk &walk) { walk.remove(medicines(), "medicineId"); },
         {{"PUT", "common/updateOne", softDeleted(medicinePage("CABIN POSOLOGY"), "medicineId")},
          {"POST", "common/getAll", medicinePage("CABIN POSOLOGY")}}},
        {"medicineDistance: open the distance categories",
         [](Walk &walk) {
             // More distance categories than one page holds, named to come after the demo camp's.
             walk.seed("common/insertOne", 1000, [](int n) {
                 // Gives each seed ranges of its own, ten numbers wide. For n = 1 the new limits
                 // are 10010 to 10019 and the old ones 30010 to 30019; n = 2 starts at 10020 and
                 // 30020. Even n = 1000 ends its new range at 20009, below the first old one.
                 const auto limit = [n](int base) { return QString::number(base + 10 * n); };
                 // The number is padded to four digits, so n = 7 gives "Zz Seed 0007", and sorting
                 // by name keeps the seeds in numeric order.
                 return QJsonObject{{"useModel", "DistanceCategory"},
                                    {"useMessage", "Distance Category"},
                                    {"useData",
                                     QJsonObject{{"distanceCategory", QString("Zz Seed %1").arg(n, 4, 10, QChar('0'))},
                                                 {"limitFromNew", limit(10000)},
                                                 {"limitToNew", limit(10009)},
                                                 {"limitFromOld", limit(30000)},
                                                 {"limitToOld", limit(30009)}}}};
             });
             QVERIFY(!QTest::currentTestFailed());
             // The second tab holds the distance categories. Opening it is expected to load the
             // catalogues as well as the page, while the medicine tab loads its page alone.
             medicines()->selectTab(1, true);
         },
         {{"POST", "common/getAll", categoryPage()}, catalogues, medicineCatalogue}},
        {"medicineDistance: add a distance category",
         [](Walk &walk) {
             // The same form controller serves both tabs, so the tab chosen in the step before
             // decides that a category is added here.
             walk.openForm(medicines());
             // The limits are expected as texts, "7001" and not 7001. Saving a category also
             // reloads the catalogues, which saving a medicine value does not.
             walk.save({{"distanceCategoryInput", "far hills"},
                        {"limitFromNewInput", "7001"},
                        {"limitToNewInput", "7500"},
                        {"limitFromOldInput", "8001"},
                        {"limitToOldInput", "8500"}});
             walk.remember("categoryId", "DistanceCategory", {{"distanceCategory", "Far Hills"}});
         },
         {{"POST", "common/insertOne",
           inserted(categoryPage(),
                    R"({"distanceCategory":"Far Hills","limitFromNew":"7001","limitToNew":"7500",)"
                    R"("limitFromOld":"8001","limitToOld":"8500"})")},
          {"POST", "common/getAll", categoryPage()},
          catalogues,
          medicineCatalogue}},
        {"medicineDistance: edit a distance category",
         [](Walk &walk) {
             // The text is typed after what the field already holds, so 8500 and "9" make the
             // expected 85009. The other values are sent again unchanged.
             walk.edit(medicines(), "categoryId", {{"limitToOldInput", "9"}});
         },
         {{"PUT", "common/updateOne",
           updated(categoryPage(),
                   R"({"distanceCategory":"Far Hills","limitFromNew":"7001","limitToNew":"7500",)"
                   R"("limitFromOld":"8001","limitToOld":"85009"})",
                   "categoryId")},
          {"POST", "common/getAll", categoryPage()},
          catalogues,
          medicineCatalogue}},
        {"medicineDistance: delete a distance category",
         [](Walk &walk) { walk.remove(medicines(), "categoryId"); },
         {{"PUT", "common/updateOne", softDeleted(categoryPage(), "categoryId")},
          {"POST", "common/getAll", categoryPage()},
          catalogues,
          medicineCatalogue}},
        {"medicineDistance: next page of the distance categories",
         [](Walk &) { nextPage(medicines(), 1); },
         {{"POST", "common/getAll", categoryPage({}, 2)}}},

        // Case takers.
        {"doctor: open",
         [](Walk &walk) {
             // More case takers than one page holds, entered at another desk; named to come after the
             // demo camp's.
             walk.seed("common/insertOne", 1000, [](int n) {
                 // The case takers' page holds 1000, so this many seeds, with those of the demo
                 // camp, leave some for the second page.
                 return QJsonObject{{"useModel", "Doctor"},
                                    {"useMessage", "Case Taker Info"},
                                    {"useData",
                                     QJsonObject{{"profileImage", ""},
                                                 {"doctorName", QString("Zz Seed %1").arg(n, 4, 10, QChar('0'))}}}};
             });
             QVERIFY(!QTest::currentTestFailed());
             dashboard().menu()->sideMenuSelected("doctor");
         },
         {{"POST", "common/getAll", doctorPage()}, catalogues, medicineCatalogue}},
        {"doctor: add",
         [](Walk &walk) {
             // This step waits for the list and clicks the add button itself, where other steps
             // call openForm. The null check matters because the screen was chosen just one step
             // earlier.
             QTRY_VERIFY(doctors() && !doctors()->tab1()->isLoading());
             QVERIFY(walk.app->click("addNewButton"));
             QTRY_COMPARE(walk.app->currentView(), "commonAreaView");
             walk.save({{"doctorNameInput", "dr. walk"}});
             // Searches for "Dr. Walk", the stored form of the typed "dr. walk". The edit and
             // delete steps rely on this id.
             walk.remember("doctorId", "Doctor", {{"doctorName", "Dr. Walk"}});
         },
         {{"POST", "common/insertOne", inserted(doctorPage(), R"({"profileImage":"","doctorName":"Dr. Walk"})")},
          {"POST", "common/getAll", doctorPage()},
          catalogues,
          medicineCatalogue}},
        {"doctor: edit",
         [](Walk &walk) {
             // The leading space is needed because the text is added to the end of the name: "Dr.
             // Walk" and " two" become "Dr. Walk Two".
             walk.edit(doctors(), "doctorId", {{"doctorNameInput", " two"}});
         },
         {{"PUT", "common/updateOne",
           updated(doctorPage(), R"({"profileImage":"","doctorName":"Dr. Walk Two"})", "doctorId")},
          {"POST", "common/getAll", doctorPage()},
          catalogues,
          medicineCatalogue}},
        {"doctor: delete",
         [](Walk &walk) { walk.remove(doctors(), "doctorId"); },
         {{"PUT", "common/updateOne", softDeleted(doctorPage(), "doctorId")},
          {"POST", "common/getAll", doctorPage()},
          catalogues,
          medicineCatalogue}},
        // A profile picture goes up scaled to the profile pictures' 450 pixels.
        {"doctor: add with a picture",
         [](Walk &walk) {
             walk.openForm(doctors());
             // The upload must come before the save, because the insert carries its result as
             // @doctorPicture@. That is also why the media request is expected ahead of the
             // insert.
             walk.uploadPicture(doctors(), "doctorPicture");
             walk.save({{"doctorNameInput", "dr. pictured"}});
         },
         {{"POST", "common/media/profilePicture", pictureUpload("JPEG 450x338")},
          {"POST", "common/insertOne",
           inserted(doctorPage(), R"({"profileImage":"@doctorPicture@","doctorName":"Dr. Pictured"})")},
          {"POST", "common/getAll", doctorPage()},
          catalogues,
          medicineCatalogue}},
        {"doctor: next page", [](Walk &) { nextPage(doctors()); }, {{"POST", "common/getAll", doctorPage(2)}}},

        // New patients.
        {"preRegister: open",
         [](Walk &walk) {
             // More new patients waiting than a page of either list holds, registered at another desk;
             // named to come after the demo camp's.
             const QString category = Catalogues::instance().distanceCategoryList().at(0).id;
             // The two lists differ in page size, 500 here and 1000 at the outer reception, and
             // these seeds serve both. They all take the first distance category, whose id comes
             // from the catalogues loaded at sign-in.
             walk.seed("common/insertOne", 1000, [&category](int n) {
                 // The contact number is a fixed 98150 and five padded digits, so n = 7 gives
                 // 9815000007, always ten digits long and different for each seed.
                 return QJsonObject{{"useModel", "Patient"},
                                    {"useMessage", "Patient Info"},
                                    {"useData",
                                     QJsonObject{{"profileImage", ""},
                                                 {"patientName", QString("Zorawar Seed %1").arg(n, 4, 10, QChar('0'))},
                                                 {"favourOf", "S/O"},
                                                 {"favourName", "Seed"},
                                                 {"contactNo", QString("98150%1").arg(n, 5, 10, QChar('0'))},
                                                 {"patientDob", "1980-01-01"},
                                                 {"additionalContactNo", ""},
                                                 {"district", "amritsar"},
                                                 {"distanceCategory", category}}}};
             });
             QVERIFY(!QTest::currentTestFailed());
             // Index 1 opens the new patients; the outer reception further down is index 2.
             dashboard().menu()->topBottomSelected(1);
         },
         {{"POST", "common/getAll", newPatientPage()}}},
        {"preRegister: search",
         [](Walk &walk) {
             QTRY_VERIFY(patients() && !patients()->tab1()->isLoading());
             // One typed word is looked for in all the patient search fields, and that condition
             // stands first in the expected filter.
             walk.search(0, "Kaur");
         },
         {{"POST", "common/getAll", newPatientPage({anyOf(patientSearchFields, "Kaur")})}}},
        {"preRegister: clear the search",
         [](Walk &) { patients()->editSearch(0, {}); },
         {{"POST", "common/getAll", newPatientPage()}}},
        {"preRegister: type a district",
         [](Walk &walk) {
             // The form filled here stays open through the next step and is saved in the one after
             // it, so these steps cannot be reordered or run singly.
             QTRY_VERIFY(!patients()->tab1()->isLoading());
             QVERIFY(walk.app->click("addNewButton"));
             QTRY_COMPARE(walk.app->currentView(), "commonAreaView");
             QVERIFY(walk.app->type("patientNameInput", "walk patient"));
             QVERIFY(walk.app->type("favourNameInput", "ram lal"));
             QVERIFY(walk.app->type("contactNoInput", "9814012345"));
             // The second category on offer; the add step reads the same one from the catalogues
             // with at(1).
             QVERIFY(walk.app->click("distanceCategoryChoice1"));
             // The requests start with the third letter and carry the text in small letters: "L"
             // and "LU" ask nothing, then "lud" and "ludh" are sent.
             QVERIFY(walk.app->type("districtInput", "LUDh"));
             // The next step clicks the first suggestion, so the list must have settled on the
             // answer to the last letter.
             QTRY_COMPARE_WITH_TIMEOUT(patients()->form()->field("district")->suggestions(), QStringList{"ludhiana"},
                                       serverMs);
         },
         {{"POST", "common/typeData", districtTypeAhead("lud")},
          {"POST", "common/typeData", districtTypeAhead("ludh")}}},
        {"preRegister: pick a district", [](Walk &walk) { QVERIFY(walk.app->click("districtSuggestion0")); }, {}},
        {"preRegister: add",
         [](Walk &walk) {
             // Has to name the same category as distanceCategoryChoice1, or the expected insert
             // would carry another id.
             walk.values.insert("patientCategoryId", Catalogues::instance().distanceCategoryList().at(1).id.toUtf8());
             // Nothing is left to type, as the form was filled two steps earlier. The save asks
             // for duplicates first and, with none found, goes straight on to the insert.
             walk.save({});
             walk.remember("patientId", "Patient", {{"patientName", "Walk Patient"}});
         },
         {{"POST", "custom/findDuplicatePatients",
           R"({"patientName":"Walk Patient","favourName":"Ram Lal","contactNo":"9814012345"})"},
          {"POST", "common/insertOne", inserted(newPatientPage(), newPatientValues("Ram Lal"))},
          {"POST", "common/getAll", newPatientPage()}}},
        {"preRegister: edit",
         [](Walk &walk) {
             // "Ram Lal" and " ji" become "Ram Lal Ji". No search for duplicates is expected for
             // an edit, in contrast to the add.
             walk.edit(patients(), "patientId", {{"favourNameInput", " ji"}});
         },
         {{"PUT", "common/updateOne", updated(newPatientPage(), newPatientValues("Ram Lal Ji"), "patientId")},
          {"POST", "common/getAll", newPatientPage()}}},
        {"preRegister: delete",
         [](Walk &walk) { walk.remove(patients(), "patientId"); },
         {{"PUT", "common/updateOne", softDeleted(newPatientPage(), "patientId")},
          {"POST", "common/getAll", newPatientPage()}}},
        {"preRegister: next page",
         [](Walk &) { nextPage(patients()); },
         {{"POST", "common/getAll", newPatientPage({}, 2)}}},

        // Outer reception: a new patient's token.
        {"outerReception: open",
         [](Walk &) { dashboard().menu()->topBottomSelected(2); },
         {{"POST", "common/getAll", outerReceptionPage()}}},
        {"outerReception: token",
         [](Walk &walk) {
             OuterReceptionController *desk = screen<OuterReceptionController>("OuterReceptionController");
             // first() below needs a list that is not empty, so the wait covers the controller,
             // the end of loading and at least one row.
             QTRY_VERIFY(desk && !desk->tab1()->isLoading() && desk->tab1()->rowCount() > 0);
             // Takes a copy, because assigning the token reloads the list and the row may then be
             // gone.
             const PatientInfo patient = desk->tab1()->rows()->records<PatientInfo>().first();
             walk.values.insert("waitingId", patient.id.toUtf8());
             walk.values.insert("waitingCategoryId", patient.distanceCategory.id.toUtf8());
             // The limits are numbers in the record but are expected as texts in the request,
             // hence the conversion and the quotes around @waitingFrom@ and @waitingTill@.
             walk.values.insert("waitingFrom", QByteArray::number(patient.distanceCategory.limitFromNew));
             walk.values.insert("waitingTill", QByteArray::number(patient.distanceCategory.limitToNew));
             // Called last, when the values for the expected body have been read from the waiting
             // patient.
             desk->assignToken(patient.id);
         },
         {{"POST", "custom/assignTokenNewPatient",
           R"({"patientId":"@waitingId@","distanceCategoryId":"@waitingCategoryId@",)"
           R"("limitFromNew":"@waitingFrom@","limitToNew":"@waitingTill@"})"},
          {"POST", "common/getAll", outerReceptionPage()}}},
        {"outerReception: next page",
         [](Walk &) { nextPage(screen<OuterReceptionController>("OuterReceptionController")); },
         {{"POST", "common/getAll", outerReceptionPage(2)}}},

        // A screen chosen again after another one loads its first page once.
        {"medicineDistance: open again",
         [](Walk &) { dashboard().menu()->sideMenuSelected("medicineDistance"); },
         {{"POST", "common/getAll", medicinePage("CABIN MEDICINE")}}},

        // The demo administrator's first side tab lists the newest tokened new patients.
        {"dashboard: side panel",
         [](Walk &) { dashboard().openMainEndDrawer("notify"); },
         {{"POST", "common/getAll",
           R"({"useModel":"Patient","useMessage":"Patient Info","useWhere":{"$and":[{"patientType":"NEW"},)"
           R"({"status":1},{"$or":[{"patientLevel":"TOKEN"},{"patientLevel":"ALLOCATED"},)"
           R"({"patientLevel":"PRESCRIBED"},{"patientLevel":"VIDEOGRAPHY"}]}]},"useSort":{"checkInAt":-1}})"}}},
        // Every list a level can put into the side panel, the first tab on opening, the second when tapped.
        {"dashboard: side panel, last prescribed old",
         [](Walk &walk) { openSidePanel(walk, 3, 4); },
         {{"POST", "common/getAll",
           sidePatients({R"({"patientType":"OLD"})", active, prescribedLevels, "@ownPrescribers@"}, "cabinOutAt")}}},
        {"dashboard: side panel, last prescribed new",
         [](Walk &) { dashboard().sidePanel()->sideTabSelected(1); },
         {{"POST", "common/getAll",
           sidePatients({R"({"patientType":"NEW"})", active, prescribedLevels}, "cabinOutAt")}}},
        {"dashboard: side panel, last tokened old",
         [](Walk &walk) { openSidePanel(walk, 1, 6); },
         {{"POST", "common/getAll", sidePatients({R"({"patientType":"OLD"})", active, tokenedLevels}, "checkInAt")}}},
        {"dashboard: side panel, last entered cabin",
         [](Walk &) { dashboard().sidePanel()->sideTabSelected(1); },
         {{"POST", "common/getAll",
           sidePatients({R"({"isInCabin":true})", active, anyLevel({"ALLOCATED", "PRESCRIBED", "VIDEOGRAPHY"})},
                        "cabinInAt")}}},
        {"dashboard: side panel, last videography",
         [](Walk &walk) { openSidePanel(walk, 7, 9); },
         {{"POST", "common/getAll",
           sidePatients({R"({"patientType":"NEW"})", active, R"({"patientLevel":"VIDEOGRAPHY"})"}, "videoAt")}}},
        {"dashboard: side panel, printed window 1",
         [](Walk &) { dashboard().sidePanel()->sideTabSelected(1); },
         {{"POST", "common/getAll", sideBatches("100")}}},
        {"dashboard: side panel, printed window 2",
         [](Walk &walk) { openSidePanel(walk, 10, 11); },
         {{"POST", "common/getAll", sideBatches("200")}}},
        {"dashboard: side panel, printed window 3",
         [](Walk &) { dashboard().sidePanel()->sideTabSelected(1); },
         {{"POST", "common/getAll", sideBatches("300")}}},
        // A camp that has not seen this version's release note yet is shown it after a sign-in.
        {"dashboard: release note",
         [](Walk &walk) {
             // Sends 0.0.1 in place of the running version, so that the note for this version
             // counts as unseen at the next sign-in.
             const CampServer::Answer older = walk.server->call(
                 "POST", "custom/releaseNote", {{"softVersion", "0.0.1"}}, walk.server->login(walk.server->demoUser()));
             QCOMPARE(older.status, 200);
             // The side panel steps left the cabin signed in, so the demo user has to sign in
             // again for the note to be shown.
             walk.signInAs(walk.server->demoUser());
             NoticeCenter &notices = NoticeCenter::instance();
             QTRY_COMPARE_WITH_TIMEOUT(notices.dialogKind(), NoticeCenter::MessageDialog, serverMs);
             // The version comes from the build, so the expected body follows it without a change
             // here.
             walk.values.insert("version", CURAVEL_VERSION);
             // The serial ties the answer to the dialog now shown. Answering it is what sends the
             // expected request, this time with the running version.
             notices.answerDialog(notices.dialogSerial(), true);
         },
         {{"POST", "custom/releaseNote",
           R"({"softVersion":"@version@","countryCode":"91","businessContact":"@contact@"})"}}},
        {"dashboard: logout",
         [](Walk &walk) {
             // Stands last in the table because it ends the session that the other steps need. The
             // logout asks for confirmation first, so nothing is sent until the alert is
             // confirmed.
             dashboard().logout();
             QTRY_VERIFY(walk.app->click("alertConfirm"));
             QTRY_VERIFY_WITH_TIMEOUT(walk.app->currentView() != "dashboardView", serverMs);
         },
         {{"POST", "entry/logOut", R"({"skipMiddleWare":true})"}}},
    };
    return table;
}

// Supplies main and runs the class; the moc output is included after it because the class is
// declared in this source file.
QTEST_MAIN(TestRequestDocuments)
#include "tst_request_documents.moc"
