/*
 * Feeds the side panel's first tab from a canned server and checks the request it sends, the texts
 * of its rows and the page a batch opens. The slots share one panel and build on each other in
 * order: the first loads five batches, the second needs those rows to survive a failed fetch, and
 * the third replaces the list while a reply is still on its way. Each slot sets the canned reply
 * before it fetches.
 */
#include "navigation/app_navigator.h"
#include "network/basic_api_provider.h"
#include "records/json_writer.h"
#include "screens/dashboard/dashboard_side_panel.h"
#include "screens/dashboard/notify_types.h"
#include "session/session.h"
#include "storage/common_utils.h"
#include "support/canned_http_server.h"

#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(CuravelPlugin)

// The side panel's print batch lists. The camp server makes print batches only through the
// pharmacy windows' print run, so these replies come from a canned endpoint.
namespace {

// The index fills three places: batch 1 is "b1", created at 11:08 and starting with token C1-001.
// It also serves as the second digit of the hour, so count must not exceed 10, the batch created
// at 19:08.
QByteArray batchReply(int count)
{
    QByteArray docs;
    for (int i = 0; i < count; ++i) {
        docs += (i ? "," : "") +
            QStringLiteral(R"({"_id":"b%1","printWindow":"100","status":1,)"
                           R"("createdAt":"2024-03-05T1%1:08:00.000","updatedAt":"2024-03-05T10:08:00.000",)"
                           R"("slipCount":3,"firstTokens":["C1-00%1"],"supersededSlips":[]})")
                .arg(i)
                .toUtf8();
    }
    return R"({"data":{"docs":[)" + docs + R"(],"hasNextPage":false},"message":"Print Info"})";
}

} // namespace

class TestDashboardSidePanel : public QObject
{
    Q_OBJECT

    CannedHttpServer *m_server = nullptr;
    // Both objects have this test as their parent, which deletes them.
    DashboardSidePanel *m_panel = nullptr;

    SideBarTab &tab() { return *m_panel->sideBarTab1(); }

    // The reply must be set beforehand. A failed check in here only returns to the calling slot,
    // which then carries on.
    void fetchAndWait()
    {
        // Counted first so that exactly one new request is expected, whatever earlier slots sent.
        const qsizetype before = m_server->requests().size();
        tab().fetch();
        // Loading has to be on as soon as fetch() returns; otherwise the last wait below could
        // pass before a reply came.
        QVERIFY(tab().isLoading());
        QTRY_COMPARE(m_server->requests().size(), before + 1);
        QTRY_VERIFY(!tab().isLoading());
    }

private slots:
    void initTestCase()
    {
        // Has to come before the stores are opened, so that they land in the test locations and
        // not among the user's own data.
        QStandardPaths::setTestModeEnabled(true);
        CommonUtils::openStores();
        CommonUtils::setMyStorage("token", "header.payload.signature");
        m_server = new CannedHttpServer(this);
        // The address must be in the environment before reloadSettings() makes the provider take
        // it up.
        qputenv("CURAVEL_SERVER_URL", m_server->url().toString().toUtf8());
        BasicApiProvider::instance().reloadSettings();
        // Its tabs and print action only; the session's signals are not needed here.
        m_panel = new DashboardSidePanel(Session::instance(), this);
    }

    void batchesCountDownAndOpenThePrintScreen()
    {
        tab().configure(9, {});
        QCOMPARE(tab().title(), "Printed Window 1");
        QVERIFY(tab().printFlag());
        m_server->reply(200, batchReply(5));
        fetchAndWait();

        const CannedHttpServer::Request &request = m_server->requests().constLast();
        QCOMPARE(request.method, "POST");
        QVERIFY(request.path.endsWith("/common/getAll"));
        QCOMPARE(request.body, JsonWriter::textOf(NotificationHelper::sideTabQuery(9)));
        QCOMPARE(tab().rows()->count(), 5);
        QStringList titles;
        for (int row = 0; row < 5; ++row)
            titles << tab().rowTexts(row).value("title").toString();
        // Numbers count down from the row count: row 0 of 5 is Batch 5 and row 4 is Batch 1.
        QCOMPARE(titles, QStringList({"Batch 5", "Batch 4", "Batch 3", "Batch 2", "Batch 1"}));
        QCOMPARE(tab().rowTexts(0).value("time").toString(), "10:08 AM");
        QCOMPARE(tab().rowTexts(0).value("date").toString(), "05-Mar-2024");
        QCOMPARE(tab().rowTexts(0).value("slips").toString(), "3 Slips");
        QCOMPARE(tab().rowTexts(0).value("tokens").toString(), "C1-000 …");
        QCOMPARE(tab().rowTexts(0).value("superseded").toString(), QString());

        // The second argument is the row: row 1 holds the batch with the id b1, which shows up in
        // the page's arguments.
        m_panel->openPrintBatch(0, 1);
        QCOMPARE(AppNavigator::instance().currentRoute(), "/print");
        QCOMPARE(AppNavigator::instance().arguments(),
                 QVariantMap({{"selectedType", "medicineSlip"}, {"batchId", "b1"}, {"printWindow", "100"}}));
    }

    void failedFetchKeepsTheRows()
    {
        m_server->reply(500, R"({"message":"Database unavailable"})");
        fetchAndWait();
        // These are still the five rows the slot before loaded.
        QCOMPARE(tab().rows()->count(), 5);
        QCOMPARE(tab().rowTexts(4).value("title").toString(), "Batch 1");
    }

    void anotherListDropsTheRowsAndIgnoresLateReplies()
    {
        m_server->reply(200, batchReply(2));
        const qsizetype before = m_server->requests().size();
        tab().fetch();
        // Given a patient list before the batch reply is in: the reply must not land as patients.
        tab().configure(1, {});
        QCOMPARE(tab().rows()->count(), 0);
        QVERIFY(!tab().printFlag());
        // The request had already left when the tab changed, so its arrival is awaited and the
        // reply then given 100 ms to come in.
        QTRY_COMPARE(m_server->requests().size(), before + 1);
        QTest::qWait(100);
        QCOMPARE(tab().rows()->count(), 0);
        // The dropped reply must not end the loading state either, as the new list itself has not
        // been fetched.
        QVERIFY(tab().isLoading());
    }
};

QTEST_MAIN(TestDashboardSidePanel)
#include "tst_dashboard_side_panel.moc"
