/*
 * Clicks and types through the app's entry form and checks the outcome from several sides: the
 * page on show, the toast or dialog text, and the record the server holds. One server is started
 * for the whole class, so records and accounts made by one test are still there for the next,
 * while the app is built anew per test. Each test signs in through openDoctors(), which leaves the
 * case takers' list loaded, and then opens forms through the controller or the add button. Saves,
 * uploads and list loads end later than the call that starts them, so their results are waited
 * for, while refusals are checked at once.
 */
#include "catalogues/catalogues.h"
#include "forms/entry/form_session.h"
#include "navigation/app_navigator.h"
#include "navigation/main_binding.h"
#include "notices/notice_center.h"
#include "records/patient_records.h"
#include "screens/doctor/doctor_controller.h"
#include "screens/medicineDistance/medicine_distance_controller.h"
#include "support/app_driver.h"
#include "support/camp_server.h"
#include "support/signed_in.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// The QML module is linked statically; without this reference the linker may drop its plugin and
// the engine would not find the module.
Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

// Upper limit in milliseconds for waits that depend on a server reply. The plain QTRY checks use
// Qt Test's default of five seconds, which is meant for changes inside the client.
constexpr int serverMs = 30000;

// Builds a decodable JPEG of exactly `size` bytes by encoding a tiny image and padding it with
// zero bytes. `size` has to be larger than the encoded 8 by 8 image, or there is nothing to pad
// and the length will not match.
QByteArray jpegOfSize(qsizetype size)
{
    QImage image(8, 8, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so they are set before encoding.
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    // The buffer writes straight into `bytes`, so after the save bytes.size() is the encoded
    // length that the padding is worked out from.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    bytes.append(QByteArray(size - bytes.size(), '\0')); // a viewer ignores what follows the image
    return bytes;
}

} // namespace

// The entry form page with the case takers' screen, against the real camp server and its demo camp.
class TestEntryForms : public QObject
{
    Q_OBJECT

    std::unique_ptr<CampServer> m_server;
    // Declared after the server, so it is destroyed before it.
    std::unique_ptr<AppDriver> m_app;

    static NoticeCenter &notices() { return NoticeCenter::instance(); }
    // Looks the controller up by name on each call instead of keeping a pointer, because the app
    // and its controllers change from test to test. The cast gives null when no such controller is
    // found, which openDoctors() checks before the first use.
    static DoctorController *doctors()
    {
        return qobject_cast<DoctorController *>(MainBinding::instance().existing("DoctorController"));
    }

    // The case takers' screen with its list loaded.
    void openDoctors(const QString &user)
    {
        QVERIFY(openSignedIn(*m_app, *m_server, user, "/doctor"));
        QTRY_COMPARE(m_app->currentView(), "doctorView");
        QVERIFY(doctors());
        // An idle list is not enough: some tests take the first row straight away, and that needs
        // at least one.
        QTRY_VERIFY_WITH_TIMEOUT(!doctors()->tab1()->isLoading() && doctors()->tab1()->rows()->count() > 0, serverMs);
    }

    // Asks the server and not the client's list, so a match shows that the change was really
    // stored. The name has to be the stored spelling, capitals included.
    QJsonObject storedDoctor(const QString &name) const { return m_server->stored("Doctor", {{"doctorName", name}}); }

private slots:
    void initTestCase()
    {
        // Switches the standard paths to separate test folders, so the user's own settings and
        // data stay untouched. It has to come before anything asks for such a path.
        QStandardPaths::setTestModeEnabled(true);
        START_CAMP_SERVER_FOR_CLIENT(m_server);
    }

    // Runs before each test; together with cleanup(), which also runs after a failed test, it
    // keeps pages, toasts and controllers from leaking into the next one.
    void init() { m_app = std::make_unique<AppDriver>(); }
    void cleanup() { m_app.reset(); }

