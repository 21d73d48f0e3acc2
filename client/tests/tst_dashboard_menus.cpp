/*
 * Pins down three parts of the dashboard: the registry of screens, the filter that turns a user's
 * page controls into a top and a side menu, and the notification types with the query behind each
 * list. Start-up is imitated first by handing the screen table to AppPages, and the slots then
 * read the registry. Menus are compared as comma-joined keys and queries as JSON text, so a change
 * of order fails just as a change of content does. The two table-driven slots take their rows from
 * the slot of the same name ending in _data.
 */
#include "navigation/app_pages.h"
#include "records/json_writer.h"
#include "routes/screen_table.h"
#include "screens/dashboard/connected_screen.h"
#include "screens/dashboard/notify_types.h"

#include <QCborValue>
#include <QFile>
#include <QJsonDocument>
#include <QSet>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// A statically linked QML module ends up in the executable only if its plugin is named like this.
Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

// Goes through JSON values so that types survive: 1 stays a number and "true" stays a string,
// which the row "only true opens" depends on. Text that does not parse, or is not an object, gives
// an empty map and so behaves like "{}".
QCborMap controls(const QByteArray &json)
{
    return QCborValue::fromJsonValue(QJsonDocument::fromJson(json).object()).toMap();
}

// Takes the top level only; the children of an entry need a call of their own. An empty list gives
// an empty string, which compares equal to the null QString() used in the rows.
QString keys(const QList<ConnectedScreen> &screens)
{
    QStringList all;
    for (const ConnectedScreen &screen : screens)
        all << screen.screenKey;
    return all.join(QLatin1Char(','));
}

// Written by JsonWriter rather than QJsonDocument, which sorts members by name: the expected
// queries have useModel before useMessage, and that order is compared too.
QString compact(const QCborMap &object) { return QString::fromUtf8(JsonWriter::textOf(object)); }

// The 15 side entries in menu order. "master" comes last, so removing ",master" leaves a
// well-formed list.
const QString allSide = QStringLiteral("caseAllocated,searchOldToken,SearchAll,followUp,repeatMedicine,pharmacyWindow1,"
                                       "pharmacyWindow2,pharmacyWindow3,folderCases,oldTokened,feedback,allPrescribed,"
                                       "liveWaiting,resetNew,master");

} // namespace

class TestDashboardMenus : public QObject
{
    Q_OBJECT

private slots:
    // What start-up does before the dashboard reads its menus.
    void initTestCase() { AppPages::setScreens(ScreenTable::screens()); }

    // The whole key and title lists are compared, so adding, dropping, renaming or moving an entry
    // means changing this slot too.
    void registryHoldsTheScreensInMenuOrder()
    {
        const QList<ConnectedScreen> &registry = screenRegistry();
        QCOMPARE(registry.size(), 20);
        // Five top entries followed by the 15 side entries make the 20 counted above.
        QCOMPARE(keys(registry), "home,registerEnquiry,outerReception,caseAllocation,videography," + allSide);
        QStringList titles;
        for (const ConnectedScreen &screen : registry)
            titles << screen.title;
        // Titles line up with the keys by position. The space in front of five of them, " Old
        // Tokened" to " Camp Config.", is part of the text compared.
        QCOMPARE(
            titles,
            QStringList({"Home",           "New Patients",    "Outer Reception", "Case Allocation", "Videography",
                         "Case Allocated", "Search",          "Pharmacy Search", "Follow Up",       "Repeat Medicine",
                         "Windows 1",      "Windows 2",       "Windows 3",       "Cases in Folder", " Old Tokened",
                         " Feedback",      " All Prescribed", " Hall Waiting",   " Camp Config.",   "Master"}));
        // The last entry is a group: it has no screen of its own and only holds children, which
        // the loop below checks like other entries.
        const ConnectedScreen &master = registry.last();
        QVERIFY(!master.hasScreen());
        QCOMPARE(master.icon.fileName(), "settings.svg");
        QCOMPARE(keys(master.children), "doctor,prescriber,medicineDistance,loginControls");
        QCOMPARE(master.children[2].title, "Medicine & Distance");

        QSet<QUrl> topIcons;
        for (qsizetype i = 0; i < registry.size(); ++i) {
            const ConnectedScreen &screen = registry[i];
            // Top entries must be exactly indexes 0 to 4; a side entry in between would break the
            // equality for its index.
            QCOMPARE(screen.placement == ConnectedScreen::Placement::Top, i < 5);
            // The registry holds the state before filtering: nothing opened and nothing refused.
            QVERIFY(!screen.isOpened && screen.isAllowed);
            if (screen.placement == ConnectedScreen::Placement::Top)
                topIcons.insert(screen.icon);
            // The entry itself and its children go through the same checks, so the screens below
            // master are covered too.
            for (const ConnectedScreen &each : QList<ConnectedScreen>{screen} + screen.children) {
                // A resource URL qrc:/dir/name.svg has the path /dir/name.svg; with a colon in
                // front it becomes the file name by which QFile finds a resource.
                QVERIFY2(QFile::exists(":" + each.icon.path()), qPrintable(each.icon.toString()));
                // Comparing two conditions checks both directions: resetNew and master have no
                // refresh action, and every other entry has one.
                QCOMPARE(each.refreshAction == ConnectedScreen::Refresh::None,
                         each.screenKey == "resetNew" || each.screenKey == "master");
                // Likewise, a controller is named exactly where there is a screen.
                QCOMPARE(each.controllerName.isEmpty(), !each.hasScreen());
            }
        }
        // The set drops duplicates, so two top entries sharing an icon would leave 4.
        QCOMPARE(topIcons.size(), 5);
        // The locked icon has to differ from the top icons, or a refused entry could look like an
        // allowed one.
        QVERIFY(!topIcons.contains(lockedIcon()));
        QVERIFY(QFile::exists(":" + lockedIcon().path()));
    }

