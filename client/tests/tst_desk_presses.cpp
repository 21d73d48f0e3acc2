/*
 * Runs the real client inside the test, sends mouse events to the rows it draws and compares the
 * outcome in the desk's list, the navigator's routes and the server's own records. One server
 * serves all the slots, so a patient moved on by one slot stays moved for the next; ids and counts
 * are therefore read afresh and not written into the test. The client is built anew by open() and
 * dropped after each slot or data row. Waiting is done on visible conditions, because replies and
 * page transitions arrive through the event loop.
 */
#include "lists/row_presses.h"
#include "navigation/app_navigator.h"
#include "notices/notice_center.h"
#include "screens/caseAllocation/case_allocation_controller.h"
#include "screens/outerReception/outer_reception_controller.h"
#include "screens/videography/videography_controller.h"
#include "support/app_driver.h"
#include "support/camp_server.h"
#include "support/open_screen.h"
#include "support/signed_in.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

// An upper limit in milliseconds; a wait ends as soon as its condition holds.
constexpr int serverMs = 30000;
// Serves both as the sign-in name and as the staffContact by which the cabin's record is found.
const QString cabinUser = QStringLiteral("01");

// The first row drawn by the list of the page on top, once the page has come to rest.
QQuickItem *firstRow(const AppDriver &app)
{
    QQuickItem *row = nullptr;
    QTest::qWaitFor(
        [&] {
            QQuickItem *rows = app.item("rowsTab1");
            // While the stack is busy a page is still sliding in, and a position taken now would
            // miss the row a moment later.
            const QQuickItem *stack = app.item("routeStack");
            if (!rows || (stack && stack->property("busy").toBool()))
                return false;
            // itemAtIndex belongs to the QML list and can be reached from C++ only by name. It
            // gives null as long as the row's item has not been created.
            QMetaObject::invokeMethod(rows, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 0));
            return row && row->isVisible();
        },
        serverMs);
    return row;
}

// A desk worker's double-click on the first row's name: two presses at the same place.
bool doublePressFirstRow(const AppDriver &app)
{
    QQuickItem *row = firstRow(app);
    if (!row)
        return false;
    // Half the row's width across and 20 pixels down, turned from the row's own coordinates into
    // those of the window. The point is worked out once, so the second press hits the same place
    // even if another row has moved there.
    const QPointF at = row->mapToScene(QPointF(row->width() / 2, 20));
    QTest::mouseDClick(app.window(), Qt::LeftButton, {}, at.toPoint());
    return true;
}

// The listed records of a tab, by `_id`.
QStringList listedIds(const ListTab &tab)
{
    // Covers the rows loaded so far, in list order.
    QStringList ids;
    for (int row = 0; row < tab.rowCount(); ++row)
        ids << tab.rows()->get(row).value("id").toString();
    return ids;
}

} // namespace

// The desks whose rows act when pressed, against the real camp server and its demo camp: a
// double-click on a row acts once, on the patient it began on, and an allocation another desk made
// first takes the patient off the allocation list.
class TestDeskPresses : public QObject
{
    Q_OBJECT

    std::unique_ptr<CampServer> m_server;
    // Declared after the server and so destroyed before it, which means the client never outlives
    // the server it talks to.
    std::unique_ptr<AppDriver> m_app;

    // An empty user signs in as the demo user. cleanup() has dropped the previous client by now;
    // this matters because the new one is constructed before the assignment would release an old
    // one.
    bool open(const QString &route, const QString &view, const QString &user = {})
    {
        m_app = std::make_unique<AppDriver>();
        return openSignedIn(*m_app, *m_server, user.isEmpty() ? m_server->demoUser() : user, route) &&
            QTest::qWaitFor([&] { return m_app->currentView() == view; }, serverMs);
    }

    // The camp's new patients at `level`, as the server has them.
    int newPatientsAt(const QString &level) const
    {
        // Asks the server directly, past the client, so the count does not depend on what the list
        // shows. It is exact up to the limit of 1000.
        const CampServer::Answer answer =
            m_server->call("POST", "common/getAll",
                           {{"useModel", "Patient"},
                            {"useLimit", 1000},
                            {"useWhere", QJsonObject{{"patientType", "NEW"}, {"patientLevel", level}, {"status", 1}}}},
                           m_server->login(m_server->demoUser()));
        // An answer without these members counts as 0, since each missing value reads as empty.
        return int(answer.body.value("data").toObject().value("docs").toArray().size());
    }

