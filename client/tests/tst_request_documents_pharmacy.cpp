/*
 * Drives the pharmacy screens of the client through a fixed sequence of steps and states which
 * server requests every step should cause. Some helpers find a screen's controller, some build the
 * JSON text of an expected request, and some put extra records on the server so that a second page
 * exists. Steps share one `Walk`: an earlier one stores ids in `walk.values`, and later
 * expectations name them as `@key@`. Screens, open forms and list pages also carry over from step
 * to step, so the order of the table is part of the test.
 */
#include "forms/fields/form_model.h"
#include "navigation/app_navigator.h"
#include "notices/notice_center.h"
#include "screens/allPrescribed/all_prescribed_controller.h"
#include "screens/directPrescription/direct_prescription_controller.h"
#include "screens/memberMedicalInfo/member_medical_info_controller.h"
#include "screens/pharmacyWindow/pharmacy_window_controller.h"
#include "screens/searchAll/search_all_controller.h"
#include "screens/timeline/timeline_controller.h"
#include "support/request_walk.h"

#include <QDate>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Makes a statically linked QML plugin register itself; without a reference to it the linker may
// drop it, and the QML module's types would not be found.
Q_IMPORT_QML_PLUGIN(CuravelPlugin)

using namespace requestwalk;

// The pharmacy: its windows and their print batches, its search, the timeline with its direct
// prescription, a patient's media with their picture uploads, and the prescribed lists.
class TestRequestDocumentsPharmacy : public RequestWalk
{
    Q_OBJECT

    QString startUser() const override { return server->demoUser(); }
    const QList<Step> &steps() const override;
};

namespace {

// `number` is the menu's 1, 2 or 3, not the 100, 200 or 300 that `windowQueue` takes; 1 gives the
// name `PharmacyWindow1Controller`.
PharmacyWindowController *window(int number)
{
    return Walk::screen<PharmacyWindowController>(
        QByteArray("PharmacyWindow" + QByteArray::number(number) + "Controller").constData());
}
SearchAllController *searchAll() { return Walk::screen<SearchAllController>("SearchAllController"); }
TimelineController *timeline() { return Walk::screen<TimelineController>("TimelineController"); }
DirectPrescriptionController *direct()
{
    return Walk::screen<DirectPrescriptionController>("DirectPrescriptionController");
}
MemberMedicalInfoController *media()
{
    return Walk::screen<MemberMedicalInfoController>("MemberMedicalInfoController");
}

// A window's whole queue: the prescribed patients of the window not yet filmed nor printed.
QByteArray windowQueue(int number, const QList<QByteArray> &search = {})
{
    // Both flags are tested for false and for being absent, so a patient whose record never had
    // the flag still counts as waiting: a missing `isPrinted` and a false one match, a true one
    // does not. The window goes in as a number here, while the print requests carry it as the text
    // `"100"`.
    const QList<QByteArray> filters = search +
        QList<QByteArray>{"{\"rxWindow\":" + QByteArray::number(number) + "}", active,
                          R"({"$or":[{"isVideoGraphyRequired":false},{"isVideoGraphyRequired":{"$exists":false}}]})",
                          R"({"$or":[{"isPrinted":false},{"isPrinted":{"$exists":false}}]})"};
    return R"({"useModel":"Patient","useSort":"tokenNo","useMessage":"Patient Info","useWhere":{"$and":[)" +
        filters.join(',') + "]}}";
}

// The queue's page as the window screen reads it.
QByteArray windowPage(int number, const QList<QByteArray> &search = {})
{
    QByteArray whole = windowQueue(number, search);
    // Cutting one character takes off the brace that closes the outer object, so that a further
    // key fits in: `...]}}` becomes `...]}` and then `...]},"usePage":1}`. This holds only while
    // `windowQueue` ends in that brace with nothing after it.
    whole.chop(1);
    return whole + R"(,"usePage":1})";
}

// The limit of 1000 is what the last steps build on: they seed 1001 matching patients to make page
// 2 exist. OLD and NEW are both listed, so one search covers both kinds.
QByteArray searchAllPage(const QByteArray &text, int pageNumber = 1)
{
    return page("Patient", "\"tokenNo\"", "Patient Info",
                {anyOf(patientSearchFields, text), R"({"$or":[{"patientType":"OLD"},{"patientType":"NEW"}]})", active},
                1000, pageNumber);
}

// Newest first and 20 to a page. `@patientId@` stays a placeholder because the table is built
// before the patient is known; the step that opens the timeline stores the value.
QByteArray timelinePage(int pageNumber = 1)
{
    return page("Prescription", R"({"createdAt":-1})", "Timeline Info", {R"({"patientId":"@patientId@"})", active}, 20,
                pageNumber);
}

QByteArray mediaPage(int pageNumber = 1)
{
    return page("MemberMedia", R"({"mediaDate":-1})", "Media Entry",
                {R"({"memberId":"@patientId@"})", R"({"entryType":"Report"})", active}, 20, pageNumber);
}

// A media entry's values: the uploaded picture remembered as `file`, the patient, the kind, today, `remarks`.
QByteArray mediaValues(const QByteArray &file, const QByteArray &remarks)
{
    // `file` is the key of a remembered value and not a file name: `mediaFile` yields
    // `"profileImage":"@mediaFile@"`. `remarks` is pasted in unescaped, so it must not contain
    // quotes or backslashes.
    return R"({"profileImage":"@)" + file +
        R"(@","memberId":"@patientId@","entryType":"Report","mediaDate":"@today@","remarks":")" + remarks + R"("})";
}

