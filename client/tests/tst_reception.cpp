/*
 * Takes the reception screens through their daily work, with clicks, keys and direct controller
 * calls, and compares the result with the server's records. One server serves the whole run, while
 * open() builds a new signed-in app on the wanted route and cleanup() destroys it after each
 * function. What a function stores therefore stays for the later ones: the token given on the
 * search screen is expected in the tokened list, and the reset that clears the tokens has to come
 * last. Waits on the server are polled with a long limit, and checks without polling are for what
 * must already hold.
 */
#include "connectivity/change_feed.h"
#include "navigation/app_navigator.h"
#include "navigation/main_binding.h"
#include "notices/notice_center.h"
#include "records/patient_records.h"
#include "records/side_records.h"
#include "screens/liveWaiting/live_waiting_controller.h"
#include "screens/oldTokened/old_tokened_controller.h"
#include "screens/outerReception/outer_reception_controller.h"
#include "screens/searchOldToken/search_old_token_controller.h"
#include "session/session.h"
#include "storage/common_utils.h"
#include "support/app_driver.h"
#include "support/camp_server.h"
#include "support/open_screen.h"
#include "support/signed_in.h"
#include "theme/material_theme.h"

#include <QDir>
#include <QQuickItem>
#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

constexpr int serverMs = 30000;

// The record drawn by the row that holds `item`.
QVariantMap recordAround(QQuickItem *item)
{
    // Climbs from the item through its visual parents and stops at the nearest one with a "record"
    // property, since reading a property that does not exist gives an invalid variant. When the
    // top is reached without one, the map is empty.
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        const QVariant record = at->property("record");
        if (record.isValid())
            return record.toMap();
    }
    return {};
}

// The kind alone is not enough, as the banner must also have a text. The notice center is shared
// by the whole process, so init() hides any earlier banner, which could otherwise pass for the one
// being waited for.
bool tokenBannerShown()
{
    return NoticeCenter::instance().bannerKind() == NoticeCenter::MessageBanner &&
        !NoticeCenter::instance().bannerText().isEmpty();
}

} // namespace

// The reception desks against the real camp server and its demo camp: tokens for new and old
// patients, the tokened lists, hall waiting, the camp configuration and its resets.
class TestReception : public QObject
{
    Q_OBJECT

    std::unique_ptr<CampServer> m_server;
    std::unique_ptr<AppDriver> m_app;

    // Without a user it signs in as the demo user, for whom the resets are shown. The new driver
    // is built before the assignment destroys the old one, so a second call within one function
    // has both alive for a moment.
    bool open(const QString &route, const QString &user = {})
    {
        m_app = std::make_unique<AppDriver>();
        return openSignedIn(*m_app, *m_server, user.isEmpty() ? m_server->demoUser() : user, route);
    }

    // Asks the server anew on each call, so calling it before and after a step shows what the step
    // changed.
    QJsonObject patient(const QString &name) const { return m_server->stored("Patient", {{"patientName", name}}); }
    QString cabinId(const QString &number) const
    {
        // Goes from a cabin's number, such as "01", to the id that patients store as their cabin.
        // An unknown number gives an empty string.
        return m_server->stored("AdminStaff", {{"staffContact", number}}).value("_id").toString();
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        START_CAMP_SERVER_FOR_CLIENT(m_server);
    }

    void init() { NoticeCenter::instance().hideBanner(); }
    // Runs after each function and each data row, also after a failed one, so the next starts
    // without a leftover window. The server is kept.
    void cleanup() { m_app.reset(); }

