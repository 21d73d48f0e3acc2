#include "catalogues/catalogues.h"
#include "forms/fields/form_model.h"
#include "navigation/app_navigator.h"
#include "navigation/main_binding.h"
#include "notices/notice_center.h"
#include "screens/caseAllocated/case_allocated_controller.h"
#include "screens/caseAllocation/case_allocation_controller.h"
#include "screens/patientProfile/patient_profile_controller.h"
#include "support/app_driver.h"
#include "support/camp_server.h"
#include "support/open_screen.h"
#include "support/screenshots.h"
#include "support/signed_in.h"

#include <QJsonArray>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

constexpr int serverMs = 30000;

PatientProfileController *profile() { return openScreen<PatientProfileController>("PatientProfileController"); }

} // namespace

// The cabin side of the camp against the real camp server: allocation at the desk, the cabin's
// entry and the prescription written in the patient's profile.
class TestCabinDesk : public QObject
{
    Q_OBJECT

    std::unique_ptr<CampServer> m_server;
    std::unique_ptr<AppDriver> m_app;
    QString m_allocatedId; // the patient allocated by the first test

    // The active prescriptions of a patient, read as another device would.
    QJsonArray prescriptionsOf(const QString &patientId) const
    {
        const CampServer::Answer answer = m_server->call("POST", "common/getAll",
                                                         {{"useModel", "Prescription"},
                                                          {"useWhere", QJsonObject{{"patientId", patientId}}},
                                                          {"useLimit", 100},
                                                          {"usePage", 1}},
                                                         m_server->login(m_server->demoUser()));
        return answer.body.value("data").toObject().value("docs").toArray();
    }

    void signIn(const QString &user, const QString &route, const QString &view)
    {
        m_app.reset();
        m_app = std::make_unique<AppDriver>();
        QVERIFY(openSignedIn(*m_app, *m_server, user, route));
        QTRY_COMPARE(m_app->currentView(), view);
    }

    // Opens the profile of the allocated patient from the cabin's list, as the row press does.
    void openAllocatedProfile()
    {
        CaseAllocatedController *allocated = openScreen<CaseAllocatedController>("CaseAllocatedController");
        QTRY_VERIFY_WITH_TIMEOUT(!allocated->tab1()->isLoading() && allocated->tab1()->rows()->count() > 0, serverMs);
        QVariantMap row;
        for (int index = 0; index < allocated->tab1()->rows()->count(); ++index) {
            if (allocated->tab1()->rows()->get(index).value("id").toString() == m_allocatedId)
                row = allocated->tab1()->rows()->get(index);
        }
        QVERIFY(!row.isEmpty());
        allocated->openPatient(row);
        QTRY_COMPARE(m_app->currentView(), "patientProfileView");
        QTRY_VERIFY(!profile()->busy());
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        START_CAMP_SERVER_FOR_CLIENT(m_server);
    }

    void cleanupTestCase() { m_app.reset(); }

    // The desk proposes the series' next number, needs a case taker, and the
    // patient moves to the allocated list; the cabin's opening records his entry.
    void tokenedPatientIsAllocatedAndEntersTheCabin()
    {
        signIn(m_server->demoUser(), "/case-allocation", "caseAllocationView");
        CaseAllocationController *desk = openScreen<CaseAllocationController>("CaseAllocationController");
        QTRY_VERIFY_WITH_TIMEOUT(!desk->tab1()->isLoading() && desk->tab1()->rows()->count() == 4, serverMs);
        QTRY_COMPARE(desk->tab1()->title(), "Case Allocation @ 4 Patients");
        m_allocatedId = desk->tab1()->rows()->get(0).value("id").toString();

        desk->allocate(m_allocatedId);
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "commonAreaView", serverMs);
        const QString title = m_app->item("formPageTitle")->property("text").toString();
        QVERIFY2(title.startsWith("New Regn # : C7-"), qPrintable(title));
        QVERIFY(m_app->click("saveFormButton")); // no case taker: the field says so, nothing is sent
        QVERIFY(!desk->form()->field("select_doctor")->error().isEmpty());
        QCOMPARE(m_app->currentView(), "commonAreaView");

