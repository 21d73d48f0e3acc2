#include "navigation/app_navigator.h"
#include "notices/notice_center.h"
#include "screens/allPrescribed/all_prescribed_controller.h"
#include "screens/dashboard/dashboard_side_panel.h"
#include "screens/dashboard/side_bar_tab.h"
#include "screens/pharmacyWindow/pharmacy_window_controller.h"
#include "screens/print/print_controller.h"
#include "screens/searchAll/search_all_controller.h"
#include "session/session.h"
#include "support/app_driver.h"
#include "support/camp_server.h"
#include "support/open_screen.h"
#include "support/signed_in.h"

#include <QJsonArray>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

constexpr int serverMs = 30000;

PrintController *printScreen() { return openScreen<PrintController>("PrintController"); }

QString dayFromToday(int days) { return QDate::currentDate().addDays(days).toString(Qt::ISODate); }

} // namespace

// The pharmacy against the real camp server: the windows' queues and their print batches, the
// print screen, and the look-up lists of prescribed and registered patients.
class TestPharmacyDesk : public QObject
{
    Q_OBJECT

    std::unique_ptr<CampServer> m_server;
    std::unique_ptr<AppDriver> m_app;
    QTemporaryDir m_files;
    QByteArray m_batchDocument; // the document of the batch made at window 1

    void signIn(const QString &user, const QString &route, const QString &view)
    {
        m_app.reset();
        m_app = std::make_unique<AppDriver>();
        QVERIFY(openSignedIn(*m_app, *m_server, user, route));
        QTRY_COMPARE(m_app->currentView(), view);
    }

    // The window, wide and narrow; kept in CURAVEL_SCREENSHOTS when it names a folder.
    void screenshots(const QString &name)
    {
        for (const int width : {1280, 700}) {
            m_app->window()->resize(width, 800);
            QTRY_COMPARE(m_app->window()->width(), width);
            QTest::qWait(300);
            const QImage image = m_app->window()->grabWindow();
            QVERIFY(!image.isNull());
            const QString folder = qEnvironmentVariable("CURAVEL_SCREENSHOTS");
            if (!folder.isEmpty())
                QVERIFY(image.save(QDir(folder).filePath(name + "_" + QString::number(width) + ".png")));
        }
        m_app->window()->resize(1280, 800);
    }

    bool printed(const QString &patientName) const
    {
        return !m_server->stored("Patient", {{"patientName", patientName}}).value("printBatch").toString().isEmpty();
    }

