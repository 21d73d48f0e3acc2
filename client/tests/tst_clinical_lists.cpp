/*
 * Checks the videography, follow-up and repeat medicine desks by preparing patients through server
 * calls, as another device would, and then working the client's screens. The expected outcome is
 * read from the screen, from the notices and from the stored patient. One server serves the whole
 * class, so prescriptions, tokens and access rights set in one test are still there in the next.
 * The ids of the cabin and of one of its prescribers are fetched before the first test, and the
 * prepared patients depend on them.
 */
#include "forms/fields/form_model.h"
#include "navigation/app_navigator.h"
#include "notices/notice_center.h"
#include "screens/followUp/follow_up_controller.h"
#include "screens/patientProfile/patient_profile_controller.h"
#include "screens/repeatMedicine/repeat_medicine_controller.h"
#include "screens/videography/videography_controller.h"
#include "support/app_driver.h"
#include "support/camp_server.h"
#include "support/open_screen.h"
#include "support/screenshots.h"
#include "support/signed_in.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// Makes the statically linked QML module known to the engine; the screens could not be created
// without it.
Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

constexpr int serverMs = 30000;

VideographyController *videography() { return openScreen<VideographyController>("VideographyController"); }
PatientProfileController *profile() { return openScreen<PatientProfileController>("PatientProfileController"); }

// Builds a condition with a single key: is("status", 1) gives {"status": 1}. The value may be an
// array or object, so conditions nest, as in is("$and", ...).
QJsonObject is(const char *key, const QJsonValue &value) { return {{QLatin1String(key), value}}; }

// The loaded row of `tab` whose patient is called `name`; empty when there is none.
QVariantMap rowNamed(const ListTab &tab, const QString &name)
{
    // Looks through the rows loaded so far, not through the whole list on the server. Names are
    // compared exactly, and the first match is returned.
    for (int index = 0; index < tab.rows()->count(); ++index) {
        if (tab.rows()->get(index).value("patientName").toString() == name)
            return tab.rows()->get(index);
    }
    return {};
}

// How many items named `name` are shown in the item tree under `root`.
int visibleCount(QQuickItem *root, const QString &name)
{
    // isVisible also takes hidden ancestors into account, so a line inside a hidden row does not
    // count. The walk goes over the visual children, which includes the rows a list view creates,
    // and every row can hold an item of the same name.
    int count = root->objectName() == name && root->isVisible() ? 1 : 0;
    for (QQuickItem *child : root->childItems())
        count += visibleCount(child, name);
    return count;
}

} // namespace

// The clinical desks after the cabin against the real camp server: videography of the prescribed
// patients, the cabin's follow-up queue and repeat prescriptions.
class TestClinicalLists : public QObject
{
    Q_OBJECT

    std::unique_ptr<CampServer> m_server;
    std::unique_ptr<AppDriver> m_app;
    // Both ids are set once in initTestCase and hold for all tests, since the server is not
    // restarted between them.
    QString m_cabinId;      // the cabin account "1"
    QString m_prescriberId; // a prescriber seated in cabin "1"

    void signIn(const QString &user, const QString &route, const QString &view)
    {
        // Ends the running app before the next is built, so that two never exist side by side with
        // the same singletons.
        m_app.reset();
        m_app = std::make_unique<AppDriver>();
        QVERIFY(openSignedIn(*m_app, *m_server, user, route));
        QTRY_COMPARE(m_app->currentView(), view);
    }

    void waitForRows(const ListTab *tab, int rows)
    {
        // Both conditions are needed. When no rows are expected, a list that is still loading
        // could be empty too, and the loading flag keeps that from passing.
        QTRY_VERIFY_WITH_TIMEOUT(!tab->isLoading() && tab->rowCount() == rows, serverMs);
    }

    // Toasts are left as they are; a test that wants none in the picture closes them first.
    void shoot(const QString &name) { QVERIFY(saveScreenshots(m_app->window(), name)); }

