/*
 * Drives the client's window against a running camp server, then asks that server what it stored.
 * One signed-in session serves all the tests: each starts from the new-patient list, returns to
 * it, and leaves its patients in the store for those after it. fillNewPatient types the form,
 * saveAndWaitForTheList completes it, and storedByContact reads the result back. New tests
 * therefore need names and contact numbers of their own, unless a duplicate is wanted.
 */
#include "navigation/main_binding.h"
#include "notices/notice_center.h"
#include "screens/preRegister/pre_register_controller.h"
#include "support/app_driver.h"
#include "support/camp_server.h"
#include "support/signed_in.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// Refers to the static plugin so that the linker keeps it. It stands outside the namespaces
// because the macro declares a function the plugin defines globally.
Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

// For waits that include a server answer; plain interface changes keep Qt Test's default of five
// seconds.
constexpr int serverMs = 30000;

// Null if there is no such controller or it has another type; initTestCase checks this once for
// the tests.
PreRegisterController *patients()
{
    return qobject_cast<PreRegisterController *>(MainBinding::instance().existing("PreRegisterController"));
}

} // namespace

// What the new-patient form checks and keeps beyond his details, against the real camp server and
// its demo camp: the warning about a patient who may be registered already, the language of his
// slips, and a search text that is no pattern.
class TestRegistrationChecks : public QObject
{
    Q_OBJECT

    std::unique_ptr<CampServer> m_server;
    // Declared after the server, so it is destroyed before it.
    std::unique_ptr<AppDriver> m_app;

    QJsonObject storedByContact(const QString &contact) const
    {
        return m_server->stored("Patient", {{"contactNo", contact}});
    }

    // Opens the new-patient form and types a patient into it as a desk worker does.
    void fillNewPatient(const QString &name, const QString &relative, const QString &contact)
    {
        // An earlier save may still be reloading the list.
        QTRY_VERIFY_WITH_TIMEOUT(!patients()->tab1()->isLoading(), serverMs);
        QVERIFY(m_app->click("addNewButton"));
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QVERIFY(m_app->type("patientNameInput", name));
        QVERIFY(m_app->type("favourNameInput", relative));
        QVERIFY(m_app->type("contactNoInput", contact));
        QVERIFY(m_app->type("districtInput", "moga"));
        QVERIFY(m_app->click("distanceCategoryChoice0"));
    }

    // The toast is compared without waiting, so it must be up by the time the list view is back.
    void saveAndWaitForTheList()
    {
        QVERIFY(m_app->click("saveFormButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "preRegisterView", serverMs);
        QCOMPARE(lastToast(), "Patient Info Added Successfully");
    }

private slots:
    void initTestCase()
    {
        // Set before the client starts, so that its standard paths are the test ones from the
        // first use.
        QStandardPaths::setTestModeEnabled(true);
        START_CAMP_SERVER_FOR_CLIENT(m_server);
        m_app = std::make_unique<AppDriver>();
        QVERIFY(openSignedIn(*m_app, *m_server, m_server->demoUser(), "/pre-register"));
        QTRY_COMPARE(m_app->currentView(), "preRegisterView");
        QVERIFY(patients());
    }

    // Closes the client while the server still runs; the server goes with the test object.
    void cleanupTestCase() { m_app.reset(); }

    // The rows run in this order on one store. The first two each match Harbhajan Singh by a
    // different route, and the third matches nobody.
    void possibleDuplicateIsShownBeforeSaving_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("warning"); // empty: saved at once
        QTest::addColumn<QString>("savedAs");
        const QString harbhajan = "Possible Duplicate: Harbhajan Singh S/O Kartar Singh | Regn # ";
        // The form raises the first letter of each word and leaves the rest, so both spaces and
        // "SINGH" survive in savedAs. The contact number is new, which leaves name and relative to
        // match.
        QTest::newRow("name and relative, case and spaces aside") << "harbhajan  SINGH"
                                                                  << "kartar singh"
                                                                  << "9000000001" << harbhajan << "Harbhajan  SINGH";
        // Name and relative are new here, so the warning can come from the number alone.
        QTest::newRow("contact number") << "jaspreet gill"
                                        << "mohan gill"
                                        << "9815012345" << harbhajan << "Jaspreet Gill";
        QTest::newRow("a different patient") << "navdeep brar"
                                             << "gurdev brar"
                                             << "9000000003" << QString() << "Navdeep Brar";
    }

    void possibleDuplicateIsShownBeforeSaving()
    {
        QFETCH(QString, name);
        QFETCH(QString, relative);
        QFETCH(QString, contact);
        QFETCH(QString, warning);
        QFETCH(QString, savedAs);
        // Asks the server again at each call, so it serves both before and after the save.
        const auto saved = [&] { return !m_server->stored("Patient", {{"patientName", savedAs}}).isEmpty(); };
        fillNewPatient(name, relative, contact);
        if (warning.isEmpty()) {
            saveAndWaitForTheList();
            QVERIFY(saved());
            return;
        }

        // Asked first; "Cancel" keeps the form as typed, and the save is still there to be made.
        QVERIFY(m_app->click("saveFormButton"));
        QTRY_COMPARE_WITH_TIMEOUT(NoticeCenter::instance().dialogTitle(), "Possible Duplicate", serverMs);
        const QString message = NoticeCenter::instance().dialogMessage();
        // The registration number between the two compared parts is left open.
        QVERIFY2(message.startsWith(warning) && message.contains(" | ludhiana\n"), qPrintable(message));
        QVERIFY(m_app->click("alertCancel"));
        // The dialog has to be gone before the save button can be clicked again.
        QTRY_VERIFY(!m_app->object("alertConfirmDialog")->property("visible").toBool());
        QCOMPARE(m_app->currentView(), "commonAreaView");
        QCOMPARE(m_app->item("contactNoInput")->property("text").toString(), contact);
        QVERIFY(!saved());

        QVERIFY(m_app->click("saveFormButton"));
        QTRY_COMPARE_WITH_TIMEOUT(NoticeCenter::instance().dialogTitle(), "Possible Duplicate", serverMs);
        QVERIFY(m_app->click("alertConfirm"));
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "preRegisterView", serverMs);
        QCOMPARE(lastToast(), "Patient Info Added Successfully");
        QVERIFY(saved());
    }

