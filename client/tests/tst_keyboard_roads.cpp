#include "catalogues/catalogues.h"
#include "notices/notice_center.h"
#include "screens/caseAllocated/case_allocated_controller.h"
#include "screens/caseAllocation/case_allocation_controller.h"
#include "screens/loginControls/login_controls_controller.h"
#include "screens/outerReception/outer_reception_controller.h"
#include "screens/patientProfile/patient_profile_controller.h"
#include "screens/pharmacyWindow/pharmacy_window_controller.h"
#include "screens/preRegister/pre_register_controller.h"
#include "screens/print/print_controller.h"
#include "support/app_driver.h"
#include "support/camp_server.h"
#include "support/key_desk.h"
#include "support/open_screen.h"
#include "support/signed_in.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

constexpr int serverMs = 30000;

} // namespace

// Each desk's daily road walked with the keyboard alone, against the real camp server: after the
// desk's screen opens, only key events reach the window, and the result is read back from the
// server as another device would.
class TestKeyboardRoads : public QObject
{
    Q_OBJECT

    std::unique_ptr<CampServer> m_server;
    std::unique_ptr<AppDriver> m_app;
    std::unique_ptr<KeyDesk> m_keys;
    QString m_allocatedId; // the patient the allocation desk sent to a cabin

    void open(const QString &user, const QString &route, const QString &view)
    {
        m_keys.reset();
        m_app.reset();
        m_app = std::make_unique<AppDriver>();
        QVERIFY(openSignedIn(*m_app, *m_server, user, route));
        QTRY_COMPARE(m_app->currentView(), view);
        m_keys = std::make_unique<KeyDesk>(m_app->window());
    }

    // What the road took, for comparing desks and changes: keys pressed and seconds from the first
    // key to the stored result.
    void tell(const char *road) const { qInfo("%s: %d keys, %.1f s", road, m_keys->keystrokes(), m_keys->seconds()); }