    // Sends one request as `user`, with a login of its own, so the app's session is not involved.
    // Any status other than 200 is printed with the endpoint and the answer, and the body is
    // returned all the same; judging it is left to the caller.
    QJsonObject call(const QString &endpoint, const QJsonObject &body, const QString &user) const
    {
        const CampServer::Answer answer = m_server->call("POST", endpoint, body, m_server->login(user));
        if (answer.status != 200)
            qWarning("%s: %d %s", qPrintable(endpoint), answer.status,
                     QJsonDocument(answer.body).toJson(QJsonDocument::Compact).constData());
        return answer.body;
    }

    // The cabin prescribes for the allocated patient `patientId` with videography asked for.
    void prescribeWithVideography(const QString &patientId, const QString &instructions, const QString &remarks)
    {
        // An ordinary visit, hence no repeat and an empty helper. Empty `instructions` and
        // `remarks` are sent as they are, and the videography list then shows no line for them.
        // `isVideoGraphyRequired` is what brings the patient to that desk.
        const QJsonObject body{{"patientId", patientId},
                               {"prescribedBy", m_prescriberId},
                               {"campSeries", "C7"},
                               {"patientType", "NEW"},
                               {"visitDetails", "Tremor of both hands"},
                               {"complaints", ""},
                               {"specialInstructions", instructions},
                               {"isVideoGraphyRequired", true},
                               {"videoGraphyRemarks", remarks},
                               {"isRepeat", false},
                               {"repeatHelper", QJsonObject{}}};
        // Sent as the cabin account, the one in which m_prescriberId is seated.
        QVERIFY(!call("custom/savePatientPrescription", body, "1").isEmpty());
    }

    // The names in the read of pharmacy window `window` (100, 200 or 300), as its desk reads it.
    QStringList windowNames(qint64 window) const
    {
        // A patient who never had the field must count like one with false, so both forms are
        // accepted; the same holds for `isPrinted` below.
        const QJsonArray unset{is("isVideoGraphyRequired", false),
                               is("isVideoGraphyRequired", QJsonObject{{"$exists", false}})};
        const QJsonArray unprinted{is("isPrinted", false), is("isPrinted", QJsonObject{{"$exists", false}})};
        // The conditions are joined by "$and" because one JSON object cannot hold the key "$or"
        // twice.
        const QJsonArray where{is("rxWindow", window), is("status", 1), is("$or", unset), is("$or", unprinted)};
        const QJsonObject body{{"useModel", "Patient"},
                               {"useSort", "tokenNo"},
                               {"useMessage", "Patient Info"},
                               {"useWhere", is("$and", where)},
                               {"usePage", 1}};
        QStringList names;
        for (const QJsonValue &row :
             call("custom/getWindowsData", body, "pharmacy").value("data").toObject().value("docs").toArray())
            names << row.toObject().value("patientName").toString();
        return names;
    }

    // Answers the open videography dialog with `answer` ("" leaves it unanswered) and confirms.
    void answerVideography(const QString &name, const QString &answer)
    {
        VideographyController *desk = videography();
        const QVariantMap row = rowNamed(*desk->tab1(), name);
        QVERIFY(!row.isEmpty());
        // Opens the dialog through the controller with the row found by name, so the order of the
        // rows does not matter.
        desk->openConfirmation(row);
        QTRY_VERIFY(m_app->object("videographyConfirmDialog")->property("opened").toBool());
        // "YES" clicks the first choice and any other answer the second. With an empty answer the
        // confirm press below meets a dialog without a choice, which is the case one test looks
        // for.
        if (!answer.isEmpty())
            QVERIFY(m_app->click(answer == u"YES" ? "videoConfirmationChoice0" : "videoConfirmationChoice1"));
        QVERIFY(m_app->click("videographyConfirm"));
    }