    // A new patient's slips start in the camp's "Default Language"; his edit form changes it.
    void slipLanguageIsChosenAtRegistrationAndChangedLater()
    {
        fillNewPatient("harpreet sandhu", "jagtar sandhu", "9000000004");
        QCOMPARE(m_app->item("preferredLanguageInput")->property("displayText").toString(), "PUNJABI");
        saveAndWaitForTheList();
        const QJsonObject added = storedByContact("9000000004");
        QCOMPARE(added.value("preferredLanguage").toString(), "PUNJABI");

        // Opens the edit form through the controller, by the stored id, without looking for the
        // row.
        patients()->prepareInputForm("EDIT", added.value("_id").toString());
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QVERIFY(m_app->click("preferredLanguageInput"));
        // Keys sent before the list has opened would not move through its choices.
        QTRY_VERIFY(
            m_app->object("preferredLanguageInput")->property("popup").value<QObject *>()->property("opened").toBool());
        // ENGLISH comes right after PUNJABI, so one step down selects it.
        QTest::keyClick(m_app->window(), Qt::Key_Down);
        QTest::keyClick(m_app->window(), Qt::Key_Return);
        QCOMPARE(m_app->item("preferredLanguageInput")->property("displayText").toString(), "ENGLISH");
        QVERIFY(m_app->click("saveFormButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "preRegisterView", serverMs);
        QCOMPARE(storedByContact("9000000004").value("preferredLanguage").toString(), "ENGLISH");

        // The row shows it.
        QVERIFY(m_app->type("searchTab1", "9000000004"));
        QTest::keyClick(m_app->window(), Qt::Key_Return);
        // isLoading alone could be false before the search has begun; the single row shows that
        // its answer is in.
        QTRY_VERIFY_WITH_TIMEOUT(!patients()->tab1()->isLoading() && patients()->tab1()->rowCount() == 1, serverMs);
        QTRY_COMPARE(m_app->item("languageChip")->property("text").toString(), "ENGLISH");
    }

    // "Kaur (" is no valid pattern: the server looks for it as written, and the list shows what it finds.
    void searchTextThatIsNoPatternFindsItsLiteralMatches()
    {
        fillNewPatient("simran kaur (pinky)", "jagtar singh", "9000000005");
        saveAndWaitForTheList();
        QVERIFY(m_app->item("searchTab1"));
        // The previous test leaves its number in this field, so the text is selected and removed
        // before typing.
        m_app->item("searchTab1")->forceActiveFocus();
        QTest::keyClick(m_app->window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_app->window(), Qt::Key_Backspace);
        QVERIFY(m_app->type("searchTab1", "Kaur ("));
        QTest::keyClick(m_app->window(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!patients()->tab1()->isLoading() && patients()->tab1()->rowCount() == 1, serverMs);
        // Compares the contact number, as one row alone could be somebody else's.
        QCOMPARE(patients()->tab1()->rows()->get(0).value("contactNo").toString(), "9000000005");
        QVERIFY(lastToast() != "Invalid Search Text");
    }
};

// The class is declared in this source file, so its moc output has to be included after it.
QTEST_MAIN(TestRegistrationChecks)
#include "tst_registration_checks.moc"
