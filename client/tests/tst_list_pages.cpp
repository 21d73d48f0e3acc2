/*
 * Drives ListPageController and its tabs against a running camp server, both directly and through
 * a QML window that draws them. PatientPages sets up two or three tabs over one query, told apart
 * by their filters, and the tests compare the document sent, the rows held and what the window
 * shows. The server, the stored login and the QML engine are made once and shared, while the
 * controller is replaced whenever a test opens a list. The order of the tests matters: the last
 * ones write patients to the camp, and the final one ends the shared login.
 */
#include "connectivity/change_feed.h"
#include "connectivity/connectivity.h"
#include "lists/list_page_controller.h"
#include "navigation/main_binding.h"
#include "network/basic_api_provider.h"
#include "notices/notice_center.h"
#include "records/patient_records.h"
#include "routes/app_startup.h"
#include "session/session.h"
#include "storage/common_utils.h"
#include "support/camp_server.h"
#include "support/gallery_shot.h"
#include "support/quick_items.h"
#include "support/stream_cutter.h"
#include "theme/material_theme.h"

#include <QAbstractItemModelTester>
#include <QCborArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

// Fourteen new patients at five a page arrive as 5, 5 and 4, so the third page is a short one and
// ends the list.
constexpr int pageSize = 5;
// The demo camp's new patients (those with patientType "NEW"), by name.
constexpr int newPatients = 14;

// A list of the camp's patients: new ones on tab 1, returning ones on tab 2 (and, given three tabs,
// all of them on tab 3), searched by name and district, five to a page.
class PatientPages : public ListPageController
{
public:
    explicit PatientPages(int tabs = 2) : m_tabs(tabs) {}

    void onInit() override
    {
        // Tabs are numbered from 0 in the order they are added, while tab1() and item names such
        // as "rowsTab1" count from 1. Index 0 is therefore "New Patients" and index 1 "Old
        // Patients".
        addTab<PatientInfo>("New Patients", baseQuery(), pageSize, QLatin1StringView("PatientInfo"));
        addTab<PatientInfo>("Old Patients", baseQuery(), pageSize, QLatin1StringView("PatientInfo"));
        if (m_tabs == 3)
            addTab<PatientInfo>("All Patients", baseQuery(), pageSize, QLatin1StringView("PatientInfo"));
        setSpreadsheetName("NewPatients");
    }

    // Takes the tab's index counted from 0 and gives the names in row order, so tests can check
    // sorting and position as well as presence.
    QStringList names(int tab) const
    {
        QStringList names;
        for (const PatientInfo &patient : this->tab(tab)->rows()->records<PatientInfo>())
            names.append(patient.patientName);
        return names;
    }

protected:
    QStringList searchFields(int) const override { return {"patientName", "district"}; }
    // The conditions that set one tab apart. The page document carries them in `$and` next to the
    // status condition, which the base class adds. An empty array for the third tab lets both
    // patient types through.
    QCborArray ownFilters(int tab) const override
    {
        if (tab == 2)
            return {};
        return {QCborMap{{"patientType", tab == 0 ? "NEW" : "OLD"}}};
    }
    QStringList excelCaptions() const override { return {"Patient Name", "Address"}; }
    // The cells must stand in the order of excelCaptions. The row indexes tab 1's loaded records
    // and has to be within them, as at() requires.
    QStringList excelValues(int row) const override
    {
        const PatientInfo &patient = tab1()->rows()->records<PatientInfo>().at(row);
        return {patient.patientName, patient.district};
    }

private:
    const int m_tabs;

    // The part of the query that the tabs share. useWhere starts empty here; the document that is
    // sent has the search, the tab's own filter and the status condition in it.
    static QCborMap baseQuery()
    {
        return {{"useModel", "Patient"},
                {"useWhere", QCborMap()},
                {"useSort", "patientName"},
                {"useLimit", pageSize},
                {"useMessage", "Patient Info"}};
    }
};

// Patients read as if they were distance categories: every page reply is unreadable.
class MisreadPages : public ListPageController
{
public:
    MisreadPages() : ListPageController() {}
    void onInit() override
    {
        // The server answers this query normally, since it asks for the Patient model. The failure
        // comes only when the documents are read as DistanceCategory rows.
        addTab<DistanceCategory>("Categories", {{"useModel", "Patient"}}, pageSize,
                                 QLatin1StringView("DistanceCategory"));
    }
};

// A list page as a screen lays it out: the tab bar over one list area per tab, rows of name and
// district.
const QByteArray listPageScene = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

ApplicationWindow {
    id: window
    required property ListPageController controller
    visible: true
    width: 420
    height: 420
    color: MaterialTheme.surface
    Material.theme: MaterialTheme.dark ? Material.Dark : Material.Light
    Material.foreground: MaterialTheme.onSurface

    // The name of the record a row last acted on (by Enter on the current row).
    property string actedOn

    component PatientRow: ItemDelegate {
        required property int index
        required property var record
        required property string patientName
        required property string district
        objectName: "row" + index
        width: ListView.view.width
        height: 64
        contentItem: Column {
            spacing: 4
            Label { text: patientName; font.bold: true }
            Label { text: district; opacity: 0.7 }
        }
        function activated(record) { window.actedOn = record.patientName }
    }

    ListScreen {
        anchors.fill: parent
        controller: window.controller
        showAddNew: false
        filters: [{ icon: "qrc:/Curavel/assets/icons/list_spreadsheet.svg" }]
        onFilterClicked: window.controller.exportSpreadsheet()
        rowDelegate: PatientRow {}
    }
}
)";