    void caseTakerIsAddedRenamedAndDeletedThroughTheForm()
    {
        openDoctors(m_server->demoUser());

        // Add: an empty name is refused where it is typed, then the record is inserted.
        QVERIFY(m_app->click("addNewButton"));
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QCOMPARE(m_app->item("formPageTitle")->property("text").toString(), "New Case Taker Info");
        // A record that does not exist yet cannot be deleted, so the button is hidden on a new
        // form.
        QVERIFY(!m_app->item("deleteFormButton")->isVisible());
        QVERIFY(m_app->click("saveFormButton"));
        QVERIFY(!m_app->item("doctorNameError")->property("text").toString().isEmpty());
        // Checked without a wait: the empty name is refused on the client, so the page must not
        // have changed.
        QCOMPARE(m_app->currentView(), "commonAreaView");
        // Typed in lower case on purpose. The form capitalises each word, which is why the record
        // is looked up below as "Dr. Test Taker".
        QVERIFY(m_app->type("doctorNameInput", "dr. test taker"));
        QVERIFY(m_app->click("saveFormButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "doctorView", serverMs);
        QCOMPARE(lastToast(), "Case Taker Info Added Successfully");
        const QJsonObject added = storedDoctor("Dr. Test Taker");
        // Status 1 marks a record in use; the delete at the end of this test turns it into 0.
        QCOMPARE(added.value("status").toInt(), 1);
        QCOMPARE(added.value("profileImage").toString(), "");
        QVERIFY(!doctors()->formSession()->busy());

        // Edit: the form starts from the record; the save is an update of that record.
        QTRY_VERIFY_WITH_TIMEOUT(!doctors()->tab1()->isLoading(), serverMs);
        doctors()->prepareInputForm("EDIT", added.value("_id").toString());
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QCOMPARE(m_app->item("formPageTitle")->property("text").toString(), "Edit Case Taker Info");
        QCOMPARE(doctors()->form()->field("doctorName")->value(), "Dr. Test Taker");
        // Typing adds to the text already in the field, so "Dr. Test Taker" becomes "Dr. Test
        // Taker Two".
        QVERIFY(m_app->type("doctorNameInput", " Two"));
        QVERIFY(m_app->click("saveFormButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "doctorView", serverMs);
        QCOMPARE(lastToast(), "Case Taker Info Updated Successfully");
        // The same _id under the new name proves that the save changed the record and did not
        // insert a second one.
        QCOMPARE(storedDoctor("Dr. Test Taker Two").value("_id"), added.value("_id"));

        // A new form right after an edit enters a new record again.
        QTRY_VERIFY_WITH_TIMEOUT(!doctors()->tab1()->isLoading(), serverMs);
        doctors()->prepareInputForm("NEW");
        // "0" is the reference of a form for a new record. Had the id of the edit above stayed
        // behind, this form would overwrite that record.
        QCOMPARE(doctors()->formEditReference(), "0");
        QVERIFY(AppNavigator::instance().back());

        // Delete: asked first, then the record stays with status 0 and leaves the list.
        doctors()->prepareInputForm("EDIT", added.value("_id").toString());
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QVERIFY(m_app->closeToasts()); // the last save's toast lies over the bar's end
        QVERIFY(m_app->click("deleteFormButton"));
        // The dialog has to be confirmed before anything is deleted, so its texts are checked
        // first and the confirm button is clicked last.
        QTRY_COMPARE(notices().dialogTitle(), "Are you sure?");
        QCOMPARE(notices().dialogMessage(), "You won't be able to revert this!");
        QCOMPARE(notices().dialogConfirmLabel(), "Delete");
        QVERIFY(m_app->click("alertConfirm"));
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "doctorView", serverMs);
        QCOMPARE(lastToast(), "Case Taker Info Deleted Successfully");
        // The record is still found by name after the delete; just its status has changed.
        QCOMPARE(storedDoctor("Dr. Test Taker Two").value("status").toInt(), 0);
        // The list loads again after the delete, and looking through it earlier could still find
        // the old row.
        QTRY_VERIFY_WITH_TIMEOUT(!doctors()->tab1()->isLoading(), serverMs);
        for (const Doctor &doctor : doctors()->tab1()->rows()->records<Doctor>())
            QVERIFY(doctor.id != added.value("_id").toString());
    }

    // The session's case-taker choices follow an edit and a delete as they follow an insert.
    void theDoctorChoicesFollowEveryStoredChange()
    {
        openDoctors(m_server->demoUser());
        // Compares the name with all values of a choice, so the test does not depend on the key it
        // is stored under. The match is exact, and an empty map means that no choice has the name.
        const auto choiceNamed = [](const QString &name) {
            for (const QVariant &choice : Catalogues::instance().doctorChoices()) {
                if (choice.toMap().values().contains(name))
                    return choice.toMap();
            }
            return QVariantMap();
        };
        // Taken as a copy, so the old name and the id stay usable after the list has been
        // reloaded.
        const Doctor first = doctors()->tab1()->rows()->records<Doctor>().first();
        // The original name must be among the choices first; otherwise the later checks would not
        // show a change.
        QTRY_VERIFY_WITH_TIMEOUT(!choiceNamed(first.doctorName).isEmpty(), serverMs);

        doctors()->prepareInputForm("EDIT", first.id);
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QVERIFY(m_app->type("doctorNameInput", " Renamed"));
        QVERIFY(m_app->click("saveFormButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "doctorView", serverMs);
        // The choices may be refreshed after the page has already gone back to the list, so this
        // waits for the new name separately.
        QTRY_VERIFY_WITH_TIMEOUT(!choiceNamed(first.doctorName + " Renamed").isEmpty(), serverMs);

        QTRY_VERIFY_WITH_TIMEOUT(!doctors()->tab1()->isLoading(), serverMs);
        doctors()->prepareInputForm("EDIT", first.id);
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QVERIFY(m_app->closeToasts());
        QVERIFY(m_app->click("deleteFormButton"));
        QTRY_COMPARE(notices().dialogConfirmLabel(), "Delete");
        QVERIFY(m_app->click("alertConfirm"));
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "doctorView", serverMs);
        // The reverse of the check after the rename: it waits until the name is gone.
        QTRY_VERIFY_WITH_TIMEOUT(choiceNamed(first.doctorName + " Renamed").isEmpty(), serverMs);
    }

    void enterSavesTheFormAndEscapeClosesIt()
    {
        openDoctors(m_server->demoUser());
        doctors()->prepareInputForm("NEW");
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QVERIFY(m_app->type("doctorNameInput", "dr. keyboard"));
        // The key is sent to the window and reaches the item with the focus, here the name field
        // that was just typed into.
        QTest::keyClick(m_app->window(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "doctorView", serverMs);
        QCOMPARE(storedDoctor("Dr. Keyboard").value("status").toInt(), 1);

        QTRY_VERIFY_WITH_TIMEOUT(!doctors()->tab1()->isLoading(), serverMs);
        doctors()->prepareInputForm("NEW");
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QTest::keyClick(m_app->window(), Qt::Key_Escape);
        QTRY_COMPARE(m_app->currentView(), "doctorView");
    }

    // A save under way holds only its own form: another screen's form opened meanwhile keeps its
    // Save, and stays open when the first save ends.
    void aSaveUnderWayHoldsOnlyItsOwnForm()
    {
        openDoctors(m_server->demoUser());
        doctors()->prepareInputForm("NEW");
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QVERIFY(m_app->type("doctorNameInput", "dr. first form"));
        QVERIFY(AppNavigator::instance().back()); // the form stays with its screen
        QTRY_COMPARE(m_app->currentView(), "doctorView");
        // The form page is about to show another session, so this one is kept by pointer. A
        // QPointer turns null if the session is destroyed.
        QPointer<FormSession> first = doctors()->formSession();

        AppNavigator::instance().toNamed("/medicine-distance");
        QTRY_COMPARE(m_app->currentView(), "medicineDistanceView");
        auto *medicines =
            qobject_cast<MedicineDistanceController *>(MainBinding::instance().existing("MedicineDistanceController"));
        QVERIFY(medicines);
        QTRY_VERIFY_WITH_TIMEOUT(!medicines->tab1()->isLoading(), serverMs);
        medicines->prepareInputForm("NEW");
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        const QString title = m_app->item("formPageTitle")->property("text").toString();
        // Makes sure the page now shows the other screen's form and not the case taker form left
        // open before.
        QVERIFY(title.startsWith("New ") && !title.contains("Case Taker"));

        // Called directly, because the Save button on the page now belongs to the medicine form.
        first->save();
        // Checked right after the call, before the event loop can deliver a reply, so save() has
        // to mark the session busy before it returns.
        QVERIFY(first->busy());
        QVERIFY(!medicines->formSession()->busy());
        QVERIFY(m_app->item("saveFormButton")->isEnabled());

        QTRY_VERIFY_WITH_TIMEOUT(!first->busy(), serverMs);
        QCOMPARE(storedDoctor("Dr. First Form").value("status").toInt(), 1);
        // An ordinary save goes back to its list. Here the page, the title and the enabled button
        // must be the same as before the first form's save ended.
        QCOMPARE(m_app->currentView(), "commonAreaView");
        QCOMPARE(m_app->item("formPageTitle")->property("text").toString(), title);
        QVERIFY(m_app->item("saveFormButton")->isEnabled());
    }

    // The form page opened without a form closes, also when no page lies under it.
    void formPageWithoutAFormCloses()
    {
        openDoctors(m_server->demoUser());
        const QStringList routes = AppNavigator::instance().routes();
        AppNavigator::instance().toNamed("/common-area");
        // The page takes itself off again, which leaves the route stack as it was before.
        QTRY_COMPARE(AppNavigator::instance().routes(), routes);
        // Replaces the whole stack, so the form page has nothing below it to go back to and must
        // leave in another way.
        AppNavigator::instance().offAllNamed("/common-area");
        QTRY_VERIFY(!AppNavigator::instance().routes().contains("/common-area"));
        QTRY_VERIFY(m_app->currentView() != "commonAreaView");
    }

    void accountWithoutEditRightGetsNoForm()
    {
        // An administrator makes an access level without "edit_data" and an account holding it.
        const QString refused =
            m_server->addAccount("No Editing",
                                 {{"pageControls", QJsonObject{}},
                                  {"activityControls", QJsonObject{{"add_data", true}, {"edit_data", false}}}},
                                 "noedit");
        // addAccount() returns an empty text when it worked; any other text is printed as the
        // reason for the failure.
        QVERIFY2(refused.isEmpty(), qPrintable(refused));

        openDoctors("noedit");
        const QString first = doctors()->tab1()->rows()->records<Doctor>().first().id;
        doctors()->prepareInputForm("EDIT", first);
        // The refusal comes at once and no page is opened, so neither check waits.
        QCOMPARE(lastToast(), "Limited Access!");
        QCOMPARE(m_app->currentView(), "doctorView");
        // The account does hold "add_data", so a new form still opens. This shows that the refusal
        // above concerns the edit right alone.
        doctors()->prepareInputForm("NEW");
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
    }

    void pictureLargerThanAllowedIsRefused()
    {
        openDoctors(m_server->demoUser());
        doctors()->prepareInputForm("NEW");
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        // The file chooser opens on the upload area; closing it picks nothing.
        QVERIFY(m_app->click("uploadImageArea"));
        QObject *chooser = m_app->object("pictureChooser");
        QVERIFY(chooser);
        QTRY_VERIFY(chooser->property("visible").toBool());
        // Closes the chooser through its own method, as its cancel button would, since the test
        // cannot click inside a system dialog.
        QVERIFY(QMetaObject::invokeMethod(chooser, "reject"));
        QCOMPARE(lastToast(), "No Image Selected");

        // The two sizes enclose the limit: 3,000,001 bytes are refused and 2,999,999 are accepted.
        // Exactly 3,000,000 is not tried.
        doctors()->uploadImage(jpegOfSize(3'000'001));
        QCOMPARE(lastToast(), "File Size Not Allowed");
        // A refused picture must not start an upload or count as selected.
        QVERIFY(!doctors()->isFileUploading());
        QVERIFY(!doctors()->isFileSelected());

        doctors()->uploadImage(jpegOfSize(2'999'999));
        // The upload has to be marked as running before the call returns; its end is then waited
        // for.
        QVERIFY(doctors()->isFileUploading());
        QTRY_VERIFY_WITH_TIMEOUT(!doctors()->isFileUploading(), serverMs);
        QVERIFY(doctors()->isFileSelected());
        QVERIFY(!doctors()->firstImageName().isEmpty());
        QTRY_VERIFY(m_app->item("uploadedImageArea"));
        // The stored picture is read back with the login token.
        QTRY_COMPARE_WITH_TIMEOUT(m_app->item("uploadedPicture")->property("status").toInt(), 1 /* Image.Ready */,
                                  serverMs);

        // Taking the picture off leaves the upload area and saves an empty picture name.
        QVERIFY(m_app->click("removePicture"));
        QVERIFY(!doctors()->isFileSelected());
        QTRY_VERIFY(m_app->item("uploadImageArea"));
    }
};

// Creates the application object and runs the private slots in the order they are declared. The
// moc file is included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestEntryForms)
#include "tst_entry_forms.moc"