    // topAllowed has one digit for each top entry in menu order, 1 for allowed and 0 for refused.
    // side lists the keys expected to remain, and masterChildren the keys expected below master.
    void menusFollowThePageAccess_data()
    {
        QTest::addColumn<QByteArray>("pageControls");
        QTest::addColumn<QString>("topAllowed");
        QTest::addColumn<QString>("side");
        QTest::addColumn<QString>("masterChildren");

        const QString everyChild = "doctor,prescriber,medicineDistance,loginControls";
        // A key that is absent counts as allowed, so no controls at all leave everything open.
        QTest::newRow("empty") << QByteArray("{}") << "11111" << allSide << everyChild;
        QTest::newRow("all true") << QByteArray(R"({"home":true,"videography":true,"master":true,"doctor":true})")
                                  << "11111" << allSide << everyChild;
        // A refused top entry stays in the menu and is only marked: videography is fifth, so the
        // fifth digit turns to 0.
        QTest::newRow("videography false")
            << QByteArray(R"({"videography":false})") << "11110" << allSide << everyChild;
        // A key that is present opens its page only with the boolean true. The number 1 refuses
        // home and the string "true" refuses caseAllocation, the first and fourth digits, giving
        // 01101.
        QTest::newRow("only true opens") << QByteArray(R"({"home":1,"caseAllocation":"true"})") << "01101" << allSide
                                         << everyChild;
        // Refusing the group outweighs a child that is allowed. With master gone from the side
        // menu, the empty children column is not compared.
        QTest::newRow("master false hides the group") << QByteArray(R"({"master":false,"doctor":true})") << "11111"
                                                      << QString(allSide).remove(",master") << QString();
        // Refusing the four children one by one does not remove the group; master stays with an
        // empty list.
        QTest::newRow("master without children")
            << QByteArray(
                   R"({"master":true,"doctor":false,"prescriber":false,"medicineDistance":false,"loginControls":false})")
            << "11111" << allSide << QString();
        // doctor and medicineDistance are not mentioned and therefore remain, in their registry
        // order.
        QTest::newRow("some children") << QByteArray(R"({"prescriber":false,"loginControls":false})") << "11111"
                                       << allSide << "doctor,medicineDistance";
        // Refused side entries disappear from the list, unlike top entries, which stay and are
        // marked.
        QTest::newRow("side entries")
            << QByteArray(R"({"searchOldToken":false,"pharmacyWindow2":false,"resetNew":false})") << "11111"
            << "caseAllocated,SearchAll,followUp,repeatMedicine,pharmacyWindow1,pharmacyWindow3,folderCases,"
               "oldTokened,feedback,allPrescribed,liveWaiting,master"
            << everyChild;
    }

    void menusFollowThePageAccess()
    {
        QFETCH(QByteArray, pageControls);
        QFETCH(QString, topAllowed);
        QFETCH(QString, side);
        QFETCH(QString, masterChildren);

        const DashboardMenus menus = filterMenus(screenRegistry(), controls(pageControls));
        // The same five keys are expected for every row, since access changes only the isAllowed
        // mark of a top entry.
        QCOMPARE(keys(menus.top), "home,registerEnquiry,outerReception,caseAllocation,videography");
        QString allowed;
        for (const ConnectedScreen &screen : menus.top)
            allowed += screen.isAllowed ? '1' : '0';
        QCOMPARE(allowed, topAllowed);
        QCOMPARE(keys(menus.side), side);
        // What is left in the side menu is allowed by definition, and only master may carry
        // children.
        for (const ConnectedScreen &screen : menus.side) {
            QVERIFY(screen.isAllowed && !screen.isOpened);
            if (screen.screenKey == "master")
                QCOMPARE(keys(screen.children), masterChildren);
            else
                QVERIFY(screen.children.isEmpty());
        }
    }