// The condition a search is expected to send for one field. Option "i" ignores case, which is how
// "LUDH" finds the district "ludhiana".
QCborMap regex(const QString &text) { return {{"$regex", text}, {"$options", "i"}}; }

} // namespace

// Members are destroyed in reverse order, so the scene goes before the engine that made it, and
// both go before the controller and the server they use.
class TestListPages : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<CampServer> m_server;
    std::unique_ptr<PatientPages> m_pages;
    BasicApiProvider &api = BasicApiProvider::instance();
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_scene;

    // Null until showPage has built a scene, so the helpers that look up items, press keys or take
    // pictures may be used only after it.
    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(m_scene.get()); }
    QQuickItem *item(const QString &name) const { return findItem(window()->contentItem(), name); }
    // A missing item and a hidden one both count as not shown, because a view may not have created
    // the item at all.
    bool shown(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }

    // Shows the list page over a fresh controller whose first page is not asked for yet.
    bool showPage()
    {
        // The former controller is destroyed here. That is possible because cleanup has already
        // dropped the scene that was bound to it.
        m_pages = std::make_unique<PatientPages>();
        m_pages->onInit();
        QQmlComponent component(m_engine.get());
        component.setData(listPageScene, QUrl("qrc:/list_page.qml"));
        // The controller is a required property of the window, so it has to be given at creation;
        // setting it afterwards would be too late. If the QML does not compile, m_scene stays null
        // and the errors are printed below.
        if (component.isReady())
            m_scene.reset(component.createWithInitialProperties({{"controller", QVariant::fromValue(m_pages.get())}}));
        if (!m_scene) {
            qWarning().noquote() << component.errorString();
            return false;
        }
        // onReady is left to the caller, so a test can change the server first or look at the page
        // while its first load is still running.
        return QTest::qWaitForWindowExposed(window());
    }

    // Tells a hidden "more" row from a missing one, which shown() cannot do. It returns a value,
    // so QVERIFY cannot be used here and a missing row aborts the run instead.
    bool moreRowShown() const
    {
        QQuickItem *row = findItem(item("rowsTab1"), "moreRow");
        if (!row)
            qFatal("The list has no \"more\" row");
        return row->isVisible();
    }

    // Sends one key click per character to the window, so the text goes to whichever item holds
    // the focus. The search box must have been focused before.
    void type(const char *text)
    {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(window(), *c);
    }

    void shoot(const QString &name) { QVERIFY(saveGalleryShot(window(), "list-" + name)); }

    // The variable is set first and the settings are reloaded after it, so that the new address
    // takes effect. It also stays in force for later requests, which is why cleanup puts the camp
    // server's address back.
    void useServer(const QUrl &url)
    {
        qputenv("CURAVEL_SERVER_URL", url.toString().toUtf8());
        api.reloadSettings();
        QVERIFY2(api.settingsError().isEmpty(), qPrintable(api.settingsError()));
    }

    // Starts the list as its screen would and waits for the first page.
    void open()
    {
        m_pages = std::make_unique<PatientPages>();
        m_pages->onInit();
        m_pages->onReady();
        // onReady must have started the load by the time it returns. Otherwise settle would find
        // all tabs idle at once and the test would go on without rows. A failed check here leaves
        // only this helper, not the test that called it.
        QVERIFY(m_pages->tab1()->isLoading());
        settle();
    }

    // Waits until none of the tabs is loading, with events running meanwhile. If no request has
    // been started it returns at once, so tests that depend on a request check isLoading first.
    void settle()
    {
        const auto idle = [this] {
            for (const ListTab *tab : m_pages->tabs()) {
                if (tab->isLoading())
                    return false;
            }
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 20000);
    }

    // Tab 1 searched for "a", two pages loaded and drawn.
    void showTwoPagesOfA()
    {
        // The submitted search asks for the first page by itself, so callers need not have called
        // onReady. Afterwards the tab holds up to ten rows and its next page is 3.
        m_pages->editSearch(0, "a");
        m_pages->submitSearch(0);
        settle();
        m_pages->loadMore(0);
        settle();
        QTRY_VERIFY(shown("row0"));
    }

    // Another desk registers a new patient, the first of the list by name.
    void registerElsewhere(const QString &name)
    {
        // A patient refers to a distance category by id, so the id of a stored one is read from
        // the server first.
        const QString category = m_server->stored("DistanceCategory", {}).value("_id").toString();
        const QJsonObject patient{{"patientName", name},        {"favourOf", "S/O"},
                                  {"favourName", "Ram"},        {"contactNo", "9814077777"},
                                  {"patientDob", "1980-01-01"}, {"additionalContactNo", ""},
                                  {"district", "moga"},         {"distanceCategory", category},
                                  {"profileImage", ""}};
        // The write goes straight to the server and not through the desk's own provider. The list
        // can learn of it only from the change stream or from a poll.
        const CampServer::Answer added = m_server->call(
            "POST", "common/insertOne", {{"useModel", "Patient"}, {"useMessage", "Patient Info"}, {"useData", patient}},
            m_server->login(m_server->demoUser()));
        QVERIFY2(added.status == 200, qPrintable(added.body.value("message").toString()));
    }

    // Opens the desk's change stream through `url` and waits until it is live.
    void followChanges(const QUrl &url)
    {
        // The address is changed before the feed opens, so a test that passes a StreamCutter's url
        // gets its stream through the cutter.
        useServer(url);
        // With retries after 50 to 200 ms and a poll every 300 ms, several attempts fit into the 5
        // seconds the tests allow for a change to arrive.
        ChangeFeed::instance().setTimings({.firstRetry = std::chrono::milliseconds(50),
                                           .longestRetry = std::chrono::milliseconds(200),
                                           .pollWhileDown = std::chrono::milliseconds(300)});
        ChangeFeed::instance().open();
        QTRY_VERIFY_WITH_TIMEOUT(ChangeFeed::instance().live(), 20000);
    }

    // Frames the window draws within `ms`.
    int framesWithin(int ms)
    {
        int frames = 0;
        // With `this` as the context, a frame reported by a render thread is counted in the test's
        // own thread while qWait runs events.
        const QMetaObject::Connection counting =
            connect(window(), &QQuickWindow::frameSwapped, this, [&frames] { ++frames; });
        QTest::qWait(ms);
        // The lambda holds a reference to the local counter, so the connection must be cut before
        // returning; a later frame would otherwise write to a variable that is gone.
        disconnect(counting);
        return frames;
    }

    // An empty tab passes this check, so callers also compare the number of rows.
    static void verifyAllFrom(const ListTab &tab, const QString &district)
    {
        for (const PatientInfo &patient : tab.rows()->records<PatientInfo>())
            QCOMPARE(patient.district, district);
    }