// The timeline pages it: more prescriptions of the patient than one page holds, given at the
// timeline of another desk.
void seedPrescriptions(Walk &walk)
{
    // Needs `patientId` and `patientPrescriberId` in `walk.values` beforehand. Twenty new
    // prescriptions equal the page limit, so together with the one the patient already has they
    // reach 21 and spill over onto page 2.
    walk.seed("custom/saveDirectPrescription", 20, [&walk](int n) {
        return QJsonObject{{"specialInstructions", ""},
                           {"complaints", "Pain in both knees for three months, worse in the morning"},
                           {"visitDetails", QString("Visit %1").arg(n)},
                           {"prescribedBy", walk.idOf("patientPrescriberId")},
                           {"patientId", walk.idOf("patientId")},
                           {"campSeries", "DIRECT"}};
    });
}

// More report pictures of the patient than one page holds, entered on earlier days.
void seedMedia(Walk &walk)
{
    // One more than the page limit of 20, so page 2 exists without counting on media the patient
    // may already have.
    walk.seed("common/insertOne", 21, [&walk](int n) {
        return QJsonObject{{"useModel", "MemberMedia"},
                           {"useMessage", "Media Entry"},
                           {"useData",
                            QJsonObject{{"profileImage", "stored-elsewhere.jpg"},
                                        {"memberId", walk.idOf("patientId")},
                                        {"entryType", "Report"},
                                        {"mediaDate", QDate(2026, 11, 1).addDays(n).toString("yyyy-MM-dd")},
                                        {"remarks", QString("Report %1").arg(n)}}}};
    });
}

// `@today@` is filled from the value that the step adding a media entry stores, so the prescribed
// lists have to come after it in the table.
QByteArray prescribedPage(const QByteArray &type)
{
    return page("Patient", "\"tokenNo\"", "Patient Info",
                {R"({"lastPrescribed":"@today@"})", R"({"patientType":")" + type + R"("})", active}, 800);
}

void openWindow(Walk &walk, int number)
{
    walk.dashboard().menu()->sideMenuSelected("pharmacyWindow" + QString::number(number));
    // The controller may not exist right after the menu selection, so its arrival is awaited. A
    // failed wait returns from this helper alone; the calling step goes on.
    QTRY_VERIFY(window(number));
}

} // namespace