    // The activity "allow_repeat_prescription" of the cabins' access level, set from another device.
    void allowRepeats(bool allowed)
    {
        // The stored rights are read first and sent back whole with one entry changed, so the
        // cabins' other activities keep their values. A client that is already signed in goes on
        // with the rights it has.
        QJsonObject level = m_server->stored("AccessLevel", {{"accessName", "Cabin"}});
        QJsonObject activities = level.value("activityControls").toObject();
        activities.insert("allow_repeat_prescription", allowed);
        const CampServer::Answer answer = m_server->call("PUT", "common/updateOne",
                                                         {{"useModel", "AccessLevel"},
                                                          {"useWhere", is("status", 1)},
                                                          {"useData", QJsonObject{{"activityControls", activities}}},
                                                          {"useUpdateWhere", level.value("_id")},
                                                          {"skipMiddleWare", true}},
                                                         m_server->login(m_server->demoUser()));
        QCOMPARE(answer.status, 200);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        START_CAMP_SERVER_FOR_CLIENT(m_server);
        // The cabin that signs in as "1" is stored with the contact "01".
        m_cabinId = m_server->stored("AdminStaff", {{"staffContact", "01"}}).value("_id").toString();
        m_prescriberId = m_server->stored("Prescriber", {{"cabinNumber", m_cabinId}}).value("_id").toString();
        // Without these ids no prescription or token could be prepared. A failure here makes Qt
        // Test skip the test functions, so the cause is reported once and at its source.
        QVERIFY(!m_cabinId.isEmpty() && !m_prescriberId.isEmpty());
    }

    void cleanupTestCase() { m_app.reset(); }

    // Two prescribed patients wait to be filmed. "YES" proposes the series' first token, 001, and the
    // server's number is stored; "NO" asks nothing more and records him as not filmed. Both leave the
    // list for their pharmacy window.
    void videographyTokensOrRejectsAndSendsOnToTheWindow()
    {
        QTest::failOnWarning(QRegularExpression(
            "qrc:/Curavel/app/(screens|patients|session|lists|navigation|widgets|notices|forms/fields)/"));
        // The two patients are taken from the server's data in the order of their numbers. Their
        // ids and names are kept from this read, as they leave the allocated level when they are
        // prescribed.
        const QJsonArray allocated = call("common/getAll",
                                          {{"useModel", "Patient"},
                                           {"useWhere", is("patientLevel", "ALLOCATED")},
                                           {"useSort", "allocatedNo"},
                                           {"useLimit", 10},
                                           {"usePage", 1}},
                                          m_server->demoUser())
                                         .value("data")
                                         .toObject()
                                         .value("docs")
                                         .toArray();
        QVERIFY(allocated.size() >= 2);
        const QJsonObject filmed = allocated.at(0).toObject();
        const QJsonObject refused = allocated.at(1).toObject();
        // Only the first patient gets a note and a remark, so each of the two lines must be shown
        // exactly once among the two rows.
        prescribeWithVideography(filmed.value("_id").toString(), "Take after food", "Film both hands at rest");
        prescribeWithVideography(refused.value("_id").toString(), "", "");
        const QString filmedName = filmed.value("patientName").toString();
        const QString refusedName = refused.value("patientName").toString();

        signIn("pharmacy", "/videography", "videographyView");
        VideographyController *desk = videography();
        waitForRows(desk->tab1(), 2);
        QTRY_COMPARE(desk->tab1()->title(), "Videography @ 2 Patients");
        // The note and remark lines only for the prescription that has them.
        QCOMPARE(visibleCount(m_app->window()->contentItem(), "noteLine"), 1);
        QCOMPARE(visibleCount(m_app->window()->contentItem(), "remarksLine"), 1);
        QVERIFY(m_app->closeToasts());
        shoot("videography");

        answerVideography(filmedName, {}); // nothing chosen: the dialog stays and nothing is sent
        // The screen's own dialog is still open for this patient, while the notice dialog that
        // proposes a token has not appeared.
        QVERIFY(!desk->confirming().isEmpty());
        QCOMPARE(NoticeCenter::instance().dialogKind(), NoticeCenter::NoDialog);
        shoot("videography-confirm");
        // Clicks in the dialog that stayed open; answerVideography would open it a second time.
        QVERIFY(m_app->click("videoConfirmationChoice0"));
        QVERIFY(m_app->click("videographyConfirm"));
        QTRY_COMPARE_WITH_TIMEOUT(NoticeCenter::instance().dialogTitle(), "Videography Token # : 001", serverMs);
        // The screen's dialog has handed over to the token dialog, so no patient is being
        // confirmed there any more although the token still awaits its answer.
        QVERIFY(desk->confirming().isEmpty());
        shoot("videography-token");
        QVERIFY(m_app->click("alertConfirm"));
        QTRY_VERIFY_WITH_TIMEOUT(lastToast().startsWith("Videography Token # 001"), serverMs);
        // The token is stored as the number 1; the zeros of "001" belong to the display.
        QCOMPARE(m_server->stored("Patient", {{"_id", filmed.value("_id")}}).value("videographyTokenNo").toInteger(),
                 1);
        waitForRows(desk->tab1(), 1);

        answerVideography(refusedName, "NO");
        QTRY_VERIFY_WITH_TIMEOUT(lastToast().startsWith("Videography Not Performed"), serverMs);
        // A refusal ends with a toast alone, without the token dialog that follows a "YES".
        QCOMPARE(NoticeCenter::instance().dialogKind(), NoticeCenter::NoDialog);
        QTRY_VERIFY(desk->confirming().isEmpty());
        const QJsonObject notFilmed = m_server->stored("Patient", {{"_id", refused.value("_id")}});
        // Zero stands for no token: toInteger also gives 0 when the field is missing.
        QCOMPARE(notFilmed.value("videographyTokenNo").toInteger(), 0);
        QCOMPARE(notFilmed.value("patientLevel").toString(), "PRESCRIBED");
        waitForRows(desk->tab1(), 0);

        for (const QJsonObject &patient : {filmed, refused}) {
            const QJsonObject stored = m_server->stored("Patient", {{"_id", patient.value("_id")}});
            // The window is the one stored with the patient, not a fixed one. The window's read
            // leaves out patients who still need videography, so being listed shows that this mark
            // is gone for the filmed patient and for the refused one.
            QVERIFY(windowNames(stored.value("rxWindow").toInteger()).contains(stored.value("patientName").toString()));
        }
    }