    void newPatientIsTokenedFromOuterReception()
    {
        QVERIFY(open("/outer-reception"));
        QTRY_COMPARE(m_app->currentView(), "outerReceptionView");
        auto *desk = openScreen<OuterReceptionController>("OuterReceptionController");
        QVERIFY(desk);
        // The four rows are the sum of the title's counts, 1 far, 1 local and 2 nearby. The title
        // is polled separately, so it may arrive after the rows.
        QTRY_VERIFY_WITH_TIMEOUT(!desk->tab1()->isLoading() && desk->tab1()->rowCount() == 4, serverMs);
        QTRY_COMPARE(desk->tab1()->title(),
                     "Outer Reception | Far (Above 50 Km) : 1 | Local (Up To 10 Km) : 1 | Nearby (10 To 50 Km) : 2");

        QQuickItem *press = m_app->item("patientPress");
        QVERIFY(press);
        // Which row the press area belongs to is not assumed: the record is taken from it before
        // the click, because afterwards the row is gone from the list.
        const QVariantMap pressed = recordAround(press);
        const QString name = pressed.value("patientName").toString();
        QVERIFY(!name.isEmpty());
        QVERIFY(m_app->click("patientPress"));
        QTRY_VERIFY_WITH_TIMEOUT(tokenBannerShown(), serverMs);
        const QJsonObject tokened = patient(name);
        QCOMPARE(tokened.value("patientLevel").toString(), "TOKEN");
        QVERIFY(tokened.value("tokenNo").toInt() != 0);

        // The patient leaves the list and his category's count drops.
        QTRY_VERIFY_WITH_TIMEOUT(!desk->tab1()->isLoading() && desk->tab1()->rowCount() == 3, serverMs);
        const QString category = pressed.value("distanceCategory").toMap().value("distanceCategory").toString();
        // The nearby category began with 2 patients and falls to 1; each of the others began with
        // 1 and falls to 0. The expected ending therefore depends on whose row was pressed.
        QTRY_VERIFY(desk->tab1()->title().contains(category + (category.startsWith("Nearby") ? " : 1" : " : 0")));
        QVERIFY(m_app->click("bannerButton"));
    }