const QList<Step> &TestRequestDocumentsPharmacy::steps() const
{
    // A local static is built once, at the first call, before a step has run. That is why ids
    // appear as placeholders in the expected bodies while the actions read live values.
    static const QList<Step> table{
        // The pharmacy windows.
        {"pharmacyWindow1: open",
         [](Walk &walk) { openWindow(walk, 1); },
         {{"POST", "custom/getWindowsData", windowPage(100)}}},
        {"pharmacyWindow1: search",
         [](Walk &walk) {
             QTRY_VERIFY(!window(1)->tab1()->isLoading());
             walk.search(0, "Satnam");
         },
         {{"POST", "custom/getWindowsData", windowPage(100, {anyOf(patientSearchFields, "Satnam")})}}},
        {"pharmacyWindow1: clear the search",
         [](Walk &) { window(1)->editSearch(0, {}); },
         {{"POST", "custom/getWindowsData", windowPage(100)}}},
        {"pharmacyWindow1: print batch",
         [](Walk &walk) {
             QTRY_VERIFY(!window(1)->tab1()->isLoading());
             window(1)->createPrintBatch();
             // The 1 in the title comes from the count of the whole queue, and the same 1 is sent
             // as `slipCount`. With a second patient waiting in this window, both would have to
             // change.
             QTRY_COMPARE_WITH_TIMEOUT(NoticeCenter::instance().dialogTitle(), "Print 1 Slip For Window 1?", serverMs);
             NoticeCenter::instance().answerDialog(NoticeCenter::instance().dialogSerial(), true);
             QTRY_COMPARE_WITH_TIMEOUT(walk.app->currentView(), "printView", serverMs);
             // The PDF request carries this id, which exists only once the server has stored the
             // batch.
             walk.values.insert("batchId", walk.server->stored("PrintBatch", {}).value("_id").toString().toUtf8());
         },
         // The whole queue is counted (unpaged, without a search) before the question.
         {{"POST", "custom/getWindowsData", windowQueue(100)},
          {"POST", "custom/createPrintBatch", R"({"window":"100","slipCount":1})"},
          {"POST", "custom/getWindowsData", windowPage(100)},
          {"POST", "common/getAll",
           R"({"useModel":"PrintBatch","useMessage":"Print Info","useWhere":{"$and":[{"printWindow":"100"},{"status":1}]}})"},
          {"POST", "share/getPdf", R"({"selectedType":"medicineSlip","batchId":"@batchId@"})"}}},
        {"pharmacyWindow2: open",
         [](Walk &walk) {
             QVERIFY(AppNavigator::instance().back());
             QTRY_COMPARE(walk.app->currentView(), "dashboardView");
             openWindow(walk, 2);
         },
         {{"POST", "custom/getWindowsData", windowPage(200)}}},
        {"pharmacyWindow3: open",
         [](Walk &walk) { openWindow(walk, 3); },
         {{"POST", "custom/getWindowsData", windowPage(300)}}},

        // The pharmacy search: nothing is asked for until a search.
        {"searchAll: open", [](Walk &walk) { walk.dashboard().menu()->sideMenuSelected("SearchAll"); }, {}},
        {"searchAll: search",
         [](Walk &walk) {
             QTRY_VERIFY(searchAll());
             walk.search(0, "Satnam");
         },
         {{"POST", "common/getAll", searchAllPage("Satnam")}}},
        {"searchAll: open the timeline",
         [](Walk &walk) {
             // The search step ends without awaiting its result. Exactly one row is required
             // because row 0 is then taken as the patient that the timeline and media steps work
             // on.
             QTRY_VERIFY_WITH_TIMEOUT(!searchAll()->tab1()->isLoading() && searchAll()->tab1()->rowCount() == 1,
                                      serverMs);
             const QVariantMap row = searchAll()->tab1()->rows()->get(0);
             walk.values.insert("patientId", row.value("id").toString().toUtf8());
             walk.values.insert("patientPrescriberId",
                                row.value("prescribedBy").toMap().value("id").toString().toUtf8());
             // Read before the seeding, because the lookup goes by patient alone and seeded
             // prescriptions would match it too. The loop stores the ids under `rx._id`,
             // `rx.cabinMedicine` and `rx.cabinPosology`, which the modify step's expectation
             // uses.
             const QJsonObject prescription =
                 walk.server->stored("Prescription", {{"patientId", row.value("id").toString()}});
             for (const char *key : {"_id", "cabinMedicine", "cabinPosology"})
                 walk.values.insert(QByteArray("rx.") + key, idIn(prescription.value(key)));
             seedPrescriptions(walk);
             // A failed check inside a helper ends only the helper, so the step tests for it and
             // stops here instead of opening a timeline with too few entries.
             QVERIFY(!QTest::currentTestFailed());
             searchAll()->openTimeline(row);
             QTRY_COMPARE(walk.app->currentView(), "timelineView");
         },
         {{"POST", "common/getAll", timelinePage()}}},
        {"timeline: next page", [](Walk &) { nextPage(timeline()); }, {{"POST", "common/getAll", timelinePage(2)}}},
        {"timeline: modify",
         [](Walk &walk) {
             // The list runs newest first, so the 20 seeded prescriptions fill page 1 and the
             // older one, remembered as `rx._id`, is on page 2, where the step before has turned.
             QTRY_VERIFY(timeline() && !timeline()->tab1()->isLoading());
             timeline()->modify(walk.idOf("rx._id"));
             QTRY_COMPARE(walk.app->currentView(), "commonAreaView");
             timeline()->form()->field("visitDetails")->edit("Knee pain, better");
             walk.save({});
         },
         // A save carries the list's query as last sent: here the second page's.
         {{"PUT", "common/updateOne",
           updated(timelinePage(2),
                   R"({"cabinMedicine":"@rx.cabinMedicine@","cabinPotency":"30","cabinPosology":"@rx.cabinPosology@",)"
                   R"("specialInstructions":"Avoid coffee and raw onion with the medicine",)"
                   R"("visitDetails":"Knee pain, better"})",
                   "rx._id")},
          {"POST", "common/getAll", timelinePage()}}},
        {"timeline: add a direct prescription",
         [](Walk &walk) {
             QTRY_VERIFY(!timeline()->tab1()->isLoading());
             timeline()->addNew();
             QTRY_COMPARE(walk.app->currentView(), "directPrescriptionView");
         },
         {{"POST", "common/getAll",
           R"({"useModel":"Prescription","useMessage":"Timeline Info","useWhere":{"$and":[{"patientId":"@patientId@"},)"
           R"({"status":1}]},"useLimit":2000,"usePage":1})"}}},
        {"directPrescription: save",
         [](Walk &walk) {
             // The new form first loads the patient's prescriptions in one request of up to 2000,
             // apart from the list's pages of 20; editing waits until that is done.
             QTRY_VERIFY(direct() && !direct()->busy());
             direct()->form()->field("visitDetails")->edit("Direct visit");
             QVERIFY(walk.app->click("savePrescriptionButton"));
             QTRY_COMPARE_WITH_TIMEOUT(walk.app->currentView(), "timelineView", serverMs);
         },
         {{"POST", "custom/saveDirectPrescription",
           R"({"specialInstructions":"","complaints":"Pain in both knees for three months, worse in the morning",)"
           R"("visitDetails":"Direct visit","prescribedBy":"@patientPrescriberId@","patientId":"@patientId@",)"
           R"("campSeries":"DIRECT"})"},
          {"POST", "common/getAll", timelinePage()}}},
        {"memberMedicalInfo: open",
         [](Walk &walk) {
             QVERIFY(AppNavigator::instance().back());
             QTRY_COMPARE(walk.app->currentView(), "dashboardView");
             seedMedia(walk);
             QVERIFY(!QTest::currentTestFailed());
             AppNavigator::instance().toNamed(
                 "/member-medical-info",
                 {{"selectedTitle", "Report"}, {"patientData", searchAll()->tab1()->rows()->get(0)}});
             QTRY_COMPARE(walk.app->currentView(), "memberMedicalInfoView");
         },
         {{"POST", "common/getAll", mediaPage()}}},
        {"memberMedicalInfo: next page", [](Walk &) { nextPage(media()); }, {{"POST", "common/getAll", mediaPage(2)}}},
        // The picture goes up when it is picked (scaled to the documents' 800 pixels and sent as JPEG),
        // the entry naming it when the form is saved.
        {"memberMedicalInfo: upload a picture",
         [](Walk &walk) {
             QTRY_VERIFY(!media()->tab1()->isLoading());
             walk.openForm(media());
             walk.uploadPicture(media(), "mediaFile");
         },
         {{"POST", "common/media/documents", pictureUpload("JPEG 800x600")}}},
        {"memberMedicalInfo: add",
         [](Walk &walk) {
             // Stored before the save because the entry is expected to carry today's date. The
             // insert holds the query of page 2, where the list stood; the reload goes to page 1,
             // which is why the edit and delete below expect `mediaPage()`.
             walk.values.insert("today", QDate::currentDate().toString("yyyy-MM-dd").toUtf8());
             media()->form()->field("remarks")->edit("Knee x-ray");
             walk.save({});
             // The new entry's id is found by its remarks, so this text must differ from those of
             // the seeded media, which read `Report` and a number.
             walk.remember("mediaId", "MemberMedia", {{"remarks", "Knee x-ray"}});
         },
         {{"POST", "common/insertOne", inserted(mediaPage(2), mediaValues("mediaFile", "Knee x-ray"))},
          {"POST", "common/getAll", mediaPage()}}},
        {"memberMedicalInfo: edit with another picture",
         [](Walk &walk) {
             walk.openForm(media(), "mediaId");
             // Checks that the form was filled from the saved entry before its picture is
             // replaced. Taking the picture out has no request of its own in the expectation.
             QCOMPARE(media()->firstImageName(), walk.idOf("mediaFile"));
             media()->removeImage();
             walk.uploadPicture(media(), "secondFile");
             media()->form()->field("remarks")->edit("Knee x-ray, side view");
             walk.save({});
         },
         {{"POST", "common/media/documents", pictureUpload("JPEG 800x600")},
          {"PUT", "common/updateOne",
           updated(mediaPage(), mediaValues("secondFile", "Knee x-ray, side view"), "mediaId")},
          {"POST", "common/getAll", mediaPage()}}},
        {"memberMedicalInfo: delete",
         [](Walk &walk) { walk.remove(media(), "mediaId"); },
         {{"PUT", "common/updateOne", softDeleted(mediaPage(), "mediaId")}, {"POST", "common/getAll", mediaPage()}}},

        // The prescribed lists of today, old and new patients.
        {"allPrescribed: open",
         [](Walk &walk) {
             QVERIFY(AppNavigator::instance().back());
             QTRY_COMPARE(walk.app->currentView(), "dashboardView");
             walk.dashboard().menu()->sideMenuSelected("allPrescribed");
         },
         {{"POST", "common/getAll", prescribedPage("OLD")}}},
        {"allPrescribed: new patients",
         [](Walk &walk) {
             auto *prescribed = Walk::screen<AllPrescribedController>("AllPrescribedController");
             QTRY_VERIFY(prescribed && !prescribed->tab1()->isLoading());
             QVERIFY(walk.app->click("tabButton1"));
         },
         {{"POST", "common/getAll", prescribedPage("NEW")}}},

        // A search that finds more patients than one page holds, entered at another desk.
        {"searchAll: search many",
         [](Walk &walk) {
             // 1001 patients are one more than the 1000 a page holds, so page 2 has at least one
             // row.
             walk.seedOldPatients(1001, 5000, walk.idOf("patientPrescriberId"));
             QVERIFY(!QTest::currentTestFailed());
             walk.dashboard().menu()->sideMenuSelected("SearchAll");
             QTRY_VERIFY(searchAll() && !searchAll()->tab1()->isLoading());
             walk.search(0, "Zz Seed");
         },
         {{"POST", "common/getAll", searchAllPage("Zz Seed")}}},
        {"searchAll: next page",
         [](Walk &) { nextPage(searchAll()); },
         {{"POST", "common/getAll", searchAllPage("Zz Seed", 2)}}},
    };
    return table;
}

QTEST_MAIN(TestRequestDocumentsPharmacy)
#include "tst_request_documents_pharmacy.moc"