    // ownFilter is the list of the user's own prescribers. Most rows pass two of them although the
    // expected query has no trace of them: only type 3 makes use of the list.
    void notificationTypesAndTheirQueries_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("ownFilter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("printBatches");
        QTest::addColumn<QString>("query");

        const QString tokened = R"({"$or":[{"patientLevel":"TOKEN"},{"patientLevel":"ALLOCATED"},)"
                                R"({"patientLevel":"PRESCRIBED"},{"patientLevel":"VIDEOGRAPHY"}]})";
        const QString prescribed = R"({"$or":[{"patientLevel":"PRESCRIBED"},{"patientLevel":"VIDEOGRAPHY"}]})";
        // The placeholders are filled by number, not by position: the first argument of arg() is
        // the sort field at the end, the second the conditions in the middle. The -1 sorts the
        // latest first.
        const QString patients = R"({"useModel":"Patient","useMessage":"Patient Info",)"
                                 R"("useWhere":{"$and":[%2]},"useSort":{"%1":-1}})";
        const QString batches = R"({"useModel":"PrintBatch","useMessage":"Print Info",)"
                                R"("useWhere":{"$and":[{"printWindow":"%1"},{"status":1}]}})";
        const QByteArray own = R"([{"prescribedBy":"p1"},{"prescribedBy":"p2"}])";
        // Shared by types 5 and 8, which differ in name but must give the same query.
        const QString newTokened = patients.arg("checkInAt", R"({"patientType":"NEW"},{"status":1},)" + tokened);

        QTest::newRow("1") << 1 << own << "Last Tokened Old" << false
                           << patients.arg("checkInAt", R"({"patientType":"OLD"},{"status":1},)" + tokened);
        // The two prescribers become one more $or, added after the conditions on type, status and
        // level.
        QTest::newRow("3 with own prescribers")
            << 3 << own << "Last Prescribed Old" << false
            << patients.arg("cabinOutAt",
                            R"({"patientType":"OLD"},{"status":1},)" + prescribed +
                                R"(,{"$or":[{"prescribedBy":"p1"},{"prescribedBy":"p2"}]})");
        // With no own prescribers the condition is left out altogether; MongoDB refuses an empty
        // $or.
        QTest::newRow("3 of all prescribers")
            << 3 << QByteArray("[]") << "Last Prescribed Old" << false
            << patients.arg("cabinOutAt", R"({"patientType":"OLD"},{"status":1},)" + prescribed);
        QTest::newRow("4") << 4 << QByteArray("[]") << "Last Prescribed New" << false
                           << patients.arg("cabinOutAt", R"({"patientType":"NEW"},{"status":1},)" + prescribed);
        QTest::newRow("5 lists as 8") << 5 << own << "Last Checkin" << false << newTokened;
        QTest::newRow("6") << 6 << own << "Last Entered Cabin" << false
                           << patients.arg("cabinInAt",
                                           R"({"isInCabin":true},{"status":1},{"$or":[)"
                                           R"({"patientLevel":"ALLOCATED"},{"patientLevel":"PRESCRIBED"},)"
                                           R"({"patientLevel":"VIDEOGRAPHY"}]})");
        QTest::newRow("7") << 7 << own << "Last Videography" << false
                           << patients.arg("videoAt",
                                           R"({"patientType":"NEW"},{"status":1},{"patientLevel":"VIDEOGRAPHY"})");
        QTest::newRow("8") << 8 << own << "Last Tokened New" << false << newTokened;
        // Types 9, 10 and 11 differ only in the window, stored as the strings "100", "200" and
        // "300". These batch queries carry no sort.
        QTest::newRow("9") << 9 << own << "Printed Window 1" << true << batches.arg("100");
        QTest::newRow("10") << 10 << own << "Printed Window 2" << true << batches.arg("200");
        QTest::newRow("11") << 11 << own << "Printed Window 3" << true << batches.arg("300");
    }

    void notificationTypesAndTheirQueries()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, ownFilter);
        QFETCH(QString, name);
        QFETCH(bool, printBatches);
        QFETCH(QString, query);

        QVERIFY(NotificationHelper::hasList(type));
        QCOMPARE(NotificationHelper::nameOf(type), name);
        QCOMPARE(NotificationHelper::listsPrintBatches(type), printBatches);
        QCOMPARE(compact(NotificationHelper::sideTabQuery(
                     type, QCborArray::fromJsonArray(QJsonDocument::fromJson(ownFilter).array()))),
                 query);
    }

    void typesWithoutAList()
    {
        QCOMPARE(NotificationHelper::notifyTypes().size(), 11);
        QCOMPARE(NotificationHelper::nameOf(0), "None");
        // 2 is the gap between the list types 1 and 3, 12 lies just past the last one and -1 below
        // the range. Such a number must give an empty query, not one without conditions.
        for (int type : {0, 2, 12, -1}) {
            QVERIFY(!NotificationHelper::hasList(type));
            QVERIFY(NotificationHelper::sideTabQuery(type).isEmpty());
        }
    }
};

// The .moc file is included after this because the Q_OBJECT class is defined in a .cpp file and
// has no header for moc to work from.
QTEST_MAIN(TestDashboardMenus)
#include "tst_dashboard_menus.moc"