    // The list's rows have arrived and the keyboard is where the desk's work starts.
    void waitForRows(const ListPageController &list, const QString &focusName)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!list.tab1()->isLoading() && list.tab1()->rowCount() > 0, serverMs);
        QTRY_VERIFY(m_keys->focusIn(focusName));
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        START_CAMP_SERVER_FOR_CLIENT(m_server);
    }

    void cleanup()
    {
        // A road that failed half way may leave its result dialog up, over the next road's window.
        NoticeCenter &notices = NoticeCenter::instance();
        if (notices.dialogKind() != NoticeCenter::NoDialog)
            notices.answerDialog(notices.dialogSerial(), false);
        m_keys.reset();
        m_app.reset();
    }

    // Reception registers a new patient (Ctrl+N, the fields by Tab, Enter saves), then outer reception
    // finds him by his name and gives him his token with Enter on his row.
    void receptionRegistersAndTokensAPatient()
    {
        open(m_server->demoUser(), "/pre-register", "preRegisterView");
        waitForRows(*openScreen<PreRegisterController>("PreRegisterController"), "searchTab1");
        m_keys->key(Qt::Key_N, Qt::ControlModifier);
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QTRY_VERIFY(m_keys->focusIn("patientNameInput"));
        m_keys->type("gurpreet kaur");
        QVERIFY(m_keys->tabTo("favourNameInput"));
        m_keys->type("balwant singh");
        QVERIFY(m_keys->tabTo("contactNoInput"));
        m_keys->type("9815012345");
        QVERIFY(m_keys->tabTo("distanceCategoryInput"));
        m_keys->key(Qt::Key_Space);
        QVERIFY(m_keys->tabTo("districtInput"));
        m_keys->type("moga");
        m_keys->key(Qt::Key_Return);
        // His number is a registered patient's: the warning is answered "Save" with Enter.
        QTRY_COMPARE_WITH_TIMEOUT(NoticeCenter::instance().dialogTitle(), "Possible Duplicate", serverMs);
        QTRY_VERIFY(m_keys->focusIn("alertConfirm"));
        m_keys->key(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "preRegisterView", serverMs);
        const QJsonObject registered = m_server->stored("Patient", {{"patientName", "Gurpreet Kaur"}});
        QCOMPARE(registered.value("contactNo").toString(), "9815012345");
        QCOMPARE(registered.value("district").toString(), "moga");
        tell("registration");

        open(m_server->demoUser(), "/outer-reception", "outerReceptionView");
        auto *desk = openScreen<OuterReceptionController>("OuterReceptionController");
        waitForRows(*desk, "searchTab1");
        m_keys->type("gurpreet");
        m_keys->key(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!desk->tab1()->isLoading() && desk->tab1()->rowCount() == 1, serverMs);
        m_keys->key(Qt::Key_Tab);
        QVERIFY(m_keys->focusIn("rowsTab1"));
        m_keys->key(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(
            m_server->stored("Patient", {{"patientName", "Gurpreet Kaur"}}).value("patientLevel").toString(), "TOKEN",
            serverMs);
        tell("outer reception");
    }

    // Allocation takes the top patient with Enter and picks his case taker by typing a part of the
    // name; Tab chooses and moves on to Save.
    void allocationAllocatesTheTopPatient()
    {
        open(m_server->demoUser(), "/case-allocation", "caseAllocationView");
        auto *desk = openScreen<CaseAllocationController>("CaseAllocationController");
        waitForRows(*desk, "searchTab1");
        const QString top = desk->tab1()->rows()->get(0).value("id").toString();
        m_allocatedId = top;
        m_keys->key(Qt::Key_Tab);
        QVERIFY(m_keys->focusIn("rowsTab1"));
        m_keys->key(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "commonAreaView", serverMs);
        const QVariantMap caseTaker = Catalogues::instance().doctorChoices().value(1).toMap();
        const QString name = caseTaker.value("mainValue").toString();
        QVERIFY2(!name.isEmpty(), "the demo camp has case takers");
        QVERIFY(m_keys->tabTo("select_doctorInput"));
        m_keys->key(Qt::Key_Return);
        QTRY_VERIFY(m_keys->focusIn("select_doctorSearch"));
        m_keys->type(name.section(' ', 1, 1).toLower()); // the first name, after the title
        m_keys->key(Qt::Key_Tab);
        QCOMPARE(desk->form()->field("select_doctor")->value(), caseTaker.value("id").toString());
        QVERIFY(m_keys->tabTo("saveFormButton"));
        m_keys->key(Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "caseAllocationView", serverMs);
        const QJsonObject stored = m_server->stored("Patient", {{"_id", top}});
        QCOMPARE(stored.value("patientLevel").toString(), "ALLOCATED");
        QCOMPARE(stored.value("doctor").toObject().value("_id").toString(), caseTaker.value("id").toString());
        tell("allocation");
    }

    // The cabin walks down to the patient just allocated and opens him with Enter, picks a cabin
    // medicine by typing, writes the potency, picks the posology, writes the special instructions and
    // the visit details, chooses his prescriber and saves with Ctrl+S. Escape in a picker closes the
    // picker only.
    void cabinPrescribesForTheAllocatedPatient()
    {
        open("1", "/case-allocated", "caseAllocatedView");
        auto *cabin = openScreen<CaseAllocatedController>("CaseAllocatedController");
        waitForRows(*cabin, "searchTab1");
        QVERIFY2(!m_allocatedId.isEmpty(), "the allocation road ran first");
        const QString patientId = m_allocatedId;
        int row = 0;
        while (row < cabin->tab1()->rowCount() && cabin->tab1()->rows()->get(row).value("id").toString() != patientId)
            ++row;
        QVERIFY(row < cabin->tab1()->rowCount());
        m_keys->key(Qt::Key_Tab);
        for (int down = 0; down < row; ++down)
            m_keys->key(Qt::Key_Down);
        m_keys->key(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "patientProfileView", serverMs);
        auto *profile = openScreen<PatientProfileController>("PatientProfileController");
        QTRY_VERIFY_WITH_TIMEOUT(!profile->busy(), serverMs); // the patient and his draft have arrived

        const QVariantMap medicine = Catalogues::instance().cabinMedicineChoices().value(1).toMap();
        QVERIFY(m_keys->tabTo("cabinMedicineInput"));
        m_keys->key(Qt::Key_Return);
        QTRY_VERIFY(m_keys->focusIn("cabinMedicineSearch"));
        m_keys->key(Qt::Key_Escape);
        QTRY_VERIFY(m_keys->focusIn("cabinMedicineInput"));
        QCOMPARE(m_app->currentView(), "patientProfileView");
        m_keys->key(Qt::Key_Return);
        QTRY_VERIFY(m_keys->focusIn("cabinMedicineSearch"));
        m_keys->type(medicine.value("mainValue").toString().toLower());
        m_keys->key(Qt::Key_Return);
        // The chosen medicine sends the keyboard on to its potency.
        QTRY_VERIFY(m_keys->focusIn("cabinPotencyInput"));
        m_keys->type("200");
        m_keys->key(Qt::Key_Tab);
        QVERIFY(m_keys->focusIn("cabinPosologyInput"));
        m_keys->key(Qt::Key_Down);
        QTRY_VERIFY(m_keys->focusIn("cabinPosologySearch"));
        m_keys->key(Qt::Key_Down);
        m_keys->key(Qt::Key_Return);
        QVERIFY(m_keys->tabTo("specialInstructionsInput"));
        m_keys->type("after food");
        QVERIFY(m_keys->tabTo("visitDetailsInput"));
        m_keys->type("knee pain");
        QVERIFY(m_keys->tabTo("prescribedByInput"));
        m_keys->key(Qt::Key_Space);
        m_keys->key(Qt::Key_S, Qt::ControlModifier);
        const auto errors = [&] {
            QStringList all;
            for (FormField *field : profile->form()->fields())
                all << field->name() + ": " + field->error() + " = " + field->value();
            return all.join("; ");
        };
        QTRY_VERIFY2_WITH_TIMEOUT(m_app->currentView() == "caseAllocatedView", qPrintable(errors()), serverMs);

        const CampServer::Answer answer = m_server->call("POST", "common/getAll",
                                                         {{"useModel", "Prescription"},
                                                          {"useWhere", QJsonObject{{"patientId", patientId}}},
                                                          {"useLimit", 10},
                                                          {"usePage", 1}},
                                                         m_server->login(m_server->demoUser()));
        const QJsonArray saved = answer.body.value("data").toObject().value("docs").toArray();
        QCOMPARE(saved.size(), 1);
        const QJsonObject prescription = saved.first().toObject();
        QCOMPARE(prescription.value("cabinMedicine").toObject().value("_id").toString(),
                 medicine.value("id").toString());
        QCOMPARE(prescription.value("cabinPotency").toString(), "200");
        QCOMPARE(prescription.value("cabinPosology").toObject().value("_id").toString(),
                 Catalogues::instance().cabinPosologyChoices().value(1).toMap().value("id").toString());
        QCOMPARE(prescription.value("specialInstructions").toString(), "After Food");
        QCOMPARE(prescription.value("visitDetails").toString(), "knee pain");
        tell("cabin");
        // The result dialog is closed with Enter too.
        QTRY_COMPARE(NoticeCenter::instance().dialogTitle(), "PATIENT PRESCRIBED");
        QTRY_VERIFY(m_keys->focusIn("messageDialogButton"));
        m_keys->key(Qt::Key_Return);
        QTRY_COMPARE(NoticeCenter::instance().dialogKind(), NoticeCenter::NoDialog);
    }

    // A pharmacy window makes its print batch with Ctrl+P: the print screen opens on the batch's
    // document, and the patient is stored as printed.
    void windowCreatesAPrintBatch()
    {
        open("pharmacy", "/pharmacy-window1", "pharmacyWindow1View");
        auto *queue = openScreen<PharmacyWindowController>("PharmacyWindow1Controller");
        QTRY_VERIFY_WITH_TIMEOUT(!queue->tab1()->isLoading() && queue->tab1()->rowCount() > 0, serverMs);
        const QString patient = queue->tab1()->rows()->get(0).value("patientName").toString();
        QTRY_VERIFY(m_app->item("createPrintBatchButton")->isVisible());
        m_keys->key(Qt::Key_P, Qt::ControlModifier);
        // Asked first how many slips it prints; Enter confirms.
        QTRY_VERIFY_WITH_TIMEOUT(NoticeCenter::instance().dialogTitle().startsWith("Print "), serverMs);
        QTRY_VERIFY(m_keys->focusIn("alertConfirm"));
        m_keys->key(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "printView", serverMs);
        auto *print = openScreen<PrintController>("PrintController");
        QTRY_VERIFY_WITH_TIMEOUT(!print->busy() && print->pageCount() > 0, serverMs);
        QVERIFY(print->documentBytes().startsWith("%PDF"));
        QVERIFY(!m_server->stored("Patient", {{"patientName", patient}}).value("printBatch").toString().isEmpty());
        tell("print batch");
    }

    // An administrator adds a staff account with Ctrl+N: the level from the drop-down (Space opens it,
    // Down moves, Enter chooses), then name, cabin number and password, and Enter saves.
    void administratorAddsAStaffAccount()
    {
        open(m_server->demoUser(), "/login-controls", "loginControlsView");
        auto *controls = openScreen<LoginControlsController>("LoginControlsController");
        waitForRows(*controls, "searchTab1");
        QTRY_VERIFY_WITH_TIMEOUT(!controls->tab(1)->isLoading() && controls->tab(1)->rowCount() > 1, serverMs);
        // Nothing is chosen yet: the first Down comes to the first level, the second to the next.
        const QString level = controls->tab(1)->rows()->get(1).value("id").toString();
        QTRY_VERIFY(m_app->item("addNewButton")->isVisible());
        m_keys->key(Qt::Key_N, Qt::ControlModifier);
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QTRY_VERIFY(m_keys->focusIn("accessLevelInput"));
        m_keys->key(Qt::Key_Space);
        QObject *popup = m_app->object("accessLevelInput")->property("popup").value<QObject *>();
        QTRY_VERIFY(popup->property("opened").toBool());
        m_keys->key(Qt::Key_Down);
        m_keys->key(Qt::Key_Down);
        m_keys->key(Qt::Key_Return);
        QTRY_VERIFY(!popup->property("visible").toBool());
        QCOMPARE(controls->form()->field("accessLevel")->value(), level);
        QVERIFY(m_keys->tabTo("staffNameInput"));
        m_keys->type("harpreet");
        QVERIFY(m_keys->tabTo("staffContactInput"));
        m_keys->type("47");
        QVERIFY(m_keys->tabTo("staffPasswordInput"));
        m_keys->type("secret47");
        m_keys->key(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "loginControlsView", serverMs);
        const QJsonObject staff = m_server->stored("AdminStaff", {{"staffName", "Harpreet"}});
        QCOMPARE(staff.value("accessLevel").toObject().value("_id").toString(), level);
        QCOMPARE(staff.value("staffContact").toString(), "47");
        tell("staff account");
    }
};

QTEST_MAIN(TestKeyboardRoads)
#include "tst_keyboard_roads.moc"
