/*
 * Drives the client's folder, prescriber and allocation desk screens and compares what they show
 * with what the camp server has stored. One server runs for the whole class, so records written by
 * one test stay for the following ones. Most tests sign in to a fresh app, wait for the list to
 * load, act through the controller or by clicks, then read the result back from the stored record
 * or from the session's catalogues. Qt Test runs the slots in the order of their declaration, and
 * the test that changes a prescriber needs the window left open by the one before it.
 */
#include "catalogues/catalogues.h"
#include "forms/fields/form_model.h"
#include "navigation/main_binding.h"
#include "screens/caseAllocation/case_allocation_controller.h"
#include "screens/folderCases/folder_cases_controller.h"
#include "screens/prescriber/prescriber_controller.h"
#include "session/session.h"
#include "support/app_driver.h"
#include "support/camp_server.h"
#include "support/open_screen.h"
#include "support/screenshots.h"
#include "support/signed_in.h"

#include <QBuffer>
#include <QImage>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// Registers the QML module's plugin when it is linked statically; without a reference like this
// the linker may drop it and the QML types would not be found.
Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

// Upper limit in milliseconds for waits on the server, 30 s instead of the 5 s default of the QTRY
// macros. A wait ends as soon as its condition holds, so the high limit costs time only on
// failure.
constexpr int serverMs = 30000;

// Tests ask for the controller again instead of keeping a pointer from an earlier test, because
// signIn replaces the app.
FolderCasesController *folderCases() { return openScreen<FolderCasesController>("FolderCasesController"); }
PrescriberController *prescribers() { return openScreen<PrescriberController>("PrescriberController"); }

// The id of the session's prescriber called `name`; empty when there is none.
QString prescriberId(const QString &name)
{
    // The match is exact, title and capitals included, and the first one wins. The list is read at
    // each call, so a caller can poll this function until a change has arrived.
    for (const Prescriber &prescriber : Catalogues::instance().prescriberList()) {
        if (prescriber.prescriberName == name)
            return prescriber.id;
    }
    return {};
}

// The cabin names of the loaded prescribers, in list order.
QStringList cabinsOfRows(const ListTab &tab)
{
    // A cabin appears once for each of its prescribers; the repeats are kept so that a test can
    // check the grouping as well as the order.
    QStringList cabins;
    for (const Prescriber &row : tab.rows()->records<Prescriber>())
        cabins << row.cabinNumber.staffName;
    return cabins;
}

} // namespace

// The cabin-side registers against the real camp server: the patients in the prescribers' folders,
// the prescribers with their cabins, and the case takers and pictures of the allocation desk.
class TestCabinLists : public QObject
{
    Q_OBJECT

    std::unique_ptr<CampServer> m_server;
    // Declared after the server and therefore destroyed before it.
    std::unique_ptr<AppDriver> m_app;

    // Starts the app anew as `user` on `route` and waits until `view` is showing. It returns void
    // because the QVERIFY and QTRY macros leave a function with a bare return.
    void signIn(const QString &user, const QString &route, const QString &view)
    {
        // The old app has to be gone first: the assignment alone would build the second app while
        // the first still lived, and both would share singletons such as Catalogues.
        m_app.reset();
        m_app = std::make_unique<AppDriver>();
        QVERIFY(openSignedIn(*m_app, *m_server, user, route));
        QTRY_COMPARE(m_app->currentView(), view);
    }

