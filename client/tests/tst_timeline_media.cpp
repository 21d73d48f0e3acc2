/*
 * Drives the client's timeline, direct prescription, medical media and pre-registration screens
 * against a camp server started for the run. Test data is put in through direct server calls, the
 * client is signed in and taken to a route, and the outcome is checked on screen and in the
 * server's stored records. The server and its data last for the whole run, whereas signIn()
 * replaces the client. The order of the tests matters: the picture test goes on from the media
 * page opened by mediaAreGroupedByDay(), and the modify test from the timeline and prescription
 * left by the test before it.
 */
#include "catalogues/catalogues.h"
#include "forms/entry/picture_folder_model.h"
#include "forms/fields/form_model.h"
#include "navigation/app_navigator.h"
#include "network/api_utils.h"
#include "records/date_time_handler.h"
#include "records/patient_records.h"
#include "records/prescription_records.h"
#include "records/record_fields.h"
#include "screens/directPrescription/direct_prescription_controller.h"
#include "screens/memberMedicalInfo/member_medical_info_controller.h"
#include "screens/preRegister/pre_register_controller.h"
#include "screens/timeline/timeline_controller.h"
#include "support/app_driver.h"
#include "support/camp_server.h"
#include "support/open_screen.h"
#include "support/screenshots.h"
#include "support/signed_in.h"
#include "widgets/circle_image.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// Keeps the statically linked QML plugin in the program, so that its module can be imported at run
// time.
Q_IMPORT_QML_PLUGIN(CuravelPlugin)

using namespace Qt::StringLiterals;

namespace {

// An upper bound for waits that include server requests; a wait ends as soon as its condition
// holds. Purely local steps use the shorter default of the QTRY macros.
constexpr int serverMs = 30000;

// The controllers are looked up on every call instead of being kept, because they come and go with
// their pages. A null result tells the tests that a page has closed.
TimelineController *timeline() { return openScreen<TimelineController>("TimelineController"); }
MemberMedicalInfoController *media() { return openScreen<MemberMedicalInfoController>("MemberMedicalInfoController"); }
DirectPrescriptionController *direct()
{
    return openScreen<DirectPrescriptionController>("DirectPrescriptionController");
}

// An empty list gives an empty string, since value(0) then yields an invalid variant.
QString firstChoice(const QVariantList &choices) { return choices.value(0).toMap().value("id").toString(); }

// Types `text` (plain ASCII) key by key into whatever has the keyboard.
void typeKeys(QQuickWindow *window, const QString &text)
{
    for (const char key : text.toLatin1())
        QTest::keyClick(window, key);
}

} // namespace

// A patient's timeline, his direct prescriptions and his medical pictures against the real camp
// server.
class TestTimelineMedia : public QObject
{
    Q_OBJECT

    std::unique_ptr<CampServer> m_server;
    // Declared after m_server and so destroyed before it.
    std::unique_ptr<AppDriver> m_app;
    // Holds the one picture made in initTestCase(); the directory is removed together with the
    // test object.
    QTemporaryDir m_pictures;

    // The first patient matching `where` as the client reads him from a list.
    QVariantMap patient(const QJsonObject &where) const
    {
        // Asks the server directly, as the demo user, so it works whoever is signed in to the
        // client and even before there is a client.
        const CampServer::Answer answer =
            m_server->call("POST", "common/getAll", {{"useModel", "Patient"}, {"useWhere", where}, {"useLimit", 1}},
                           m_server->login(m_server->demoUser()));
        // The answer is wrapped as the client's own reply type and read by the client's parser, so
        // the map can be handed to a page as its "patientData".
        const ApiReply reply{answer.body, QJsonDocument(answer.body).toJson(QJsonDocument::Compact)};
        const Result<QList<PatientInfo>> patients = ApiUtils::apiJsonHelper<PatientInfo>(reply, "PatientInfo"_L1);
        // A failed reply and a search without a match both give an empty map.
        return patients && !patients.value().isEmpty() ? toVariantMap(patients.value().first()) : QVariantMap();
    }