    void oldPatientIsFoundCorrectedAndTokened()
    {
        QVERIFY(open("/search-old-token"));
        QTRY_COMPARE(m_app->currentView(), "searchOldTokenView");
        auto *search = openScreen<SearchOldTokenController>("SearchOldTokenController");
        QVERIFY(search);
        // Nothing is asked for without a search.
        QTest::qWait(200);
        QCOMPARE(search->tab1()->rowCount(), 0);
        // An empty document tells a list that has sent no request from one that asked and got no
        // rows back, which the row count alone could not do.
        QVERIFY(search->tab1()->pageDocument().isEmpty());

        QVERIFY(m_app->type("searchTab1", "Rajwinder"));
        QTest::keyClick(m_app->window(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!search->tab1()->isLoading() && search->tab1()->rowCount() == 1, serverMs);
        // The id is kept to open the form for this patient directly, without going through a
        // button in the row.
        const QString id = search->tab1()->rows()->records<PatientInfo>().first().id;
        QTRY_VERIFY(m_app->item("createTokenButton") && m_app->item("createTokenButton")->isVisible());

        // A registration number without its series is refused with a reason; spaces are dropped.
        search->myFormTab1("EDIT", id);
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QCOMPARE(m_app->item("formPageTitle")->property("text").toString(), "Edit Old Patients");
        // Without the hyphen there is no telling where the series ends and the number begins. The
        // refusal is checked without polling, so it has to be there as soon as the click returns.
        search->form()->field("allocatedNoDisplay")->edit("C7125");
        QVERIFY(m_app->click("saveFormButton"));
        QVERIFY(lastToast().contains("registration number"));
        QCOMPARE(m_app->currentView(), "commonAreaView");
        // Saved as "C7-125", and the record also holds the two parts on their own: series "C7" and
        // number 125.
        search->form()->field("allocatedNoDisplay")->edit("C7 - 125");
        QVERIFY(m_app->click("saveFormButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "searchOldTokenView", serverMs);
        const QJsonObject corrected = patient("Rajwinder Kaur");
        QCOMPARE(corrected.value("allocatedNoDisplay").toString(), "C7-125");
        QCOMPARE(corrected.value("campSeries").toString(), "C7");
        QCOMPARE(corrected.value("allocatedNo").toInt(), 125);

        // Her cabin's first old token of her category is taken (1100), so she is proposed the next.
        QTRY_VERIFY_WITH_TIMEOUT(!search->tab1()->isLoading() && search->tab1()->rowCount() == 1, serverMs);
        QVERIFY(m_app->closeToasts());
        QVERIFY(m_app->click("createTokenButton"));
        QTRY_VERIFY_WITH_TIMEOUT(tokenBannerShown(), serverMs);
        const QJsonObject tokened = patient("Rajwinder Kaur");
        QCOMPARE(tokened.value("tokenNo").toInt(), 1101);
        QCOMPARE(tokened.value("tokenCabin").toString(), cabinId("01"));
        // The search still applies after the reload. Unlike on the outer reception's list, the
        // patient stays here once tokened, now with the number in her row.
        QTRY_VERIFY_WITH_TIMEOUT(search->tab1()->rowCount() == 1 &&
                                     search->tab1()->rows()->records<PatientInfo>().first().tokenNo == 1101,
                                 serverMs);
        QTRY_VERIFY(m_app->item("tokenChip") && m_app->item("tokenChip")->isVisible());
        // The button may be hidden or not exist at all; either way it can no longer be pressed for
        // a patient who has a token.
        QVERIFY(!m_app->item("createTokenButton") || !m_app->item("createTokenButton")->isVisible());
    }

    void tokenedListShowsOneCabinAtATime()
    {
        QVERIFY(open("/old-tokened"));
        QTRY_COMPARE(m_app->currentView(), "oldTokenedView");
        auto *tokened = openScreen<OldTokenedController>("OldTokenedController");
        QVERIFY(tokened);
        QTRY_COMPARE_WITH_TIMEOUT(tokened->tab1()->title(), "Tokened Patients @ Cabin 1", serverMs);
        QCOMPARE(tokened->cabins().size(), 3);
        // Collects the names from the rows present at the moment of the call, so the polling below
        // sees each reload.
        const auto names = [tokened] {
            QStringList list;
            for (const PatientInfo &patient : tokened->tab1()->rows()->records<PatientInfo>())
                list << patient.patientName;
            return list;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!tokened->tab1()->isLoading() && names().contains("Joginder Singh"), serverMs);
        // The second name is here because of the token given in the function before, so this check
        // depends on that one having run on the same server. The order of the rows is compared
        // too.
        QCOMPARE(names(), QStringList({"Joginder Singh", "Rajwinder Kaur"}));

        tokened->filterHelper(cabinId("02"));
        // The title has to change at once with the chosen cabin, while the rows are polled because
        // they come from the server.
        QCOMPARE(tokened->tab1()->title(), "Tokened Patients @ Cabin 2");
        QTRY_VERIFY_WITH_TIMEOUT(!tokened->tab1()->isLoading() && names() == QStringList{"Kamlesh Rani"}, serverMs);
    }

    void hallWaitingCountsPatients_data()
    {
        // Only from two on is the plural used; zero takes the singular, as one does.
        QTest::addColumn<int>("waiting");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << 0 << ": 0 Patient";
        QTest::newRow("one") << 1 << ": 1 Patient";
        QTest::newRow("two") << 2 << ": 2 Patients";
    }

    void hallWaitingCountsPatients()
    {
        QFETCH(int, waiting);
        QFETCH(QString, shown);
        // The function is static and needs neither an app nor a signed-in session, so these rows
        // do not call open().
        QCOMPARE(LiveWaitingController::countText(waiting), shown);
    }

    void hallWaitingListsTheCabins()
    {
        QVERIFY(open("/live-waiting"));
        QTRY_COMPARE(m_app->currentView(), "liveWaitingView");
        auto *hall = openScreen<LiveWaitingController>("LiveWaitingController");
        QVERIFY(hall);
        QTRY_VERIFY_WITH_TIMEOUT(!hall->tab1()->isLoading() && hall->tab1()->rowCount() > 0, serverMs);
        // The document of the tab's request, kept to check what was asked for and not only what
        // came back.
        const QCborMap sent = hall->tab1()->pageDocument();
        QCOMPARE(sent.value("useModel").toString(), "MedicineInfo");
        QCOMPARE(sent.value("useMessage").toString(), "Waiting Info");
        const QList<LiveWaiting> &rows = hall->tab1()->rows()->records<LiveWaiting>();
        // The figure on the screen is held against the same text function that the data rows above
        // check on its own, so this line tests that the first row's count reaches the screen.
        QTRY_COMPARE(m_app->item("waitingFigure")->property("text").toString(),
                     LiveWaitingController::countText(rows.first().waitingCount));

        // Tabs are counted from zero, so this button and tab(1) both mean the second one.
        QVERIFY(m_app->click("tabButton1"));
        ListTab *tokens = hall->tab(1);
        QTRY_VERIFY_WITH_TIMEOUT(!tokens->isLoading() && tokens->rowCount() > 0, serverMs);
        QCOMPARE(tokens->pageDocument().value("useModel").toString(), "DistanceCategory");
        // This tab's request carries no limit on the number of rows.
        QVERIFY(!tokens->pageDocument().contains(QStringLiteral("useLimit")));
    }

    // Several desks work one queue: another desk's registration shows at once, the list refreshed in
    // place, keeping its scroll and its search.
    void anotherDesksPatientShowsInPlace()
    {
        const QString admin = m_server->login(m_server->demoUser());
        // An empty condition is enough, as it does not matter which category the new patients get.
        const QString category = m_server->stored("DistanceCategory", {}).value("_id").toString();
        // Registers a patient by a direct call to the server, past the app, as another desk would.
        // The number has to have two digits for the contact to reach ten: 98140000 and 12 make
        // 9814000012.
        const auto add = [&](int n) {
            const CampServer::Answer added =
                m_server->call("POST", "common/insertOne",
                               {{"useModel", "Patient"},
                                {"useMessage", "Patient Info"},
                                {"useData",
                                 QJsonObject{{"patientName", QString("Queue Patient %1").arg(n)},
                                             {"favourOf", "S/O"},
                                             {"favourName", "Ram"},
                                             {"contactNo", QString("98140000%1").arg(n)},
                                             {"patientDob", "1980-01-01"},
                                             {"additionalContactNo", ""},
                                             {"district", "moga"},
                                             {"distanceCategory", category},
                                             {"profileImage", ""}}}},
                               admin);
            return added.status == 200;
        };
        // The thirty patients numbered 10 to 39 are stored before the app opens, which gives the
        // list enough rows to be scrolled.
        for (int n = 10; n < 40; ++n)
            QVERIFY(add(n));
        QVERIFY(open("/outer-reception"));
        QTRY_COMPARE(m_app->currentView(), "outerReceptionView");
        auto *desk = openScreen<OuterReceptionController>("OuterReceptionController");
        // The feed has to be connected before the next patient is added, or the news of it could
        // go out with nobody listening.
        QTRY_VERIFY_WITH_TIMEOUT(ChangeFeed::instance().live(), serverMs);
        QVERIFY(m_app->type("searchTab1", "Queue"));
        QTest::keyClick(m_app->window(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!desk->tab1()->isLoading() && desk->tab1()->rowCount() == 30, serverMs);

        QQuickItem *rows = m_app->item("rowsTab1");
        QVERIFY(rows);
        // The content must be more than 400 taller than the view, otherwise a scroll position of
        // 400 would lie beyond its end.
        QTRY_VERIFY(rows->property("contentHeight").toDouble() > rows->height() + 400);
        rows->setProperty("contentY", 400.0);
        // Keeps the lowest row count seen during the refresh. A list that was emptied and filled
        // again would end with the same 31 rows but leave a 0 here.
        int fewest = desk->tab1()->rowCount();
        connect(desk->tab1(), &ListTab::rowCountChanged, this,
                [&] { fewest = std::min(fewest, desk->tab1()->rowCount()); });
        QVERIFY(add(40));
        // Nothing in the app is touched after the patient is added, so the 31st row can come only
        // from the app refreshing by itself, and it has to within five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!desk->tab1()->isLoading() && desk->tab1()->rowCount() == 31, 5000);
        QCOMPARE(fewest, 30);
        QCOMPARE(desk->tab1()->searchText(), "Queue");
        // The position is the one set above, so the refresh neither went back to the top nor
        // followed the new row.
        QCOMPARE(rows->property("contentY").toDouble(), 400.0);
    }

    void nonAdministratorSeesNoResets()
    {
        for (const char *route : {"/reset-new", "/reset-old"}) {
            QVERIFY(open(route, "reception"));
            QTRY_COMPARE(m_app->currentView(), QString(route) == "/reset-new" ? "resetNewView" : "resetOldView");
            QQuickItem *reset = m_app->item(QString(route) == "/reset-new" ? "resetNewTokening" : "resetOldTokening");
            QVERIFY(reset);
            // The button exists but is hidden. Checking the pointer first keeps a wrong object
            // name from passing as a hidden button.
            QVERIFY(!reset->isVisible());
        }
    }

    // A page opened by its address is drawn before the session has its member and camp (and they
    // change on the next sign-in): the resets and the welcome note follow them as they arrive.
    void pagesFollowTheSessionLoadedAfterThem()
    {
        QVERIFY(open("/reset-old", "reception"));
        QTRY_COMPARE(m_app->currentView(), "resetOldView");
        QQuickItem *reset = m_app->item("resetOldTokening");
        QVERIFY(!reset->isVisible());
        // The camp in use is the one with status 1; its id is needed as the condition of the
        // update below.
        const QString camp = m_server->stored("BusinessInfo", {{"status", 1}}).value("_id").toString();
        // Changes the note straight on the server with a login of its own, so the app learns of it
        // only when it loads its data again. Returns the HTTP status, 200 on success.
        const auto setWelcomeNote = [&](const QString &note) {
            return m_server
                ->call("PUT", "common/updateOne",
                       {{"useModel", "BusinessInfo"},
                        {"useUpdateWhere", camp},
                        {"useData", QJsonObject{{"welcomeNote", note}}}},
                       m_server->login(m_server->demoUser()))
                .status;
        };
        QCOMPARE(setWelcomeNote("Tea at 11 in the hall"), 200);

        Session &session = Session::instance();
        // Puts the demo user's token in place of the reception's without a sign-in page, so the
        // next load brings another member while the same page stays open.
        QVERIFY(CommonUtils::setMyStorage("token", m_server->login(m_server->demoUser())));
        session.fetchInitData();
        // This is the item fetched before the change, so it has to become visible where it is,
        // without the page being opened again.
        QTRY_VERIFY_WITH_TIMEOUT(reset->isVisible(), serverMs);

        AppNavigator::instance().offAllNamed("/home-page");
        QTRY_COMPARE(m_app->currentView(), "homePageView");
        QTRY_COMPARE(m_app->item("welcomeNote")->property("text").toString(), "Tea at 11 in the hall");
        // This time the note changes while the page showing it is open, so the text must follow
        // the session and not just be read when the page is drawn.
        QCOMPARE(setWelcomeNote("Tea at 12 in the hall"), 200);
        session.fetchInitData();
        QTRY_COMPARE_WITH_TIMEOUT(m_app->item("welcomeNote")->property("text").toString(), "Tea at 12 in the hall",
                                  serverMs);
    }

    void hallLimitFormSavesOnlyTheLimit()
    {
        QVERIFY(open("/reset-new"));
        QTRY_COMPARE(m_app->currentView(), "resetNewView");
        QVERIFY(m_app->click("hallLimitButton"));
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QCOMPARE(m_app->item("formPageTitle")->property("text").toString(), "Edit Hall Limit");
        // The key is added to the limit already in the field, so a 20 would become 207. The
        // resulting text is therefore read back and compared, not a fixed 7.
        QVERIFY(m_app->type("hallLimitInput", "7"));
        const QString typed = m_app->item("hallLimitInput")->property("text").toString();
        QVERIFY(m_app->click("saveFormButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "resetNewView", serverMs);
        QTRY_COMPARE(lastToast(), "Limit Info Updated Successfully");
        const QJsonObject camp = m_server->stored("BusinessInfo", {{"status", 1}});
        // Going through a variant gives the same text whether the limit is stored as a number or
        // as a string.
        QCOMPARE(camp.value("hallLimit").toVariant().toString(), typed);
    }

    void screensAreDrawn_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("width");
        const std::pair<const char *, const char *> screens[] = {{"/outer-reception", "outerReceptionView"},
                                                                 {"/search-old-token", "searchOldTokenView"},
                                                                 {"/old-tokened", "oldTokenedView"},
                                                                 {"/home-page", "homePageView"},
                                                                 {"/live-waiting", "liveWaitingView"},
                                                                 {"/reset-new", "resetNewView"},
                                                                 {"/reset-old", "resetOldView"},
                                                                 {"/dashboard", "dashboardView"}};
        // Eight screens in two widths make sixteen rows. Their names leave out the route's leading
        // slash, as in "old-tokened@700".
        for (const int width : {1280, 700}) {
            for (const auto &[route, view] : screens)
                QTest::newRow(QByteArray(route + 1) + "@" + QByteArray::number(width)) << route << view << width;
        }
    }

    // Wide in the light theme, narrow in the dark one; the pictures go to CURAVEL_SCREENSHOTS.
    void screensAreDrawn()
    {
        QFETCH(QString, route);
        QFETCH(QString, view);
        QFETCH(int, width);
        // Set before the app is opened, so that a QML warning from these folders while a page
        // loads also fails the row.
        QTest::failOnWarning(QRegularExpression(
            "qrc:/Curavel/app/(screens|patients|session|lists|navigation|widgets|notices|forms/fields)/"));
        // Stored before the app starts, so that it is there when the app reads its style. The
        // theme object is shared by the whole process and may still have the last row's mode, so
        // it is set as well after opening.
        CommonUtils::setStyleStorage("isDarkMode", width < 1000);
        QVERIFY(open(route));
        MaterialTheme::instance().setDark(width < 1000);
        m_app->window()->resize(width, 800);
        QTRY_COMPARE(m_app->currentView(), view);
        // This screen stays empty until something is searched for, so without these keys its
        // picture would have no rows.
        if (route == "/search-old-token") {
            QVERIFY(m_app->type("searchTab1", "Singh"));
            QTest::keyClick(m_app->window(), Qt::Key_Return);
        }
        QTest::qWait(1500); // the lists' first pages and their captions
        QVERIFY(m_app->closeToasts());
        const QString folder = qEnvironmentVariable("CURAVEL_SCREENSHOTS");
        const QString name = route.mid(1) + "_" + QString::number(width);
        const QImage image = m_app->window()->grabWindow();
        QVERIFY(!image.isNull());
        // Without a folder the window is still drawn and grabbed, and only the writing is left
        // out. A file is named by route and width, such as reset-new_700.png.
        if (!folder.isEmpty())
            QVERIFY(image.save(QDir(folder).filePath(name + ".png")));
        if (route == "/reset-new") {
            QVERIFY(m_app->click("campInfoButton"));
            QTRY_COMPARE(m_app->currentView(), "commonAreaView");
            QTest::qWait(500);
            if (!folder.isEmpty())
                QVERIFY(m_app->window()->grabWindow().save(
                    QDir(folder).filePath("camp_info_form_" + QString::number(width) + ".png")));
        }
        CommonUtils::setStyleStorage("isDarkMode", false);
    }

    // Last: it resets the old patients' tokens and ends the session.
    void resetAsksFirstThenLogsOut()
    {
        QVERIFY(open("/reset-new"));
        QTRY_COMPARE(m_app->currentView(), "resetNewView");
        // The patient must have a token to begin with, or finding 0 at the end would prove
        // nothing.
        QVERIFY(patient("Joginder Singh").value("tokenNo").toInt() != 0);

        QVERIFY(m_app->click("resetOldTokening"));
        QTRY_COMPARE(NoticeCenter::instance().dialogKind(), NoticeCenter::AlertDialog);
        QCOMPARE(NoticeCenter::instance().dialogTitle(), "Are you sure?");
        QCOMPARE(NoticeCenter::instance().dialogConfirmLabel(), "Reset Old Tokening");
        QVERIFY(NoticeCenter::instance().dialogDestructive());
        // The click is tried again until it succeeds, since the button may not yet take a press
        // while the dialog is opening.
        QTRY_VERIFY(m_app->click("alertCancel"));
        QTRY_COMPARE(NoticeCenter::instance().dialogKind(), NoticeCenter::NoDialog);
        // Until the closing dialog has gone, its shade takes the next press.
        QTRY_VERIFY(!m_app->object("alertConfirmDialog")->property("visible").toBool());
        // Cancelling must leave the stored token as it was; only the second round, which confirms,
        // may clear it.
        QVERIFY(patient("Joginder Singh").value("tokenNo").toInt() != 0);
        QCOMPARE(m_app->currentView(), "resetNewView");

        QVERIFY(m_app->click("resetOldTokening"));
        QTRY_COMPARE(NoticeCenter::instance().dialogKind(), NoticeCenter::AlertDialog);
        QTRY_VERIFY(m_app->click("alertConfirm"));
        // The splash screen comes up once the reset is done and the session has ended, so the
        // stored login and the tokens are checked only after it.
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "splashView", serverMs);
        QVERIFY(CommonUtils::getMyStorage("token").toString().isEmpty());
        // Read through the test's own access to the server, which still works although the app is
        // logged out.
        QCOMPARE(patient("Joginder Singh").value("tokenNo").toInt(), 0);
    }
};

QTEST_MAIN(TestReception)
#include "tst_reception.moc"