    void waitForDocument()
    {
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "printView", serverMs);
        QVERIFY(printScreen());
        QTRY_VERIFY_WITH_TIMEOUT(!printScreen()->busy(), serverMs);
        QCOMPARE(printScreen()->error(), QString());
        QVERIFY(printScreen()->pageCount() > 0);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_files.isValid());
        START_CAMP_SERVER_FOR_CLIENT(m_server);
    }

    void cleanupTestCase() { m_app.reset(); }

    // Each window lists the prescribed patients the server sent to it, and no one else.
    void windowListsItsOwnQueue_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("patient");
        QTest::newRow("window 1") << 1 << "Satnam Singh";
        QTest::newRow("window 2") << 2 << "Neelam Rani";
        QTest::newRow("window 3") << 3 << "Jagdish Chand";
    }

    void windowListsItsOwnQueue()
    {
        QFETCH(int, window);
        QFETCH(QString, patient);
        const QString number = QString::number(window);
        signIn("pharmacy", "/pharmacy-window" + number, "pharmacyWindow" + number + "View");
        auto *queue = openScreen<PharmacyWindowController>(qPrintable("PharmacyWindow" + number + "Controller"));
        QVERIFY(queue);
        QCOMPARE(queue->tab1()->title(), "Window " + number);
        QCOMPARE(queue->tab1()->refreshIntervalMs(), PharmacyWindowController::refreshMs);
        QTRY_VERIFY_WITH_TIMEOUT(!queue->tab1()->isLoading() && queue->tab1()->rowCount() == 1, serverMs);
        const QVariantMap row = queue->tab1()->rows()->get(0);
        QCOMPARE(row.value("patientName").toString(), patient);
        QCOMPARE(row.value("patientPrescription").toMap().value("cabinPotency").toString(), "30");
        QTRY_VERIFY(m_app->item("createPrintBatchButton") && m_app->item("createPrintBatchButton")->isVisible());
    }

    // "Create Print Batch" takes the whole queue: the print screen opens on the batch's document,
    // the patient leaves the queue, and a second press finds nothing to print. The chips carry their
    // captions on wide screens only.
    void printBatchTakesTheQueue()
    {
        signIn("pharmacy", "/pharmacy-window1", "pharmacyWindow1View");
        auto *queue = openScreen<PharmacyWindowController>("PharmacyWindow1Controller");
        QTRY_VERIFY_WITH_TIMEOUT(!queue->tab1()->isLoading() && queue->tab1()->rowCount() == 1, serverMs);
        screenshots("pharmacy-window");
        const auto chip = [this] { return m_app->item("registrationChip")->property("text").toString(); };
        QTRY_VERIFY2(chip().startsWith("Regn # C7-"), qPrintable(chip()));

        QVERIFY(m_app->click("createPrintBatchButton"));
        waitForDocument();
        m_batchDocument = printScreen()->documentBytes();
        QVERIFY(m_batchDocument.startsWith("%PDF"));
        QCOMPARE(printScreen()->args().value("selectedType").toString(), "medicineSlip");
        QVERIFY(printed("Satnam Singh"));
        QVERIFY(!printed("Neelam Rani"));
        QTRY_VERIFY(m_app->item("printPage0") && m_app->item("printPage0")->height() > 0);
        screenshots("print-preview");

        QVERIFY(AppNavigator::instance().back());
        QTRY_COMPARE(m_app->currentView(), "pharmacyWindow1View");
        QTRY_VERIFY_WITH_TIMEOUT(!queue->tab1()->isLoading() && queue->tab1()->rowCount() == 0, serverMs);
        QVERIFY(!m_app->item("createPrintBatchButton")->isVisible());
        queue->createPrintBatch();
        QTRY_VERIFY_WITH_TIMEOUT(lastToast().contains("No Prescription To Print"), serverMs);
        QCOMPARE(m_app->currentView(), "pharmacyWindow1View");
    }

    // The side panel's batch row fetches the batch again: the same document arrives.
    void reopenedBatchShowsTheSameDocument()
    {
        DashboardSidePanel panel(Session::instance(), nullptr);
        panel.sideBarTab1()->configure(9, {});
        panel.sideBarTab1()->fetch();
        QTRY_VERIFY_WITH_TIMEOUT(!panel.sideBarTab1()->isLoading() && panel.sideBarTab1()->rows()->count() == 1,
                                 serverMs);
        panel.openPrintBatch(0, 0);
        waitForDocument();
        QCOMPARE(printScreen()->documentBytes(), m_batchDocument);
    }

    // Printing and saving: every page reaches the printer (a PDF file here, in place of a real
    // printer), and the saved file is the server's document byte for byte.
    void documentIsPrintedAndSaved()
    {
        PrintController *print = printScreen();
        QVERIFY(print);
        const QString paper = m_files.filePath("printed.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(paper);
        QVERIFY(print->printTo(printer));
        QProcess info;
        info.start("pdfinfo", {paper});
        QVERIFY(info.waitForFinished(serverMs));
        const QString output = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(output.contains(QRegularExpression("Pages:\\s+" + QString::number(print->pageCount()) + "\\n")),
                 qPrintable(output));

        const QString saved = m_files.filePath("saved.pdf");
        QVERIFY(print->saveTo(QUrl::fromLocalFile(saved)));
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), m_batchDocument);
    }

    // A document that cannot be fetched says why and offers to try again, instead of spinning.
    void missingBatchOffersRetry()
    {
        QVERIFY(AppNavigator::instance().back());
        QTRY_VERIFY(!printScreen());
        AppNavigator::instance().toNamed("/print",
                                         {{"selectedType", "medicineSlip"}, {"batchId", "0123456789abcdef01234567"}});
        QTRY_COMPARE(m_app->currentView(), "printView");
        QTRY_VERIFY_WITH_TIMEOUT(printScreen() && !printScreen()->busy(), serverMs);
        QVERIFY2(printScreen()->error().contains("Print Batch Not Found"), qPrintable(printScreen()->error()));
        QTRY_VERIFY(m_app->item("retryButton") && m_app->item("retryButton")->isVisible());
        QVERIFY(m_app->click("retryButton"));
        QVERIFY(printScreen()->busy());
        QTRY_VERIFY_WITH_TIMEOUT(!printScreen()->busy(), serverMs);
        QVERIFY(!printScreen()->error().isEmpty());
    }

    // An account of another desk (no pharmacy window among its pages) cannot print a window's
    // queue: the refusal is shown and nothing else happens.
    void batchRefusedForAnotherDesksAccount()
    {
        signIn("reception", "/pharmacy-window2", "pharmacyWindow2View");
        auto *queue = openScreen<PharmacyWindowController>("PharmacyWindow2Controller");
        QTRY_VERIFY_WITH_TIMEOUT(!queue->tab1()->isLoading(), serverMs);
        QCOMPARE(queue->tab1()->rowCount(), 0); // the queue itself is refused too
        const auto refusals = [] { return NoticeCenter::instance().toasts()->messages().count("Limited Access!"); };
        const qsizetype before = refusals();
        queue->createPrintBatch();
        QTRY_VERIFY2_WITH_TIMEOUT(refusals() > before, qPrintable(lastToast()), serverMs);
        QCOMPARE(m_app->currentView(), "pharmacyWindow2View");
        QVERIFY(!printed("Neelam Rani"));
    }

    // The prescribed lists show one day's patients per tab; the spreadsheet holds the title, the
    // header, the loaded patients and the closing row.
    void prescribedListsByDayAndTab_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("patients");
        QTest::newRow("old today") << 0 << 0 << QStringList{};
        QTest::newRow("new today") << 1 << 0 << QStringList{"Neelam Rani", "Jagdish Chand", "Satnam Singh"};
        QTest::newRow("new yesterday") << 1 << -1 << QStringList{};
    }

    void prescribedListsByDayAndTab()
    {
        QFETCH(int, tab);
        QFETCH(int, days);
        QFETCH(QStringList, patients);
        if (m_app->currentView() != "allPrescribedView")
            signIn("pharmacy", "/all-prescribed", "allPrescribedView");
        auto *lists = openScreen<AllPrescribedController>("AllPrescribedController");
        lists->selectTab(tab, false);
        lists->setPrescriptionDate(dayFromToday(days));
        ListTab *shown = lists->tab(tab);
        QTRY_VERIFY_WITH_TIMEOUT(!shown->isLoading(), serverMs);
        QStringList names;
        for (int row = 0; row < shown->rowCount(); ++row)
            names << shown->rows()->get(row).value("patientName").toString();
        QCOMPARE(names, patients);
        const Xlsx::Rows sheet = lists->prepareExcel();
        QCOMPARE(sheet.size(), patients.size() + 3);
        QCOMPARE(std::get<QString>(sheet.first().value(2)), tab == 0 ? "Old Patients" : "New Patients");
        QCOMPARE(lists->spreadsheetName(), tab == 0 ? "Old_Prescribed_Patients" : "New_Prescribed_Patients");
        if (!patients.isEmpty())
            QCOMPARE(std::get<QString>(sheet.value(2).value(2)), patients.first());
    }

    // The pharmacy search lists nothing until a search, then finds new and old patients alike.
    void searchFindsNewAndOldPatients()
    {
        signIn("pharmacy", "/search-all", "searchAllView");
        auto *search = openScreen<SearchAllController>("SearchAllController");
        QVERIFY(!search->tab1()->isLoading());
        QCOMPARE(search->tab1()->rowCount(), 0);
        QVERIFY(m_app->type("searchTab1", "ludhiana"));
        QVERIFY(m_app->click("searchButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!search->tab1()->isLoading() && search->tab1()->rowCount() > 0, serverMs);
        QSet<QString> types;
        for (int row = 0; row < search->tab1()->rowCount(); ++row) {
            QCOMPARE(search->tab1()->rows()->get(row).value("district").toString(), "ludhiana");
            types << search->tab1()->rows()->get(row).value("patientType").toString();
        }
        QCOMPARE(types, (QSet<QString>{"NEW", "OLD"}));
        screenshots("pharmacy-search");
    }
};

QTEST_MAIN(TestPharmacyDesk)
#include "tst_pharmacy_desk.moc"