    void signIn(const QString &user)
    {
        // The old client is destroyed first. Assigning alone would build the new one while the old
        // one still existed, and both would share the application's singletons.
        m_app.reset();
        m_app = std::make_unique<AppDriver>();
        QVERIFY(openSignedIn(*m_app, *m_server, user, "/home-page"));
        QTRY_COMPARE(m_app->currentView(), "homePageView");
    }

    void openTimeline(const QVariantMap &patient)
    {
        AppNavigator::instance().toNamed("/timeline", {{"patientData", patient}});
        QTRY_COMPARE(m_app->currentView(), "timelineView");
        // Waits until nothing is loading and no further rows are to come, so that a row count
        // taken afterwards is complete.
        QTRY_VERIFY_WITH_TIMEOUT(!timeline()->tab1()->isLoading() && !timeline()->tab1()->moreData(), serverMs);
    }

    void openMedia(const QVariantMap &patient, const QString &title)
    {
        // The title selects the kind of media shown: "Report" leaves out what is stored as "Case
        // Taking".
        AppNavigator::instance().toNamed("/member-medical-info", {{"patientData", patient}, {"selectedTitle", title}});
        QTRY_COMPARE(m_app->currentView(), "memberMedicalInfoView");
        QTRY_VERIFY_WITH_TIMEOUT(!media()->tab1()->isLoading() && !media()->tab1()->moreData(), serverMs);
    }

    // Inserts a media record straight into the server, with no picture uploaded for it. That is
    // enough for tests that look at the grouping alone.
    QJsonObject storedMedia(const QString &memberId, const QString &entryType, const QString &date,
                            const QString &remarks) const
    {
        return m_server
            ->call("POST", "common/insertOne",
                   {{"useModel", "MemberMedia"},
                    {"useData",
                     QJsonObject{{"profileImage", "stored-elsewhere.jpg"},
                                 {"memberId", memberId},
                                 {"entryType", entryType},
                                 {"mediaDate", date},
                                 {"remarks", remarks}}}},
                   m_server->login(m_server->demoUser()))
            .body;
    }

    // One input and what must become of it. The date row types "15-08-1990\r", shows "Wed,
    // 15-08-1990" and holds "1990-08-15". An empty `value` means that the field holds what it
    // shows; an empty `savedKey` makes compareSaved() pass over the row.
    struct Typing
    {
        QString field;
        QString typed;    // key by key after pressing the field's input; "\r" is Return
        QString shown;    // what the field's input shows afterwards
        QString value;    // what the field holds, when not what it shows (a chosen id, a date)
        QString savedKey; // the record's key saving what is shown, if any
    };

    // Presses the field's input (a picker's opens its search box, a date's its calendar), types the
    // row into whatever took the keyboard and, for a picker, chooses the first row it then offers; a
    // calendar closes once it took the typed day.
    void typeInto(FormModel *form, const Typing &row)
    {
        const QString input = row.field + "Input";
        QVERIFY2(m_app->click(input), qPrintable(input));
        // Keys go on once a box that takes typing has the keyboard.
        const auto typingBox = [this] {
            // A text input is recognised by its cursorPosition property, whatever its type. A
            // read-only one does not count; where there is no readOnly property, the invalid
            // variant reads as false and the box is taken as writable.
            const QQuickItem *focused = m_app->window()->activeFocusItem();
            return focused && focused->metaObject()->indexOfProperty("cursorPosition") >= 0 &&
                !focused->property("readOnly").toBool();
        };
        // Keys sent before this would go to the item that had the focus earlier and be missing
        // from the text.
        QTRY_VERIFY2(typingBox(), qPrintable(input));
        for (const char key : row.typed.toLatin1()) {
            if (key == '\r')
                QTest::keyClick(m_app->window(), Qt::Key_Return);
            else
                QTest::keyClick(m_app->window(), key);
        }
        // The object names decide what kind of field it is: one without a picker or calendar has
        // no such object and skips that step. For a picker, the typed text must have brought the
        // wanted entry to the first row.
        if (QObject *picker = m_app->object(row.field + "Picker")) {
            QVERIFY(m_app->click(row.field + "Row0"));
            QTRY_VERIFY(!picker->property("visible").toBool());
        }
        if (const QObject *calendar = m_app->object(row.field + "Calendar"))
            QTRY_VERIFY(!calendar->property("visible").toBool());
        QTRY_COMPARE(m_app->item(input)->property("text").toString(), row.shown);
        // What is shown and what is held can differ: a picker shows a name and holds its id.
        QCOMPARE(form->field(row.field)->value(), row.value.isEmpty() ? row.shown : row.value);
    }