        desk->form()
            ->field("select_doctor")
            ->edit(Catalogues::instance().doctorChoices().value(1).toMap().value("id").toString());
        QVERIFY(m_app->click("saveFormButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "caseAllocationView", serverMs);
        const QJsonObject stored = m_server->stored("Patient", {{"_id", m_allocatedId}});
        QCOMPARE(stored.value("patientLevel").toString(), "ALLOCATED");
        QCOMPARE("New Regn # : " + stored.value("allocatedNoDisplay").toString(), title);
        QTRY_VERIFY_WITH_TIMEOUT(!desk->tab1()->isLoading() && desk->tab1()->rows()->count() == 3, serverMs);

        signIn("1", "/case-allocated", "caseAllocatedView");
        openAllocatedProfile();
        QTRY_VERIFY_WITH_TIMEOUT(m_server->stored("Patient", {{"_id", m_allocatedId}}).value("isInCabin").toBool(),
                                 serverMs);
    }

    // A medicine needs its potency and posology; nothing is sent until it has them.
    void cabinMedicineRule_data()
    {
        QTest::addColumn<QString>("potency");
        QTest::addColumn<bool>("posology");
        QTest::addColumn<QString>("notice");
        QTest::newRow("no potency") << "" << true << "Cabin Potency Required";
        QTest::newRow("no posology") << "30" << false << "Cabin Posology Required";
    }

    void cabinMedicineRule()
    {
        QFETCH(QString, potency);
        QFETCH(bool, posology);
        QFETCH(QString, notice);
        FormModel *form = profile()->form();
        const QVariantList posologies = Catalogues::instance().cabinPosologyChoices();
        form->field("cabinMedicine")
            ->edit(Catalogues::instance().cabinMedicineChoices().value(0).toMap().value("id").toString());
        form->field("cabinPotency")->edit(potency);
        form->field("cabinPosology")->edit(posology ? posologies.value(0).toMap().value("id").toString() : QString());
        form->field("visitDetails")->edit("Fever for two days");
        form->field("prescribedBy")->edit(form->field("prescribedBy")->choices().value(0));
        QVERIFY(m_app->click("savePrescriptionButton"));
        QTRY_COMPARE(lastToast(), notice);
        QVERIFY(!profile()->busy());
        QCOMPARE(m_app->currentView(), "patientProfileView");
        QVERIFY(prescriptionsOf(m_allocatedId).isEmpty());
    }

    // What was typed comes back when the same patient's profile is opened again.
    void draftSurvivesClosingTheProfile()
    {
        profile()->form()->field("visitDetails")->edit("Knee pain since winter");
        profile()->setVideographyRequired(true);
        QVERIFY(AppNavigator::instance().back());
        QTRY_COMPARE(m_app->currentView(), "caseAllocatedView");
        openAllocatedProfile();
        QCOMPARE(profile()->form()->field("visitDetails")->value(), "Knee pain since winter");
        QVERIFY(profile()->videographyRequired());
        // The profile and its form, wide and narrow.
        QVERIFY(saveScreenshots(m_app->window(), "patient-profile"));
        profile()->setVideographyRequired(false);
    }

    // Every input of the form is drawn and takes the keyboard: typing reaches the field and Tab moves
    // on to the next input.
    void formIsTypedWithTheKeyboard()
    {
        for (const char *name : {"cabinMedicineInput", "cabinPotencyInput", "cabinPosologyInput", "prescribedByInput",
                                 "visitDetailsInput"}) {
            QQuickItem *input = m_app->item(name);
            QVERIFY2(input && input->isVisible() && input->width() > 0, name);
        }
        profile()->form()->field("cabinPotency")->edit({});
        QVERIFY(m_app->type("cabinPotencyInput", "1M"));
        QCOMPARE(profile()->form()->field("cabinPotency")->value(), "1M");
        QTest::keyClick(m_app->window(), Qt::Key_Tab);
        QQuickItem *posology = m_app->item("cabinPosologyInput");
        QQuickItem *focused = m_app->window()->activeFocusItem();
        while (focused && focused != posology)
            focused = focused->parentItem();
        QVERIFY(focused);
    }

    // A new patient chooses his prescriber among the cabin's and gives no feedback; the saved
    // prescription carries the medicine, a second press while saving sends nothing, the result dialog
    // opens over the list, which no longer holds the patient, and the draft is gone.
    void prescriptionIsSavedOnce()
    {
        FormModel *form = profile()->form();
        QVERIFY(!form->field("docFeedback"));
        QCOMPARE(form->field("prescribedBy")->choices().size(), 2);
        const QString medicine = Catalogues::instance().cabinMedicineChoices().value(1).toMap().value("id").toString();
        form->field("cabinMedicine")->edit(medicine);
        form->field("cabinPotency")->edit("200");
        form->field("cabinPosology")
            ->edit(Catalogues::instance().cabinPosologyChoices().value(0).toMap().value("id").toString());
        const QString prescriber = form->field("prescribedBy")->choices().value(1);
        form->field("prescribedBy")->edit(prescriber);
        QVERIFY(m_app->click("savePrescriptionButton"));
        QVERIFY(profile()->busy());
        QVERIFY(m_app->click("savePrescriptionButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "caseAllocatedView", serverMs);
        QTRY_COMPARE(NoticeCenter::instance().dialogTitle(), "PATIENT PRESCRIBED");
        QVERIFY(NoticeCenter::instance().dialogMessage().startsWith("Rx # "));

        const QJsonArray saved = prescriptionsOf(m_allocatedId);
        QCOMPARE(saved.size(), 1);
        const QJsonObject prescription = saved.first().toObject();
        QCOMPARE(prescription.value("cabinMedicine").toObject().value("_id").toString(), medicine);
        QCOMPARE(prescription.value("cabinPotency").toString(), "200");
        QCOMPARE(prescription.value("visitDetails").toString(), "Knee pain since winter");
        const QJsonObject patient = m_server->stored("Patient", {{"_id", m_allocatedId}});
        QCOMPARE(patient.value("patientLevel").toString(), "PRESCRIBED");
        QCOMPARE(patient.value("prescribedBy").toObject().value("_id").toString(), prescriber);
        CaseAllocatedController *allocated = openScreen<CaseAllocatedController>("CaseAllocatedController");
        QTRY_VERIFY_WITH_TIMEOUT(!allocated->tab1()->isLoading(), serverMs);
        for (int index = 0; index < allocated->tab1()->rows()->count(); ++index)
            QVERIFY(allocated->tab1()->rows()->get(index).value("id").toString() != m_allocatedId);
        NoticeCenter::instance().answerDialog(NoticeCenter::instance().dialogSerial(), true);
    }
};

QTEST_MAIN(TestCabinDesk)
#include "tst_cabin_desk.moc"