    // Presses save in the open form and takes the return to `returnView` as the sign that the save
    // went through. The list behind it may still be loading then, so callers wait for its rows
    // themselves.
    void saveForm(const QString &returnView)
    {
        QVERIFY(m_app->click("saveFormButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), returnView, serverMs);
    }

    // The window at 1280 and 700 wide into CURAVEL_SCREENSHOTS, when it names a folder.
    void shoot(const QString &name)
    {
        // Toasts are closed first so that none lies over the picture.
        QVERIFY(m_app->closeToasts());
        QVERIFY(saveScreenshots(m_app->window(), name));
    }

    // The filter panel opened from the list's filter button, shot, and closed with Escape.
    void shootFilters(const char *drawerName, const QString &name)
    {
        QObject *drawer = m_app->object(drawerName);
        QVERIFY(drawer);
        QVERIFY(m_app->click("filterTab1"));
        // A popup's `opened` turns true only when its enter transition has ended, so the picture
        // shows the panel fully drawn out.
        QTRY_VERIFY(drawer->property("opened").toBool());
        shoot(name);
        QTest::keyClick(m_app->window(), Qt::Key_Escape);
        // `visible` stays true until the exit transition is over. Waiting for it keeps the panel
        // out of the way of the next click.
        QTRY_VERIFY(!drawer->property("visible").toBool());
    }

private slots:
    void initTestCase()
    {
        // Has to come before anything asks for a standard path, so that settings and caches go to
        // Qt's test folders and not to the user's own.
        QStandardPaths::setTestModeEnabled(true);
        START_CAMP_SERVER_FOR_CLIENT(m_server);
    }

    void cleanupTestCase() { m_app.reset(); }

    // The list starts on the first prescriber; a patient entered from a paper folder is stored under
    // the prescriber chosen in the filter, with the registration number as typed, and is listed there.
    void folderCaseIsSavedUnderTheChosenPrescriber()
    {
        // Turns warnings from the app's own QML folders into failures; warnings that do not match
        // are let through. The setting lasts for the current test function only, so each test that
        // wants it sets it again.
        QTest::failOnWarning(QRegularExpression(
            "qrc:/Curavel/app/(screens|patients|session|lists|navigation|widgets|notices|forms/fields)/"));
        signIn(m_server->demoUser(), "/folder-cases", "folderCasesView");
        FolderCasesController *folder = folderCases();
        QTRY_COMPARE(folder->tab1()->title(), "Cases In Folder @ Dr. Amit Bansal");
        QTRY_VERIFY_WITH_TIMEOUT(!folder->tab1()->isLoading() && folder->tab1()->rowCount() == 2, serverMs);
        shoot("folder-cases");
        shootFilters("folderFilters", "folder-cases-filters");

        const QString anjali = prescriberId("Dr. Anjali Sharma");
        folder->filterHelper(anjali);
        // The name comes from the title "Cases In Folder @ Dr. Anjali Sharma": spaces become
        // underscores and the "@" is dropped, which leaves two underscores where it stood.
        QCOMPARE(folder->spreadsheetName(), "Cases_In_Folder__Dr._Anjali_Sharma");
        // This folder also starts with two patients, so the three rows awaited after the save are
        // these two and the new one.
        QTRY_VERIFY_WITH_TIMEOUT(!folder->tab1()->isLoading() && folder->tab1()->rowCount() == 2, serverMs);

        QVERIFY(m_app->click("addNewButton"));
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QCOMPARE(m_app->item("formPageTitle")->property("text").toString(), "New Cases In Folder @ Dr. Anjali Sharma");
        FormModel *form = folder->form();
        form->field("campSeries")->edit("C7");
        form->field("allocatedNo")->edit("125");
        form->field("patientName")->edit("Tarsem Lal");
        form->field("contactNo")->edit("9814000125");
        form->field("district")->edit("ludhiana");
        form->field("distanceCategory")->edit(form->field("distanceCategory")->choices().value(0));
        // The form hands the number over as text. The stored value is read with toInteger further
        // down, which yields 125 only for a JSON number, so the conversion happens after the form.
        QVERIFY(form->values().value("allocatedNo").isString());
        shoot("folder-cases-form");
        saveForm("folderCasesView");

        const QJsonObject stored = m_server->stored("Patient", {{"patientName", "Tarsem Lal"}});
        QCOMPARE(stored.value("allocatedNoDisplay").toString(), "C7-125");
        QCOMPARE(stored.value("allocatedNo").toInteger(), 125);
        QCOMPARE(stored.value("patientType").toString(), "OLD");
        QCOMPARE(stored.value("prescribedBy").toObject().value("_id").toString(), anjali);
        QTRY_VERIFY_WITH_TIMEOUT(!folder->tab1()->isLoading() && folder->tab1()->rowCount() == 3, serverMs);

        // The export: the new patients' columns without the prescriber, one row per listed patient.
        const Xlsx::Rows table = folder->prepareExcel();
        // Three patients and three further rows; the row at index 1 holds the column headings.
        QCOMPARE(table.size(), 3 + 3);
        QCOMPARE(table.at(1).size(), 8);
        QCOMPARE(std::get<QString>(table.at(1).last()), "Category");
    }

    // Only an administrator's account enters folder cases.
    void addButtonOnlyForAdministrators_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("shown");
        // Data functions run after initTestCase, so the server is already there to be asked for
        // its demo user.
        QTest::newRow("administrator") << m_server->demoUser() << true;
        QTest::newRow("cabin") << "1" << false;
        QTest::newRow("reception") << "reception" << false;
    }

    void addButtonOnlyForAdministrators()
    {
        QFETCH(QString, user);
        QFETCH(bool, shown);
        signIn(user, "/folder-cases", "folderCasesView");
        // All three accounts see patients in the list; the accounts differ in the button alone.
        QTRY_VERIFY_WITH_TIMEOUT(!folderCases()->tab1()->isLoading() && folderCases()->tab1()->rowCount() > 0,
                                 serverMs);
        // The button exists for each account and is merely hidden, so its visibility is compared
        // and not its presence.
        QCOMPARE(m_app->item("addNewButton")->isVisible(), shown);
    }

    // All cabins at start, sorted by cabin; a cabin filter, the order by name, the grouped export,
    // and the tab's tap back to all cabins.
    void prescribersAreFilteredAndSortedByCabin()
    {
        QTest::failOnWarning(QRegularExpression(
            "qrc:/Curavel/app/(screens|patients|session|lists|navigation|widgets|notices|forms/fields)/"));
        signIn(m_server->demoUser(), "/prescriber", "prescriberView");
        PrescriberController *list = prescribers();
        // The cabins for the filter are awaited apart from the rows, and the later steps pick from
        // them by index.
        QTRY_COMPARE_WITH_TIMEOUT(list->cabins().size(), 3, serverMs);
        QTRY_VERIFY_WITH_TIMEOUT(!list->tab1()->isLoading() && list->tab1()->rowCount() == 6, serverMs);
        QCOMPARE(list->tab1()->title(), "Prescriber Info @ All");
        QCOMPARE(list->spreadsheetName(), "Prescriber_Info__All");
        QStringList cabins = cabinsOfRows(*list->tab1());
        QCOMPARE(cabins, QStringList({"Cabin 1", "Cabin 1", "Cabin 2", "Cabin 2", "Cabin 3", "Cabin 3"}));
        shoot("prescriber");
        shootFilters("prescriberFilters", "prescriber-filters");

        const Xlsx::Rows table = list->prepareExcel();
        // Two rows come first, then three for each of the three cabins, then one more: 2 + 9 + 1 =
        // 12. The groups therefore begin at indexes 2, 5 and 8, and the cabin's name stands in the
        // first row of a group while the second leaves it blank.
        QCOMPARE(table.size(), 2 + 3 * 3 + 1);
        QCOMPARE(std::get<QString>(table.at(2).at(0)), "Cabin 1");
        QCOMPARE(std::get<QString>(table.at(3).at(0)), "");
        QCOMPARE(std::get<QString>(table.at(5).at(0)), "Cabin 2");

        const QString cabin2 = list->cabins().value(1).toMap().value("id").toString();
        list->filterHelper(cabin2);
        QCOMPARE(list->tab1()->title(), "Prescriber Info @ Cabin 2");
        QTRY_VERIFY_WITH_TIMEOUT(!list->tab1()->isLoading() && list->tab1()->rowCount() == 2, serverMs);
        QCOMPARE(cabinsOfRows(*list->tab1()), QStringList({"Cabin 2", "Cabin 2"}));

        // A new order must keep the chosen cabin: the filter is unchanged and the list still has
        // two rows. Only the empty filter below brings back all six.
        list->setSortOrder("Doctor");
        QCOMPARE(list->cabinFilter(), cabin2);
        QTRY_VERIFY_WITH_TIMEOUT(!list->tab1()->isLoading() && list->tab1()->rowCount() == 2, serverMs);
        list->filterHelper({});
        QTRY_VERIFY_WITH_TIMEOUT(!list->tab1()->isLoading() && list->tab1()->rowCount() == 6, serverMs);
        QStringList names;
        for (const Prescriber &row : list->tab1()->rows()->records<Prescriber>())
            names << row.prescriberName.toLower();
        // The expected order is the names themselves, sorted. They were put in lower case before,
        // since QStringList sorts capitals ahead of small letters by default.
        QStringList sorted = names;
        sorted.sort();
        QCOMPARE(names, sorted);

        list->filterHelper(cabin2);
        QVERIFY(m_app->click("tabButton0"));
        QTRY_COMPARE_WITH_TIMEOUT(list->tab1()->title(), "Prescriber Info @ All", serverMs);
        QCOMPARE(list->cabinFilter(), "");
        // Puts the order back and waits for all six rows, because the next test goes on in this
        // window.
        list->setSortOrder("Cabin");
        QTRY_VERIFY_WITH_TIMEOUT(!list->tab1()->isLoading() && list->tab1()->rowCount() == 6, serverMs);
    }

    // A new prescriber, then his move to another cabin, reach the session's prescriber list.
    void prescriberChangesReachTheSession()
    {
        // There is no sign-in here: the app must still be on the prescriber view, unfiltered, as
        // the previous test left it.
        PrescriberController *list = prescribers();
        const QVariantList cabins = list->cabins();
        list->prepareInputForm("NEW");
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        list->form()->field("cabinNumber")->edit(cabins.value(2).toMap().value("id").toString());
        // Typed in small letters and looked up below as "Dr. Neeraj Kohli", which also checks that
        // names are capitalised on the way.
        list->form()->field("prescriberName")->edit("dr. neeraj kohli");
        shoot("prescriber-form");
        saveForm("prescriberView");
        QTRY_VERIFY_WITH_TIMEOUT(!prescriberId("Dr. Neeraj Kohli").isEmpty(), serverMs);

        QTRY_VERIFY_WITH_TIMEOUT(!list->tab1()->isLoading() && list->tab1()->rowCount() == 7, serverMs);
        const QString id = prescriberId("Dr. Neeraj Kohli");
        list->prepareInputForm("EDIT", id);
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QVERIFY(list->form()->field("prescriberName")->readOnly()); // the demo camp keeps names fixed
        list->form()->field("cabinNumber")->edit(cabins.value(0).toMap().value("id").toString());
        saveForm("prescriberView");
        // The macro evaluates the lambda again at each try, so every try reads the session's list
        // afresh. Until the move from the third cabin to the first arrives, the entry with this id
        // gives false.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const Prescriber &prescriber : Catalogues::instance().prescriberList()) {
                    if (prescriber.id == id)
                        return prescriber.cabinNumber.staffName == u"Cabin 1";
                }
                return false;
            }(),
            serverMs);
    }

    // The allocation desk adds a case taker, who becomes a choice at once, and stores a waiting
    // patient's picture.
    void allocationDeskAddsCaseTakersAndPictures()
    {
        signIn(m_server->demoUser(), "/case-allocation", "caseAllocationView");
        auto *desk = openScreen<CaseAllocationController>("CaseAllocationController");
        QTRY_VERIFY_WITH_TIMEOUT(!desk->tab1()->isLoading() && desk->tab1()->rowCount() > 0, serverMs);

        QVERIFY(m_app->click("addNewButton"));
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QCOMPARE(m_app->item("formPageTitle")->property("text").toString(), "New Case Taker Info");
        desk->form()->field("doctorName")->edit("dr. ritu bedi");
        saveForm("caseAllocationView");
        QTRY_VERIFY_WITH_TIMEOUT(
            [] {
                for (const QVariant &choice : Catalogues::instance().doctorChoices()) {
                    if (choice.toMap().value("mainValue").toString() == u"Dr. Ritu Bedi")
                        return true;
                }
                return false;
            }(),
            serverMs);

        // The picture button clicked next has to belong to this first row, since the stored
        // picture is checked for this patient.
        const QString patientId = desk->tab1()->rows()->get(0).value("id").toString();
        QVERIFY(m_app->click("pictureButton"));
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QCOMPARE(m_app->item("formPageTitle")->property("text").toString(), "Edit Patient Pic");
        // The picture is made in memory, so the test needs no image file beside it.
        QImage picture(60, 60, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The format is named because a buffer has no file extension from which QImage could infer
        // it.
        picture.save(&buffer, "JPEG");
        desk->uploadImage(bytes);
        // Saving waits for the upload, since the patient's record takes the picture's name and
        // that name is compared below.
        QTRY_VERIFY_WITH_TIMEOUT(desk->isFileSelected(), serverMs);
        saveForm("caseAllocationView");
        QCOMPARE(m_server->stored("Patient", {{"_id", patientId}}).value("profileImage").toString(),
                 desk->firstImageName());
    }
};

// Q_OBJECT is used in a .cpp, so the generated moc code has to be included at the end, where the
// class is complete.
QTEST_MAIN(TestCabinLists)
#include "tst_cabin_lists.moc"