    // Whether the list settles: nothing loading, no press held and some rows.
    static bool settled(ListTab *tab)
    {
        // A held press means an action is still under way, so the rows may yet change. A list that
        // ends up empty never settles here and gives false after the time limit.
        return QTest::qWaitFor([tab] { return !tab->isLoading() && !tab->presses()->held() && tab->rowCount() > 0; },
                               serverMs);
    }

    // The cabin prescribes for an allocated patient and asks for videography: he joins its queue.
    QString prescribeWithVideography() const
    {
        // The prescriber is found in two steps: the contact gives the staff record, and that
        // record's id is the cabinNumber of the prescriber.
        const QString patientId = m_server->stored("Patient", {{"patientLevel", "ALLOCATED"}}).value("_id").toString();
        const QString cabin = m_server->stored("AdminStaff", {{"staffContact", cabinUser}}).value("_id").toString();
        const QString prescriber = m_server->stored("Prescriber", {{"cabinNumber", cabin}}).value("_id").toString();
        const CampServer::Answer answer = m_server->call("POST", "custom/savePatientPrescription",
                                                         {{"patientId", patientId},
                                                          {"prescribedBy", prescriber},
                                                          {"campSeries", "C7"},
                                                          {"patientType", "NEW"},
                                                          {"visitDetails", "Tremor of both hands"},
                                                          {"complaints", ""},
                                                          {"specialInstructions", ""},
                                                          {"isVideoGraphyRequired", true},
                                                          {"videoGraphyRemarks", "Walking"},
                                                          {"isRepeat", false},
                                                          {"repeatHelper", QJsonObject{}}},
                                                         m_server->login(cabinUser));
        // An empty id tells the caller that the server refused or that there was no allocated
        // patient to give.
        return answer.status == 200 ? patientId : QString();
    }

private slots:
    void initTestCase()
    {
        // Set before a client is started, so that what it stores stays apart from the user's own
        // data.
        QStandardPaths::setTestModeEnabled(true);
        START_CAMP_SERVER_FOR_CLIENT(m_server);
    }

    // The notice center is a single instance that outlives the client. A banner left from an
    // earlier slot would end the wait for a new one at once.
    void init() { NoticeCenter::instance().hideBanner(); }
    void cleanup() { m_app.reset(); }

    void doubleClickTokensOnePatient()
    {
        QVERIFY(open("/outer-reception", "outerReceptionView"));
        auto *desk = openScreen<OuterReceptionController>("OuterReceptionController");
        QVERIFY(desk);
        QVERIFY(settled(desk->tab1()));
        // Both counts are taken before the press, as the demo camp may already have patients at
        // either level.
        const int waiting = newPatientsAt("PREREG");
        const int tokened = newPatientsAt("TOKEN");
        const QString first = desk->tab1()->rows()->get(0).value("id").toString();

        QVERIFY(doublePressFirstRow(*m_app));
        // The banner shows that the action has been answered; only then is it worth waiting for
        // the list to settle.
        QTRY_VERIFY_WITH_TIMEOUT(!NoticeCenter::instance().bannerText().isEmpty(), serverMs);
        QVERIFY(settled(desk->tab1()));
        QVERIFY(!listedIds(*desk->tab1()).contains(first));
        // Exactly one up and one down: a second press acting on the row that moved up would make
        // it two.
        QCOMPARE(newPatientsAt("TOKEN"), tokened + 1);
        QCOMPARE(newPatientsAt("PREREG"), waiting - 1);
        QCOMPARE(m_server->stored("Patient", {{"_id", first}}).value("patientLevel").toString(), "TOKEN");
    }