    // Takes a plain array by reference, so its length is deduced and no row can be missed by a
    // wrong count.
    template <std::size_t N>
    void compareSaved(const QJsonObject &saved, const Typing (&rows)[N])
    {
        for (const Typing &row : rows) {
            if (!row.savedKey.isEmpty())
                QCOMPARE(saved.value(row.savedKey).toString(), row.shown);
        }
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        START_CAMP_SERVER_FOR_CLIENT(m_server);
        // A real image, since the thumbnail must be able to decode it after the upload. The space
        // in its name takes part in the upload as well.
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(m_pictures.filePath("knee x-ray.jpg")));
    }

    // The client is closed here, while the server it talks to is still there.
    void cleanupTestCase() { m_app.reset(); }

    // Items of one day share a heading, other days and the other kind of media are apart.
    void mediaAreGroupedByDay()
    {
        // `this->` is needed because the new variable already hides the method of the same name in
        // its own initialiser.
        const QVariantMap patient = this->patient({{"patientName", "Joginder Singh"}});
        const QString id = patient.value("id").toString();
        QVERIFY(!id.isEmpty());
        // Three reports on two days and one record of another kind, stored with the older day
        // first. The page must sort the newest day to the front, giving 5 March two items and 4
        // March one; counting the "Case Taking" record would give three.
        storedMedia(id, "Report", "2026-03-04", "Blood sugar");
        storedMedia(id, "Report", "2026-03-05", "Knee x-ray");
        storedMedia(id, "Case Taking", "2026-03-05", "First visit notes");
        storedMedia(id, "Report", "2026-03-05", "Knee x-ray, side view");

        signIn(m_server->demoUser());
        openMedia(patient, "Report");
        QCOMPARE(media()->tab1()->title(), "Joginder Singh's Report Media");
        const QVariantList days = media()->dateGroups();
        QCOMPARE(days.size(), 2);
        QCOMPARE(days.at(0).toMap().value("heading").toString(), "05-Mar-2026");
        QCOMPARE(days.at(0).toMap().value("media").toList().size(), 2);
        QCOMPARE(days.at(1).toMap().value("heading").toString(), "04-Mar-2026");
        QCOMPARE(days.at(1).toMap().value("media").toList().size(), 1);
        // The items for the days appear after the model has its data, so they are polled.
        QTRY_VERIFY(m_app->item("mediaDay"));
    }

    // A picture is chosen with the keyboard in the app's own chooser, uploaded, entered with its
    // remarks and then shown, read with the login token, under its day.
    void pictureIsUploadedAndShown()
    {
        media()->prepareInputForm("NEW");
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QVERIFY(m_app->click("saveFormButton")); // no picture yet: refused, nothing sent
        QCOMPARE(lastToast(), "Media File is Required");
        QVERIFY(m_app->closeToasts());

        QVERIFY(m_app->click("uploadImageArea"));
        QObject *chooser = m_app->object("pictureChooser");
        QVERIFY(chooser);
        // `opened` becomes true once the popup has fully opened, and `visible` false once it has
        // fully closed. Waiting for both keeps the keys and clicks from falling into a transition.
        QTRY_VERIFY(chooser->property("opened").toBool());
        PictureFolderModel *folders = chooser->findChild<PictureFolderModel *>();
        QVERIFY(folders);
        // Points the chooser's model at the temporary directory, where the picture is the one
        // entry. Return can therefore choose it without moving the selection.
        folders->openFolder(m_pictures.path());
        QCOMPARE(folders->rowCount(), 1);
        QVERIFY(saveScreenshots(m_app->window(), "picture-chooser"));
        QTest::keyClick(m_app->window(), Qt::Key_Return);
        // Choosing starts the upload. The form may be saved only when a file is selected and its
        // upload has ended.
        QTRY_VERIFY2_WITH_TIMEOUT(media()->isFileSelected() && !media()->isFileUploading(), qPrintable(lastToast()),
                                  serverMs);
        QTRY_VERIFY(!chooser->property("visible").toBool());

        media()->form()->field("remarks")->edit("Knee x-ray after the camp");
        QVERIFY(m_app->click("saveFormButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "memberMedicalInfoView", serverMs);
        QTRY_VERIFY_WITH_TIMEOUT(!media()->tab1()->isLoading(), serverMs);
        // value(0) gives an empty map when there is no group or no item, so a missing picture
        // fails the comparisons below and does not crash.
        const QVariantMap today = media()->dateGroups().value(0).toMap();
        QCOMPARE(today.value("heading").toString(), DateTimeHandler::userDate(QDate::currentDate()));
        const QVariantMap item = today.value("media").toList().value(0).toMap();
        QCOMPARE(item.value("remarks").toString(), "Knee x-ray after the camp");
        // The saved record must name the file that the controller got from the upload.
        QCOMPARE(item.value("profileImage").toString(), media()->firstImageName());
        // Ready means that the picture has arrived and been decoded. The enum is cast because the
        // property is read as a plain int.
        QTRY_COMPARE_WITH_TIMEOUT(m_app->item("mediaThumbnail")->property("status").toInt(), int(CircleImage::Ready),
                                  serverMs);
        QVERIFY(saveScreenshots(m_app->window(), "member-medical-info"));
        QVERIFY(m_app->click("mediaItem"));
        QTRY_VERIFY(m_app->object("mediaPictureDialog")->property("opened").toBool());
        QTest::keyClick(m_app->window(), Qt::Key_Escape);
        QTRY_VERIFY(!m_app->object("mediaPictureDialog")->property("visible").toBool());
    }

    // "Add New" is offered only to accounts whose level holds the activity key.
    void addNewNeedsTheActivityKey_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("offered");
        QTest::newRow("cabin") << "1" << true;
        QTest::newRow("reception") << "reception" << false;
    }

    void addNewNeedsTheActivityKey()
    {
        QFETCH(QString, user);
        QFETCH(bool, offered);
        signIn(user);
        openTimeline(patient({{"patientName", "Joginder Singh"}}));
        // The right is checked in the controller and on the page. The button has to exist for both
        // users and is merely hidden for the one without the key.
        QCOMPARE(timeline()->mayAddNew(), offered);
        QCOMPARE(m_app->item("addNewButton")->isVisible(), offered);
    }

    // Without a recorded prescriber the server refuses the direct prescription and says why; with
    // one it is saved in the series "DIRECT" and leads the reloaded timeline.
    void directPrescriptionAppearsOnTheTimeline()
    {
        signIn("1");
        openTimeline(patient({{"patientName", "Harbhajan Singh"}}));
        timeline()->addNew();
        QTRY_COMPARE(m_app->currentView(), "directPrescriptionView");
        // The form is touched only when the controller has finished its own loading.
        QTRY_VERIFY(!direct()->busy());
        direct()->form()->field("visitDetails")->edit("Follow-up of knee pain");
        QVERIFY(m_app->click("savePrescriptionButton"));
        QTRY_VERIFY2_WITH_TIMEOUT(lastToast().contains("No Recorded Prescriber"), qPrintable(lastToast()), serverMs);
        // The refusal must leave the page open with the typed text in it, so that nothing has to
        // be entered again.
        QTRY_VERIFY(!direct()->busy());
        QCOMPARE(m_app->currentView(), "directPrescriptionView");
        QCOMPARE(direct()->form()->field("visitDetails")->value(), "Follow-up of knee pain");
        QVERIFY(AppNavigator::instance().back());
        // Each page must really be gone before the next step. Then timeline() can mean only the
        // page opened afterwards for the other patient.
        QTRY_VERIFY(!direct());
        QVERIFY(AppNavigator::instance().back());
        QTRY_VERIFY(!timeline());

        openTimeline(patient({{"patientName", "Joginder Singh"}}));
        // openTimeline() has waited for the complete list, so exactly one more row is expected
        // after saving.
        const int before = timeline()->tab1()->rowCount();
        timeline()->addNew();
        QTRY_COMPARE(m_app->currentView(), "directPrescriptionView");
        QTRY_VERIFY(!direct()->busy());
        FormModel *form = direct()->form();
        // field() gives null for a name the form does not have; these three fields must not be
        // part of a direct prescription.
        QVERIFY(!form->field("videoGraphyRemarks") && !form->field("prescribedBy") && !form->field("docFeedback"));
        // A picker's field is set to an id, not to the name the user sees.
        form->field("cabinMedicine")->edit(firstChoice(Catalogues::instance().cabinMedicineChoices()));
        form->field("cabinPotency")->edit("200");
        form->field("cabinPosology")->edit(firstChoice(Catalogues::instance().cabinPosologyChoices()));
        form->field("visitDetails")->edit("Knee better, sleep still poor");
        QVERIFY(saveScreenshots(m_app->window(), "direct-prescription"));
        QVERIFY(m_app->click("savePrescriptionButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "timelineView", serverMs);
        QTRY_COMPARE(lastToast(), "Direct Prescription Saved For Joginder Singh");
        // Both conditions are polled together: the list may not have begun to reload when the page
        // appears, and then still has the old count.
        QTRY_VERIFY_WITH_TIMEOUT(!timeline()->tab1()->isLoading() && timeline()->tab1()->rowCount() == before + 1,
                                 serverMs);
        const PrescriptionInfo newest = timeline()->tab1()->rows()->records<PrescriptionInfo>().first();
        QCOMPARE(newest.campSeries, "DIRECT");
        QCOMPARE(newest.visitDetails, "Knee better, sleep still poor");
        QCOMPARE(newest.cabinPotency, "200");
        QVERIFY(saveScreenshots(m_app->window(), "timeline"));
    }

    // "Modify" rewrites the cabin medicine, instructions and visit details, and nothing else.
    void modifyChangesOnlyWhatItMay()
    {
        const QString id = timeline()->tab1()->rows()->records<PrescriptionInfo>().first().id;
        // Taken before the change, as the measure for all the fields that must stay the same.
        const QJsonObject before = m_server->stored("Prescription", {{"_id", id}});
        timeline()->modify(id);
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        // The delete button may be missing or hidden; either way it is not offered here.
        QVERIFY(!m_app->item("deleteFormButton") || !m_app->item("deleteFormButton")->isVisible());
        FormModel *form = timeline()->form();
        // The form must open with the values of the chosen record, not empty.
        QCOMPARE(form->field("cabinPotency")->value(), "200");
        QCOMPARE(form->field("visitDetails")->value(), "Knee better, sleep still poor");
        form->field("cabinPotency")->edit("1M");
        form->field("specialInstructions")->edit("No coffee");
        QVERIFY(m_app->click("saveFormButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "timelineView", serverMs);

        const QJsonObject after = m_server->stored("Prescription", {{"_id", id}});
        QCOMPARE(after.value("cabinPotency").toString(), "1M");
        QCOMPARE(after.value("specialInstructions").toString(), "No coffee");
        // Compares each key the record had before. The two edited ones are left out, and so is
        // updatedAt, which may change with any save.
        for (const QString &key : before.keys()) {
            if (key != "cabinPotency" && key != "specialInstructions" && key != "updatedAt")
                QVERIFY2(after.value(key) == before.value(key), qPrintable(key));
        }
    }
    // Each kind of field keeps what is typed into it key by key, as its input shows it, as the field
    // holds it and as it is saved: the search box of a picker (choosing moves on to the potency), a
    // line that capitalises its words, boxes of several lines with and without capitals; on the new
    // patient's form a number (what is not a digit is dropped), a date typed as a day (Return takes
    // it) and a line with suggestions.
    void typedTextIsKeptByEveryFieldKind()
    {
        signIn("1");
        openTimeline(patient({{"patientName", "Joginder Singh"}}));
        timeline()->addNew();
        QTRY_COMPARE(m_app->currentView(), "directPrescriptionView");
        QTRY_VERIFY(!direct()->busy());
        // The second choice is taken on purpose. If the search box did not filter, the first row
        // would be another medicine and the comparison would fail.
        const QVariantMap medicine = Catalogues::instance().cabinMedicineChoices().value(1).toMap();
        const QString medicineName = medicine.value("mainValue").toString();
        // Two lines capitalise the first letter of each word and leave the rest: "ch 30 twice"
        // becomes "Ch 30 Twice". The last two rows keep "AT" and the small letters as typed. The
        // medicine has no savedKey because it is saved as an object, whose _id is checked further
        // down.
        const Typing prescription[] = {
            {"cabinMedicine", medicineName, medicineName, medicine.value("id").toString(), {}},
            {"cabinPotency", "ch 30 twice", "Ch 30 Twice", {}, "cabinPotency"},
            {"specialInstructions",
             "avoid coffee after 6 pm, Walk 20 min",
             "Avoid Coffee After 6 Pm, Walk 20 Min",
             {},
             "specialInstructions"},
            {"complaints", "Knee pain 3 days, worse AT night", "Knee pain 3 days, worse AT night", {}, {}},
            {"visitDetails",
             "Seen 2nd time, Better by 40 percent",
             "Seen 2nd time, Better by 40 percent",
             {},
             "visitDetails"},
        };
        for (const Typing &row : prescription) {
            typeInto(direct()->form(), row);
            // A failed check leaves typeInto() alone, not this test, so the loop has to stop by
            // itself.
            if (QTest::currentTestFailed())
                return;
            if (row.field == "cabinMedicine")
                QTRY_VERIFY(m_app->item("cabinPotencyInput")->hasActiveFocus());
        }
        QVERIFY(m_app->click("cabinPosologyInput"));
        QVERIFY(m_app->click("cabinPosologyRow0"));
        QTRY_VERIFY(!m_app->object("cabinPosologyPicker")->property("visible").toBool());
        QVERIFY(m_app->click("savePrescriptionButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "timelineView", serverMs);
        // The record is found by the visit details typed above, so prescription[4] must remain
        // that row, just as prescription[2] must remain the special instructions.
        const QJsonObject saved = m_server->stored("Prescription", {{"visitDetails", prescription[4].shown}});
        QCOMPARE(saved.value("cabinMedicine").toObject().value("_id").toString(), medicine.value("id").toString());
        compareSaved(saved, prescription);
        // While the reloaded list is still empty, value(0) gives a default record, so polling it
        // is harmless.
        QTRY_COMPARE_WITH_TIMEOUT(timeline()->tab1()->rows()->records<PrescriptionInfo>().value(0).specialInstructions,
                                  prescription[2].shown, serverMs);

        signIn(m_server->demoUser());
        AppNavigator::instance().toNamed("/pre-register");
        QTRY_COMPARE(m_app->currentView(), "preRegisterView");
        QVERIFY(m_app->click("addNewButton"));
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        // "98 140-12a345" loses its space, dash and letter and leaves the ten digits 9814012345.
        // The date's row ends in "\r", as Return is what makes the calendar take the typed day.
        const Typing newPatient[] = {
            {"patientName", "gurpreet kaur 2nd", "Gurpreet Kaur 2nd", {}, "patientName"},
            {"contactNo", "98 140-12a345", "9814012345", {}, "contactNo"},
            {"patientDob", "15-08-1990\r", "Wed, 15-08-1990", "1990-08-15", {}},
            {"district", "Moga East 2", "Moga East 2", {}, "district"},
        };
        FormModel *form = openScreen<PreRegisterController>("PreRegisterController")->form();
        for (const Typing &row : newPatient) {
            typeInto(form, row);
            if (QTest::currentTestFailed())
                return;
        }
        // The distance is a choice without a text input, so it is clicked and has no row above.
        QVERIFY(m_app->click("distanceCategoryChoice1"));
        QVERIFY(m_app->click("saveFormButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "preRegisterView", serverMs);
        const QJsonObject added = m_server->stored("Patient", {{"patientName", newPatient[0].shown}});
        compareSaved(added, newPatient);
        // The stored date may go on after the day, so only its beginning is compared with
        // "1990-08-15".
        QVERIFY2(added.value("patientDob").toString().startsWith(newPatient[2].value),
                 qPrintable(added.value("patientDob").toString()));
    }

    // Every page opened over another leaves by the back control in its bar, back to the page
    // beneath; a form holding typed input asks first, and "Cancel" keeps it open.
    void backControlClosesEveryPushedPage()
    {
        signIn("1");
        // The home page has nothing beneath it, so the back control must be missing or hidden
        // there.
        QVERIFY(!m_app->item("pageCloseButton") || !m_app->item("pageCloseButton")->isVisible());
        const QVariantMap joginder = patient({{"patientName", "Joginder Singh"}});
        // Route, arguments and the view expected for it. Each page is opened from the home page
        // and must lead back there.
        const std::tuple<const char *, QVariantMap, const char *> pages[] = {
            {"/timeline", {{"patientData", joginder}}, "timelineView"},
            {"/member-medical-info", {{"patientData", joginder}, {"selectedTitle", "Report"}}, "memberMedicalInfoView"},
            {"/direct-prescription", {{"patientData", joginder}}, "directPrescriptionView"},
            {"/patient-profile", {{"patientData", joginder}}, "patientProfileView"},
            {"/admin-notes", {}, "adminNotesView"},
            {"/reset-old", {}, "resetOldView"},
        };
        AppNavigator::instance().toNamed("/member-medical-info",
                                         {{"patientData", joginder}, {"selectedTitle", "Report"}});
        QTRY_COMPARE(m_app->currentView(), "memberMedicalInfoView");
        QVERIFY(m_app->click("addNewButton"));
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        // Nothing has been typed yet, so the form closes without a question. The second round
        // types something first.
        QVERIFY(m_app->click("formBackButton"));
        QTRY_COMPARE(m_app->currentView(), "memberMedicalInfoView");
        QVERIFY(m_app->click("addNewButton"));
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QVERIFY(m_app->click("remarksInput"));
        typeKeys(m_app->window(), "left knee");
        // The order matters: "Cancel" has to come first, as it keeps the form open for the second
        // question, while confirming closes it.
        for (const char *answer : {"alertCancel", "alertConfirm"}) {
            QVERIFY(m_app->click("formBackButton"));
            QVERIFY(m_app->click(answer));
            // The dialog must have vanished before the next press on the back button, which it
            // would otherwise cover.
            QTRY_VERIFY(!m_app->object("alertConfirmDialog")->property("visible").toBool());
            QTRY_COMPARE(m_app->currentView(),
                         QString(answer) == "alertCancel" ? "commonAreaView" : "memberMedicalInfoView");
        }
        QVERIFY(m_app->click("pageCloseButton"));
        QTRY_COMPARE(m_app->currentView(), "homePageView");
        for (const auto &[route, arguments, view] : pages) {
            AppNavigator::instance().toNamed(route, arguments);
            QTRY_COMPARE(m_app->currentView(), view);
            QVERIFY2(m_app->click("pageCloseButton"), view);
            QTRY_COMPARE(m_app->currentView(), "homePageView");
        }

        // Escape asks the same question, from the page on top only (the timeline beneath has its own).
        AppNavigator::instance().toNamed("/timeline", {{"patientData", joginder}});
        QTRY_COMPARE(m_app->currentView(), "timelineView");
        AppNavigator::instance().toNamed("/direct-prescription", {{"patientData", joginder}});
        QTRY_COMPARE(m_app->currentView(), "directPrescriptionView");
        QVERIFY(m_app->click("specialInstructionsInput"));
        // A single letter is enough to make the form hold typed input, so that leaving it asks.
        typeKeys(m_app->window(), "x");
        QTest::keyClick(m_app->window(), Qt::Key_Escape);
        QVERIFY(m_app->click("alertConfirm"));
        // Ending on the timeline and not on the home page shows that Escape closed one page, not
        // two.
        QTRY_COMPARE(m_app->currentView(), "timelineView");
    }
};

QTEST_MAIN(TestTimelineMedia)
#include "tst_timeline_media.moc"