private slots:
    void initTestCase()
    {
        // Exports go to $HOME/Downloads.
        qputenv("HOME", m_dir.path().toUtf8());
        // The paths are set before any store is opened, so that the stores and settings of the run
        // belong to the temporary directory, which is removed with the test object.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        CommonUtils::openStores(m_dir.path());

        START_CAMP_SERVER_FOR_CLIENT(m_server);
        const QString token = m_server->login(m_server->demoUser());
        QVERIFY(!token.isEmpty());
        // The token is stored where the client looks for its login, so list requests are signed in
        // without going through the login screen. The last test reads the same token back to end
        // that login.
        QVERIFY(CommonUtils::setMyStorage("token", token));

        registerControllers(MainBinding::instance());
        // One engine serves all scenes: showPage builds its component from it, so it must outlive
        // each scene.
        m_engine = std::make_unique<QQmlEngine>();
        prepareQmlEngine(*m_engine);
    }

    // A QML warning (a broken binding, a missing type) fails the test that caused it.
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    // Runs after a failed test too, and so undoes whatever that test left behind. The feed is
    // closed before the address changes, and the scene is dropped before the next test replaces
    // the controller it shows.
    void cleanup()
    {
        ChangeFeed::instance().close();
        m_scene.reset();
        Connectivity::instance().updateConnectionStatus(ConnectionKind::Wifi);
        useServer(m_server->url());
    }

    // The client side is taken down before the server. The scene needs no line here, as cleanup
    // has dropped it already.
    void cleanupTestCase()
    {
        m_pages.reset();
        m_engine.reset();
        m_server.reset();
    }

    void pagesFollowEachOtherToTheEnd()
    {
        open();
        QCOMPARE(m_pages->tab1()->rows()->count(), pageSize);
        // usePage is the page to ask for next: it starts at 1 and stands at 2 once the first page
        // has arrived.
        QCOMPARE(m_pages->tab1()->usePage(), 2);
        QVERIFY(m_pages->tab1()->moreData());
        // pageDocument is the request last sent, so it still says page 1 although usePage has
        // moved on to 2.
        const QCborMap sent{
            {"useModel", "Patient"},
            {"useSort", "patientName"},
            {"useMessage", "Patient Info"},
            {"useWhere", QCborMap{{"$and", QCborArray{QCborMap{{"patientType", "NEW"}}, QCborMap{{"status", 1}}}}}},
            {"useLimit", pageSize},
            {"usePage", 1}};
        QCOMPARE(m_pages->tab1()->pageDocument(), sent);

        m_pages->loadMore(0);
        settle();
        m_pages->loadMore(0);
        QVERIFY(m_pages->tab1()->isLoading());
        settle();
        QCOMPARE(m_pages->tab1()->pageDocument().value("usePage").toInteger(), 3);
        // The third page brings 4 rows where 5 were asked for, which ends the list. usePage then
        // stays at 3 and does not move on to 4.
        QVERIFY(!m_pages->tab1()->moreData());
        QCOMPARE(m_pages->tab1()->usePage(), 3);

        const QStringList names = m_pages->names(0);
        QCOMPARE(names.size(), newPatients);
        // Sorting the joined names shows that the order also holds across the seams between pages,
        // not just within each page.
        QStringList sorted = names;
        sorted.sort();
        QCOMPARE(names, sorted);
        // A set drops duplicates, so an equal size means that no patient came on two pages.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), newPatients);

        // The end has been reached: nothing more is asked for.
        m_pages->loadMore(0);
        QVERIFY(!m_pages->tab1()->isLoading());
        QCOMPARE(m_pages->tab1()->rows()->count(), newPatients);
        // Tab 2 was never selected, and loading tab 1 to its end has not filled it.
        QCOMPARE(m_pages->tab(1)->rows()->count(), 0);
    }

    void searchRunsOnSubmitAndAClearedBoxReloads()
    {
        open();
        m_pages->editSearch(0, "LUDH");
        // Editing only stores the text: no request goes out and the five rows stay as they are.
        QVERIFY(!m_pages->tab1()->isLoading());
        QCOMPARE(m_pages->tab1()->searchText(), "LUDH");
        QCOMPARE(m_pages->tab1()->rows()->count(), pageSize);

        m_pages->submitSearch(0);
        QVERIFY(m_pages->tab1()->isLoading());
        // The old rows go as soon as the search is submitted, before any reply, so they are not
        // taken for its results.
        QCOMPARE(m_pages->tab1()->rows()->count(), 0);
        settle();
        // The search comes first in `$and` as an `$or` over the search fields, ahead of the tab's
        // filter and the status condition.
        const QCborArray where = m_pages->tab1()->pageDocument().value("useWhere").toMap().value("$and").toArray();
        QCOMPARE(
            where.first().toMap(),
            QCborMap({{"$or",
                       QCborArray{QCborMap{{"patientName", regex("LUDH")}}, QCborMap{{"district", regex("LUDH")}}}}}));
        QCOMPARE(m_pages->tab1()->rows()->count(), 4);
        for (const PatientInfo &patient : m_pages->tab1()->rows()->records<PatientInfo>())
            QCOMPARE(patient.district, "ludhiana");

        m_pages->editSearch(0, "");
        // Emptying the box reloads without a submit.
        QVERIFY(m_pages->tab1()->isLoading());
        settle();
        QCOMPARE(m_pages->tab1()->rows()->count(), pageSize);
        // Only the patientType and status conditions are left; the search has taken its `$or` away
        // with it.
        QCOMPARE(m_pages->tab1()->pageDocument().value("useWhere").toMap().value("$and").toArray().size(), 2);
    }

    void choosingALoadingTabSendsNoSecondRequest()
    {
        m_pages = std::make_unique<PatientPages>();
        m_pages->onInit();
        m_pages->onReady();
        QVERIFY(m_pages->tab1()->isLoading());
        // The tab is still loading its first page, so this selection must not start another load.
        m_pages->selectTab(0, true);
        // False means that no request was started, because one was already running.
        QVERIFY(!m_pages->resetThenFetchNewData(0, "server"));
        m_pages->selectTab(1, true);
        QCOMPARE(m_pages->selectedTab(), 1);
        QVERIFY(m_pages->tab(1)->isLoading());
        settle();
        // One first page each: a second request would have doubled the rows.
        QCOMPARE(m_pages->tab1()->rows()->count(), pageSize);
        QCOMPARE(m_pages->tab1()->usePage(), 2);
        QCOMPARE(m_pages->tab(1)->rows()->count(), pageSize);
        for (const PatientInfo &patient : m_pages->tab(1)->rows()->records<PatientInfo>())
            QCOMPARE(patient.patientType, "OLD");
    }

    void threeTabsPageSearchAndSwitch()
    {
        m_pages = std::make_unique<PatientPages>(3);
        m_pages->onInit();
        QCOMPARE(m_pages->totalTabs(), 3);
        std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
        // The testers watch the models from before the first load, so a wrong insert, removal or
        // change signal at any later step fails the test.
        for (ListTab *tab : m_pages->tabs())
            testers.push_back(std::make_unique<QAbstractItemModelTester>(tab->rows()));
        m_pages->onReady();
        settle();

        m_pages->selectTab(2, true);
        QCOMPARE(m_pages->selectedTab(), 2);
        ListTab *all = m_pages->tab(2);
        QVERIFY(all->isLoading());
        settle();
        QCOMPARE(all->rows()->count(), pageSize);
        // Called on the tab itself here; elsewhere the same step goes through the controller with
        // the tab's index.
        all->loadMore();
        settle();
        QCOMPARE(all->rows()->count(), 2 * pageSize);
        QCOMPARE(all->usePage(), 3);

        m_pages->editSearch(2, "LUDH");
        m_pages->submitSearch(2);
        settle();
        // The same search finds only 4 patients on tab 1. A page holds at most 5, so this asks for
        // a full page, which needs at least one returning patient.
        QVERIFY(all->rows()->count() > 4); // new and returning patients of the district
        verifyAllFrom(*all, "ludhiana");
        // Each tab keeps its own rows: tab 1 its first page, tab 2 nothing, as it was never opened.
        QCOMPARE(m_pages->tab1()->rows()->count(), pageSize);
        QCOMPARE(m_pages->tab1()->searchText(), "");
        QCOMPARE(m_pages->tab(1)->rows()->count(), 0);
        // With false the tab is only brought to the front: its rows stay and no request is sent.
        m_pages->selectTab(0, false);
        QCOMPARE(m_pages->selectedTab(), 0);
        QVERIFY(!m_pages->tab1()->isLoading());
    }

    void aSearchSubmittedWhileAPageLoadsIsApplied()
    {
        open();
        QAbstractItemModelTester tester(m_pages->tab1()->rows());
        // Page 2 is still on its way when the search starts. If its five rows were added to the
        // four that the search finds, the tab would end with 9 rows.
        m_pages->loadMore(0);
        QVERIFY(m_pages->tab1()->isLoading());
        m_pages->editSearch(0, "LUDH");
        m_pages->submitSearch(0);
        // The search clears the rows although another load is running; it does not wait for that
        // load to finish.
        QCOMPARE(m_pages->tab1()->rows()->count(), 0);
        settle();
        QTest::qWait(300); // the page asked for before the search has answered too by now
        // Only the search's rows: the reply of the page it superseded was dropped.
        QCOMPARE(m_pages->tab1()->rows()->count(), 4);
        verifyAllFrom(*m_pages->tab1(), "ludhiana");
        QCOMPARE(m_pages->tab1()->pageDocument().value("usePage").toInteger(), 1);
        QVERIFY(!m_pages->tab1()->isLoading());
    }

    void aRefreshKeepsTheRowsInPlaceAndTheSearch()
    {
        QVERIFY(showPage());
        QAbstractItemModelTester tester(m_pages->tab1()->rows());
        showTwoPagesOfA();
        QCOMPARE(m_pages->tab1()->rows()->count(), 2 * pageSize);
        QQuickItem *rows = item("rowsTab1");
        // A scrolled position shows whether the rows were replaced in place: a list that started
        // over would be back at its top.
        rows->setProperty("contentY", 100);
        QCOMPARE(m_pages->tab1()->usePage(), 3);

        m_pages->tab1()->refresh();
        QVERIFY(m_pages->tab1()->isLoading());
        settle();
        // The two pages shown were asked for again as one, and replaced the rows where they are.
        QCOMPARE(m_pages->tab1()->pageDocument().value("usePage").toInteger(), 1);
        QCOMPARE(m_pages->tab1()->pageDocument().value("useLimit").toInteger(), 2 * pageSize);
        QCOMPARE(m_pages->tab1()->rows()->count(), 2 * pageSize);
        // The refresh asked for 1 page of 10, but paging goes on in fives: rows 1 to 10 are pages
        // 1 and 2, so the next one is still page 3.
        QCOMPARE(m_pages->tab1()->usePage(), 3);
        QCOMPARE(m_pages->tab1()->searchText(), "a");
        QCOMPARE(rows->property("contentY").toReal(), 100.0);
    }

    void aFailedPageKeepsRowsAndPageNumber()
    {
        open();
        // Listening and closing again yields a local port with nobody behind it, so the connection
        // is refused quickly and the test need not sit through a timeout.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        useServer(QUrl("http://127.0.0.1:" + QString::number(port)));
        QSignalSpy notices(&api, &BasicApiProvider::notice);

        m_pages->loadMore(0);
        settle();
        useServer(m_server->url());
        // One failed page gives the user exactly one notice.
        QCOMPARE(notices.size(), 1);
        QCOMPARE(m_pages->tab1()->rows()->count(), pageSize);
        // The number moves on only when a page has arrived. Had it gone to 3 here, the next load
        // would have skipped rows 6 to 10.
        QCOMPARE(m_pages->tab1()->usePage(), 2);
        QVERIFY(m_pages->tab1()->moreData());

        // The same page is asked for again.
        m_pages->loadMore(0);
        settle();
        QCOMPARE(m_pages->tab1()->rows()->count(), 2 * pageSize);
        QCOMPARE(m_pages->tab1()->usePage(), 3);
    }

    void anUnreadablePageAddsNothingAndSaysWhy()
    {
        MisreadPages pages;
        pages.onInit();
        pages.onReady();
        QVERIFY(pages.tab1()->isLoading());
        // settle watches m_pages, not this local controller, so the wait is written out here.
        QTRY_VERIFY_WITH_TIMEOUT(!pages.tab1()->isLoading(), 20000);
        QCOMPARE(pages.tab1()->rows()->count(), 0);
        // The page counts as not loaded: its number stays at 1 and more data is still expected, so
        // the same page can be asked for again.
        QCOMPARE(pages.tab1()->usePage(), 1);
        QVERIFY(pages.tab1()->moreData());
        // The notice names the row type and the place in the reply where reading failed, here the
        // first document of the page.
        const QString notice = NoticeCenter::instance().toasts()->messages().last();
        QVERIFY2(notice.startsWith("DistanceCategory list: data.docs[0]."), qPrintable(notice));
        QCOMPARE(NoticeCenter::instance().toasts()->kinds().last(), "error");
    }

    void theExportButtonSavesTheLoadedRows()
    {
        QVERIFY(showPage());
        m_pages->onReady();
        settle();
        const Xlsx::Rows table = m_pages->prepareExcel();
        // Eight rows in all: the tab's title, the captions, five patients and an empty closing
        // row.
        QCOMPARE(table.size(), 3 + pageSize);
        QCOMPARE(table.at(0), Xlsx::Row({"", "", "New Patients"}));
        QCOMPARE(table.at(1), Xlsx::Row({"#", "Patient Name", "Address"}));
        const PatientInfo &first = m_pages->tab1()->rows()->records<PatientInfo>().first();
        // The first column is a running number from 1, kept as a number and not as text. The other
        // cells come from excelValues.
        QCOMPARE(table.at(2), Xlsx::Row({qint64(1), first.patientName, first.district}));
        QCOMPARE(table.last(), Xlsx::Row({"", "", ""}));

        // The scene has a single filter button, and a click on it calls exportSpreadsheet.
        QQuickItem *button = item("filterTab1");
        // QTest clicks at a point in the window, so the middle of the button is converted from its
        // own coordinates first.
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        // The file name goes on after "NewPatients_", so only the beginning of the message is
        // compared.
        const QString saved = "File Saved : " + m_dir.filePath("Downloads/NewPatients_");
        QTRY_VERIFY(!NoticeCenter::instance().toasts()->messages().isEmpty() &&
                    NoticeCenter::instance().toasts()->messages().last().startsWith(saved));
        // "File Saved : " is 13 characters long, so what remains is the path of the saved file.
        QVERIFY(QFile::exists(NoticeCenter::instance().toasts()->messages().last().mid(13)));
    }

    void theAreaShowsSkeletonRowsAndTheMoreRowThenLoadsNearTheEnd()
    {
        QVERIFY(showPage());
        m_pages->onReady();
        // Checked before events run again, while the reply to the first page cannot have been
        // handled yet.
        QVERIFY(shown("skeletonLoader"));
        QVERIFY(!shown("rowsTab1"));
        // The placeholder rows are named from 0, so number 11 is the twelfth.
        QCOMPARE(item("skeletonTitle11")->property("text").toString(), "Item number 12 as title");
        settle();
        QTRY_VERIFY(shown("rowsTab1"));
        QVERIFY(!shown("skeletonLoader"));
        QVERIFY(shown("row0") && moreRowShown());
        QCOMPARE(item("tabButton0")->property("text").toString(), "New Patients");

        QQuickItem *rows = item("rowsTab1");
        // Content height less view height is the lowest scroll position, the end of the list.
        rows->setProperty("contentY", rows->property("contentHeight").toReal() - rows->height());
        // Reaching the end starts the next load within the assignment itself, so no wait is needed
        // before this check.
        QVERIFY(m_pages->tab1()->isLoading());
        settle();
        QCOMPARE(m_pages->tab1()->rows()->count(), 2 * pageSize);
    }

    void searchingHidesTheMoreRowAndNothingFoundShowsTheEmptyPage()
    {
        QVERIFY(showPage());
        m_pages->onReady();
        settle();
        QQuickItem *search = item("searchTab1");
        QCOMPARE(search->property("placeholderText").toString(), "Search...");
        search->forceActiveFocus();
        type("in");
        QVERIFY(!m_pages->tab1()->isLoading());
        QTest::keyClick(window(), Qt::Key_Return);
        settle();
        // More pages exist, but no "more" row is drawn while searching.
        QCOMPARE(m_pages->tab1()->searchText(), "in");
        // This keeps the next check meaningful: the "more" row is hidden because of the search,
        // not because the list has ended.
        QVERIFY(m_pages->tab1()->moreData());
        QVERIFY(shown("row0") && !moreRowShown());

        type("zzz");
        QTest::keyClick(window(), Qt::Key_Return);
        settle();
        QTRY_VERIFY(shown("emptyTab1"));
        QVERIFY(!shown("rowsTab1"));
        // The empty page and the no-network page both have an "emptyTitle" and an "emptyText", so
        // the lookup starts from the area that is meant.
        QCOMPARE(findItem(item("emptyTab1"), "emptyTitle")->property("text").toString(), "Content unavailable");
        QCOMPARE(findItem(item("emptyTab1"), "emptyText")->property("text").toString(), "Content not found");
    }

    void withoutNetworkTheAreaSaysSoWhateverWasLoaded()
    {
        QVERIFY(showPage());
        m_pages->onReady();
        settle();
        // The status is set by hand while the server keeps running, so it is the reported
        // connection alone that changes the page.
        Connectivity::instance().updateConnectionStatus(ConnectionKind::None);
        QTRY_VERIFY(shown("noNetworkTab1"));
        QVERIFY(!shown("rowsTab1") && !shown("searchTab1"));
        QCOMPARE(findItem(item("noNetworkTab1"), "emptyTitle")->property("text").toString(), "Network Error");
        QCOMPARE(findItem(item("noNetworkTab1"), "emptyText")->property("text").toString(), "Internet not found !!");
        // The list must come back by itself, without a new search, a tab change or a call to
        // onReady.
        Connectivity::instance().updateConnectionStatus(ConnectionKind::Wifi);
        QTRY_VERIFY(shown("rowsTab1"));
    }

    // A server that cannot be reached is a failed connection, not an empty list; "Retry" asks again.
    void aListTheServerDoesNotAnswerOffersRetryNotTheEmptyPage()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        // Connectivity still reports a network here. What the page shows comes from the refused
        // request alone.
        useServer(QUrl("http://127.0.0.1:" + QString::number(port)));
        QVERIFY(showPage());
        m_pages->onReady();
        settle();
        QTRY_VERIFY(shown("noNetworkTab1"));
        QVERIFY(!shown("emptyTab1") && !shown("rowsTab1"));
        QCOMPARE(findItem(item("noNetworkTab1"), "emptyTitle")->property("text").toString(), "Network Error");

        // The address is put right before the button is pressed, so the repeated request can
        // succeed.
        useServer(m_server->url());
        QQuickItem *retry = findItem(item("noNetworkTab1"), "retryButton");
        QVERIFY(retry && retry->isVisible());
        QCOMPARE(retry->property("text").toString(), "Retry");
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          retry->mapToScene(QPointF(retry->width() / 2, retry->height() / 2)).toPoint());
        settle();
        QTRY_VERIFY(shown("rowsTab1"));
        QVERIFY(!shown("noNetworkTab1"));
        QCOMPARE(m_pages->tab1()->rows()->count(), pageSize);
    }

    void tappingATabOpensAndReloadsIt()
    {
        QVERIFY(showPage());
        m_pages->onReady();
        settle();
        QQuickItem *tab2 = item("tabButton1");
        QCOMPARE(tab2->property("text").toString(), "Old Patients");
        QCOMPARE(item("tabBar")->height(), 50.0);
        // The tertiary colour marks the caption of the selected tab; after the click it must have
        // passed from the first caption to the second.
        QCOMPARE(item("tabCaption0")->property("color").value<QColor>(), MaterialTheme::instance().tertiary());
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          tab2->mapToScene(QPointF(tab2->width() / 2, tab2->height() / 2)).toPoint());
        QCOMPARE(m_pages->selectedTab(), 1);
        // The tap selects the tab and asks for its first page at once, before any further events
        // are handled.
        QVERIFY(m_pages->tab(1)->isLoading());
        settle();
        QTRY_VERIFY(shown("rowsTab2"));
        QVERIFY(!shown("rowsTab1"));
        QCOMPARE(m_pages->tab(1)->rows()->count(), pageSize);
        QCOMPARE(item("tabCaption1")->property("color").value<QColor>(), MaterialTheme::instance().tertiary());
        QVERIFY(item("tabCaption0")->property("color").value<QColor>() != MaterialTheme::instance().tertiary());
    }

    void lookInBothThemes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << true;
        QTest::newRow("light") << false;
    }

    void lookInBothThemes()
    {
        QFETCH(bool, dark);
        // The theme is one object for the whole run, so the last line of the test sets it back to
        // dark for the tests that follow.
        MaterialTheme::instance().setDark(dark);
        // A server that takes the request and never answers keeps the first page loading.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        useServer(QUrl("http://127.0.0.1:" + QString::number(silent.serverPort())));
        QVERIFY(showPage());
        m_pages->onReady();
        shoot("skeleton");
        // Closing the silent server ends the request that was left waiting, so the load can finish
        // and settle can return.
        silent.close();
        useServer(m_server->url());
        settle();

        // True means that a request was started: the failed load is over, so nothing stands in its
        // way.
        QVERIFY(m_pages->resetThenFetchNewData(0, "server"));
        settle();
        // "row4" is the fifth and last row of the page, so the picture is taken once a full page
        // is drawn.
        QTRY_VERIFY(shown("row4"));
        shoot("rows");
        m_pages->editSearch(0, "zzz");
        m_pages->submitSearch(0);
        settle();
        QTRY_VERIFY(shown("emptyTab1"));
        shoot("empty");
        Connectivity::instance().updateConnectionStatus(ConnectionKind::None);
        QTRY_VERIFY(shown("noNetworkTab1"));
        shoot("no-network");
        MaterialTheme::instance().setDark(true);
    }

    // These write to the camp, so they come last.

    // Another desk's write reaches a shown list at once: the rows are replaced where they are, the
    // view keeps its place, its current record (moved down by the row above it) and the search.
    void aShownListFollowsAnotherDesksWrites()
    {
        QVERIFY(showPage());
        // The stream is live before the first page is loaded, so no write can fall between the two
        // unnoticed.
        followChanges(m_server->url());
        QAbstractItemModelTester tester(m_pages->tab1()->rows());
        showTwoPagesOfA();
        QQuickItem *rows = item("rowsTab1");
        rows->setProperty("contentY", 100);
        // The new name sorts before the others, so every row moves down by one and the record at
        // index 3 is found at 4 afterwards.
        rows->setProperty("currentIndex", 3);
        // Counts fresh starts of the list from here on. It must stay at 0, since a refresh caused
        // by another desk is not a new list.
        QSignalSpy anew(m_pages->tab1(), &ListTab::startedAnew);

        registerElsewhere("Aadarsh Live");
        QTRY_VERIFY_WITH_TIMEOUT(m_pages->names(0).contains("Aadarsh Live"), 5000);
        settle();
        QCOMPARE(m_pages->names(0).first(), "Aadarsh Live");
        // The refresh asks for the same ten rows as before. With a new one at the top, the former
        // tenth drops off the end.
        QCOMPARE(m_pages->tab1()->rows()->count(), 2 * pageSize);
        QCOMPARE(rows->property("contentY").toReal(), 100.0);
        QCOMPARE(rows->property("currentIndex").toInt(), 4);
        QCOMPARE(m_pages->tab1()->searchText(), "a");
        QCOMPARE(anew.count(), 0);
    }

    // A row above the desk's current row leaves the page at another desk (renamed, it sorts last):
    // after the refresh the current row is still the same patient, and Enter acts on him, not on the
    // one who moved up.
    void theCurrentRowStaysOnItsPatientWhenARowAboveLeaves()
    {
        QVERIFY(showPage());
        followChanges(m_server->url());
        m_pages->onReady();
        settle();
        QQuickItem *search = item("searchTab1");
        QTest::mouseClick(window(), Qt::LeftButton, {}, search->mapToScene(QPointF(60, 20)).toPoint());
        QQuickItem *rows = item("rowsTab1");
        // The loop stops as soon as the list has the focus, so the test does not depend on the
        // exact number of stops between the search box and the rows.
        for (int presses = 0; presses < 4 && !rows->hasActiveFocus(); ++presses)
            QTest::keyClick(window(), Qt::Key_Tab);
        QVERIFY(rows->hasActiveFocus());
        // Two steps down from the first row make the third one current, which is index 2 in
        // `before`.
        QTest::keyClick(window(), Qt::Key_Down);
        QTest::keyClick(window(), Qt::Key_Down);
        const QStringList before = m_pages->names(0);
        const QString patient = before.at(2);

        // The first row is the one that leaves. It lies above the current row, so the patient at
        // index 2 has to come out at index 1.
        const QJsonObject leaving = m_server->stored("Patient", {{"patientName", before.first()}});
        const CampServer::Answer moved = m_server->call("PUT", "common/updateOne",
                                                        {{"useModel", "Patient"},
                                                         {"useUpdateWhere", leaving.value("_id")},
                                                         {"useData", QJsonObject{{"patientName", "Zorawar Renamed"}}}},
                                                        m_server->login(m_server->demoUser()));
        QVERIFY2(moved.status == 200, qPrintable(moved.body.value("message").toString()));
        QTRY_VERIFY_WITH_TIMEOUT(!m_pages->names(0).contains(before.first()), 5000);
        settle();

        QCOMPARE(m_pages->names(0).indexOf(patient), 1);
        QCOMPARE(rows->property("currentIndex").toInt(), 1);
        // Enter runs the delegate's activated function, which writes the record's name to actedOn.
        // Had the current index stayed at 2, it would name the next patient.
        QTest::keyClick(window(), Qt::Key_Return);
        QCOMPARE(window()->property("actedOn").toString(), patient);
    }

    // Without its stream the desk reads its lists every poll, conditionally: an unchanged page costs
    // a "not modified" that leaves the rows alone, a write shows at the next poll, and the stream is
    // opened again once it can be.
    void withoutTheStreamAListPollsConditionally()
    {
        // The client talks to the server through the cutter, so the stream can be broken while
        // ordinary requests still get their answers.
        StreamCutter cutter(m_server->url());
        QVERIFY(showPage());
        followChanges(cutter.url());
        m_pages->onReady();
        settle();
        m_pages->tab1()->refreshNow(); // the tag of this very document
        settle();
        cutter.cutStreams(true);
        // The mark for a missing stream is expected only after the feed itself has noticed the
        // loss.
        QTRY_VERIFY(!ChangeFeed::instance().live());
        QTRY_VERIFY(shown("liveMark"));

        QSignalSpy replaced(m_pages->tab1()->rows(), &QAbstractItemModel::dataChanged);
        QSignalSpy notices(&api, &BasicApiProvider::notice);
        QSignalSpy reads(m_pages->tab1(), &ListTab::stateChanged);
        // Four state changes show that polls really went out. Without them, the two zero counts
        // below would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(reads.count() >= 4 && !m_pages->tab1()->isLoading(), 5000);
        // Replacing rows in place would emit dataChanged, so a count of 0 means that the unchanged
        // page left the rows alone.
        QCOMPARE(replaced.count(), 0);
        QCOMPARE(notices.count(), 0);

        registerElsewhere("Aaban Polled");
        // With the stream still cut, only a poll can have brought this patient in.
        QTRY_VERIFY_WITH_TIMEOUT(m_pages->names(0).contains("Aaban Polled"), 5000);

        cutter.allowStreams();
        QTRY_VERIFY_WITH_TIMEOUT(ChangeFeed::instance().live(), 5000);
        QVERIFY(!shown("liveMark"));
    }

    // Nothing moving, nothing drawn: a list at rest draws no frames, and the empty page's animation
    // stops once its tab is hidden.
    void aStillListDrawsNoFrames()
    {
        QVERIFY(showPage());
        m_pages->onReady();
        settle();
        // Lets the movement of the opening page run out before frames are counted.
        QTest::qWait(300);
        QCOMPARE(framesWithin(1500), 0);

        QQuickItem *search = item("searchTab1");
        QTest::mouseClick(window(), Qt::LeftButton, {}, search->mapToScene(QPointF(60, 20)).toPoint());
        type("zzzz");
        QTest::keyClick(window(), Qt::Key_Return);
        settle();
        QTRY_VERIFY(shown("emptyTab1"));
        // This also shows that the counter sees animation frames, which gives the zero counts
        // their meaning.
        QVERIFY(framesWithin(500) > 3); // the empty page's animation runs while shown

        QQuickItem *tab2 = item("tabButton1");
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          tab2->mapToScene(QPointF(tab2->width() / 2, tab2->height() / 2)).toPoint());
        settle();
        QTRY_VERIFY(shown("rowsTab2"));
        // The change of tab may be animated too, so it is given time to end before the last count.
        QTest::qWait(300);
        QCOMPARE(framesWithin(1500), 0);
    }

    // The login ends elsewhere (a logout on another device with this login): the stream says so,
    // closes, and the desk is told, as by a refused request. It spends the test login: last of all.
    void theStreamEndsWithItsLogin()
    {
        followChanges(m_server->url());
        QSignalSpy ended(&ChangeFeed::instance(), &ChangeFeed::loginEnded);
        // This is the token the client itself has been using, so logging it out ends the very
        // login the stream was opened with.
        const QString token = CommonUtils::getMyStorage("token").toString();
        QCOMPARE(m_server->call("POST", "entry/logOut", {{"skipMiddleWare", true}}, token).status, 200);
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 5000);
        // The feed must be closed, not merely cut off: a lost connection is retried, an ended
        // login is not.
        QVERIFY(!ChangeFeed::instance().isOpen() && !ChangeFeed::instance().live());
    }
};

QTEST_MAIN(TestListPages)
#include "tst_list_pages.moc"