    // The proposal as shown: at least three digits.
    void tokenIsPaddedToThreeDigits_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one") << qint64(1) << "001";
        QTest::newRow("two digits") << qint64(42) << "042";
        // Three digits are a minimum and not a limit: 1234 keeps all four.
        QTest::newRow("four digits") << qint64(1234) << "1234";
    }

    void tokenIsPaddedToThreeDigits()
    {
        QFETCH(qint64, number);
        QFETCH(QString, shown);
        // A static function, so this test needs no screen and no sign-in.
        QCOMPARE(VideographyController::tokenText(number), shown);
    }

    // The cabin's queue comes fifty at a time while scrolling; a row opens the profile for an ordinary
    // prescription and records the cabin entry.
    void followUpPagesFiftyWhileScrolling()
    {
        QTest::failOnWarning(QRegularExpression(
            "qrc:/Curavel/app/(screens|patients|session|lists|navigation|widgets|notices|forms/fields)/"));
        // The same category is used for the patient and for his token.
        const QString category =
            m_server->stored("DistanceCategory", {{"distanceCategory", "Local (Up To 10 Km)"}}).value("_id").toString();
        // Fifty-five patients are more than one page of fifty, whatever else is in the queue.
        for (int number = 1; number <= 55; ++number) {
            // The number runs through the record to keep the patients apart. The contact is filled
            // up to five digits after "98150", so number 7 gives 9815000007, ten digits like the
            // others.
            const QJsonObject patient{{"profileImage", ""},
                                      {"patientType", "OLD"},
                                      {"allocatedNoDisplay", QString("C5-%1").arg(number)},
                                      {"prescribedBy", m_prescriberId},
                                      {"campSeries", "C5"},
                                      {"allocatedNo", QString::number(number)},
                                      {"patientName", QString("Returning Patient %1").arg(number)},
                                      {"favourOf", "S/O"},
                                      {"favourName", "Ram Lal"},
                                      {"contactNo", QString("98150%1").arg(number, 5, 10, QChar('0'))},
                                      {"patientDob", "1970-05-01"},
                                      {"district", "ludhiana"},
                                      {"distanceCategory", category}};
            QVERIFY(!call("common/insertOne",
                          {{"useModel", "Patient"}, {"useWhere", is("status", 1)}, {"useData", patient}},
                          m_server->demoUser())
                         .isEmpty());
            // The id is found through the name, which works because each name carries its own
            // number.
            const QString id =
                m_server->stored("Patient", {{"patientName", patient.value("patientName")}}).value("_id").toString();
            QVERIFY(!id.isEmpty());
            // The token for this cabin is what puts the patient into its queue; the insert alone
            // does not name the cabin.
            QVERIFY(!call("custom/assignTokenOldPatient",
                          {{"patientId", id},
                           {"distanceCategoryId", category},
                           {"tokenCabin", m_cabinId},
                           {"possibleToken", "1100"},
                           {"adminNote", ""},
                           {"campSeries", "C7"}},
                          m_server->demoUser())
                         .isEmpty());
        }
        // Counted on the server instead of taken as 55, since the camp may already have patients
        // waiting. The limit of 1000 brings them in one page.
        const int queued =
            int(call("common/getAll",
                     {{"useModel", "Patient"},
                      {"useWhere", is("$and", QJsonArray{is("patientLevel", "TOKEN"), is("tokenCabin", m_cabinId)})},
                      {"useLimit", 1000},
                      {"usePage", 1}},
                     m_server->demoUser())
                    .value("data")
                    .toObject()
                    .value("docs")
                    .toArray()
                    .size());
        // More than 50 means there is a second page, and fewer than 100 means it is the last, so a
        // single scroll to the end must load everybody.
        QVERIFY(queued > 50 && queued < 100);

        // Signed in only now, so that the first read already finds the full queue.
        signIn("1", "/follow-up", "followUpView");
        auto *queue = openScreen<FollowUpController>("FollowUpController");
        QVERIFY(queue->mayOpenRows());
        waitForRows(queue->tab1(), 50);
        // The title counts the rows loaded so far, hence 50 although more patients are waiting; it
        // reaches the full number after the second page.
        QTRY_COMPARE(queue->tab1()->title(), "Follow Up @ 50 Patients");
        QCOMPARE(queue->tab1()->pageDocument().value(QStringLiteral("useLimit")).toInteger(), 50);
        QVERIFY(m_app->closeToasts());
        shoot("follow-up");

        QObject *rows = m_app->object("rowsTab1");
        QVERIFY(rows);
        // Called by name because Qt keeps the C++ class of the list view private. Reaching the end
        // is what makes the list ask for its next page.
        QMetaObject::invokeMethod(rows, "positionViewAtEnd");
        // The second page is added to the first: with 55 in the queue, 50 rows stay and 5 join
        // them.
        waitForRows(queue->tab1(), queued);
        QCOMPARE(queue->tab1()->pageDocument().value(QStringLiteral("usePage")).toInteger(), 2);
        QTRY_COMPARE(queue->tab1()->title(), QString("Follow Up @ %1 Patients").arg(queued));

        const QVariantMap first = queue->tab1()->rows()->get(0);
        queue->openPatient(first);
        QTRY_COMPARE(m_app->currentView(), "patientProfileView");
        QVERIFY(!AppNavigator::instance().arguments().value("isRepeat").toBool());
        // The profile can be showing before the server has noted the entry, so the record is
        // polled.
        QTRY_VERIFY_WITH_TIMEOUT(
            m_server->stored("Patient", {{"_id", first.value("id").toString()}}).value("isInCabin").toBool(), serverMs);

        // Another kind of account sees its queue but opens nothing.
        signIn(m_server->demoUser(), "/follow-up", "followUpView");
        QVERIFY(!openScreen<FollowUpController>("FollowUpController")->mayOpenRows());
    }

    // Repeat medicine lists nothing without a search; a repeat prescription is saved while the cabins
    // may write repeats, and refused with the server's notice once that permission is taken away.
    void repeatSaveFollowsThePermission()
    {
        QTest::failOnWarning(QRegularExpression(
            "qrc:/Curavel/app/(screens|patients|session|lists|navigation|widgets|notices|forms/fields)/"));
        signIn("1", "/repeat-medicine", "repeatMedicineView");
        auto *repeat = openScreen<RepeatMedicineController>("RepeatMedicineController");
        // Nothing has been typed yet, so this press is the search without a term.
        QVERIFY(m_app->click("searchButton"));
        waitForRows(repeat->tab1(), 0);

        // Searches a patient, opens him as a repeat and presses save, but does not judge the
        // result, because the two callers expect opposite ones. The name has to match exactly one
        // patient, since row 0 is opened.
        const auto saveRepeat = [&](const QString &name) {
            repeat->editSearch(0, name);
            QVERIFY(m_app->click("searchButton"));
            waitForRows(repeat->tab1(), 1);
            QVERIFY(repeat->mayOpenRows());
            repeat->openPatient(repeat->tab1()->rows()->get(0));
            QTRY_COMPARE(m_app->currentView(), "patientProfileView");
            QVERIFY(AppNavigator::instance().arguments().value("isRepeat").toBool());
            // Typing and saving wait until the profile is idle, because a save press on a busy
            // profile sends nothing.
            QTRY_VERIFY(!profile()->busy());
            profile()->form()->field("visitDetails")->edit("Same complaints, asks for the same medicine");
            QVERIFY(m_app->click("savePrescriptionButton"));
        };

        saveRepeat("Rajwinder");
        QVERIFY(m_app->closeToasts());
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "repeatMedicineView", serverMs);
        QTRY_COMPARE(NoticeCenter::instance().dialogTitle(), "PATIENT PRESCRIBED");
        QCOMPARE(m_server->stored("Patient", {{"patientName", "Rajwinder Kaur"}}).value("patientLevel").toString(),
                 "PRESCRIBED");
        // Answers the dialog by its serial, so that it no longer stands over the list for the
        // picture and for the second search.
        NoticeCenter::instance().answerDialog(NoticeCenter::instance().dialogSerial(), true);
        shoot("repeat-medicine");

        // The right is withdrawn while the cabin stays signed in. Its client still lets the row be
        // opened, so the refusal has to come from the server when the prescription is saved.
        allowRepeats(false);
        saveRepeat("Darshan");
        QTRY_VERIFY_WITH_TIMEOUT(!lastToast().isEmpty(), serverMs);
        QCOMPARE(NoticeCenter::instance().toasts()->kinds().last(), "error");
        // After a refusal the profile stays open, whereas the successful save went back to the
        // list.
        QCOMPARE(m_app->currentView(), "patientProfileView");
        QVERIFY(m_server->stored("Patient", {{"patientName", "Darshan Lal"}}).value("patientLevel").toString() !=
                u"PRESCRIBED");

        // Signed in afresh, the cabin sees the rows but opens none.
        signIn("1", "/repeat-medicine", "repeatMedicineView");
        QVERIFY(!openScreen<RepeatMedicineController>("RepeatMedicineController")->mayOpenRows());
        // Gives the cabins their right back, so the shared server ends as it began in this
        // respect.
        allowRepeats(true);
    }
};

// The moc code for the class above is included last because it needs the complete class
// definition.
QTEST_MAIN(TestClinicalLists)
#include "tst_clinical_lists.moc"