    // The desks whose press opens one page for the patient pressed.
    void doubleClickOpensOnePage_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("user");
        QTest::newRow("case allocation") << "/case-allocation"
                                         << "caseAllocationView" << QString();
        QTest::newRow("allocated cases") << "/case-allocated"
                                         << "caseAllocatedView" << cabinUser;
    }

    void doubleClickOpensOnePage()
    {
        QFETCH(QString, route);
        QFETCH(QString, view);
        QFETCH(QString, user);
        QVERIFY(open(route, view, user));
        // Waits for the page to come to rest before the routes are counted, so that the depth
        // below is the one the press starts from.
        QVERIFY(firstRow(*m_app));
        const qsizetype depth = AppNavigator::instance().routes().size();

        QVERIFY(doublePressFirstRow(*m_app));
        // The first page is awaited and then the count is taken again after a pause, as a second
        // page would come later than the first.
        QTRY_COMPARE_WITH_TIMEOUT(AppNavigator::instance().routes().size(), depth + 1, serverMs);
        // Long enough for a second request to come back and open its page.
        QTest::qWait(1000);
        QCOMPARE(AppNavigator::instance().routes().size(), depth + 1);
    }

    void doubleClickAsksOnceAtVideography()
    {
        // Done before the desk is opened, so that its first load already finds someone in the
        // queue.
        const QString filmed = prescribeWithVideography();
        QVERIFY(!filmed.isEmpty());
        QVERIFY(open("/videography", "videographyView"));
        auto *desk = openScreen<VideographyController>("VideographyController");
        QVERIFY(desk);
        QVERIFY(settled(desk->tab1()));
        const QString first = desk->tab1()->rows()->get(0).value("id").toString();

        QVERIFY(doublePressFirstRow(*m_app));
        // The patient being confirmed must be the one under the first press, not just any patient.
        QTRY_COMPARE(desk->confirming().value("id").toString(), first);
        QTRY_VERIFY(m_app->object("videographyConfirmDialog")->property("opened").toBool());
        // Cancelling has to clear the held patient; that it does so after one click shows a single
        // question was asked.
        QVERIFY(m_app->click("videographyCancel"));
        QTRY_VERIFY(desk->confirming().isEmpty());
        QCOMPARE(first, filmed);
    }

    // Another desk allocates the patient first: the refusal takes him off this desk's list.
    void allocationTakenElsewhereLeavesTheList()
    {
        QVERIFY(open("/case-allocation", "caseAllocationView"));
        auto *desk = openScreen<CaseAllocationController>("CaseAllocationController");
        QVERIFY(desk);
        QVERIFY(settled(desk->tab1()));
        // Remembered by id, since the row at this place changes once the patient leaves the list.
        const QString first = desk->tab1()->rows()->get(0).value("id").toString();

        // This desk opens the patient's allocation; another desk allocates him before it saves.
        QQuickItem *row = firstRow(*m_app);
        QVERIFY(row);
        QTest::mouseClick(m_app->window(), Qt::LeftButton, {},
                          row->mapToScene(QPointF(row->width() / 2, 20)).toPoint());
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "commonAreaView", serverMs);
        const QString doctor = m_server->stored("Doctor", {{"status", 1}}).value("_id").toString();
        // Goes straight to the server, so this client still has the patient's page open and has
        // not heard of the allocation.
        const CampServer::Answer other =
            m_server->call("POST", "custom/assignAllocatedNo",
                           {{"patientId", first}, {"campNumber", ""}, {"campSeries", "C7"}, {"doctor", doctor}},
                           m_server->login(m_server->demoUser()));
        QCOMPARE(other.status, 200);
        // The number the other desk's call gave him; the refusal has to name this one.
        const QString taken = m_server->stored("Patient", {{"_id", first}}).value("allocatedNoDisplay").toString();

        QVERIFY(m_app->click("select_doctorInput"));
        // The picker fills and opens in its own time, and a row can be clicked only once it is
        // visible.
        QTRY_VERIFY(m_app->item("select_doctorRow0") && m_app->item("select_doctorRow0")->isVisible());
        QVERIFY(m_app->click("select_doctorRow0"));
        // The picker must be gone before saving, or it could catch the click meant for the button
        // beneath.
        QTRY_VERIFY(!m_app->object("select_doctorPicker")->property("visible").toBool());
        QVERIFY(m_app->click("saveFormButton"));
        QTRY_COMPARE_WITH_TIMEOUT(lastToast(), "Already Allocated As " + taken, serverMs);
        // The tab belongs to the list page below the patient's page, and it has to drop him
        // without being reloaded by hand.
        QTRY_VERIFY_WITH_TIMEOUT(!listedIds(*desk->tab1()).contains(first), serverMs);
    }
};

QTEST_MAIN(TestDeskPresses)
#include "tst_desk_presses.moc"
