#include "navigation/app_navigator.h"
#include "notices/notice_center.h"
#include "records/date_time_handler.h"
#include "screens/allPrescribed/all_prescribed_controller.h"
#include "screens/dashboard/dashboard_side_panel.h"
#include "screens/dashboard/side_bar_tab.h"
#include "screens/pharmacyWindow/pharmacy_window_controller.h"
#include "screens/print/print_controller.h"
#include "screens/print/save_file_dialog.h"
#include "screens/searchAll/search_all_controller.h"
#include "session/session.h"
#include "support/app_driver.h"
#include "support/camp_server.h"
#include "support/open_screen.h"
#include "support/signed_in.h"

#include <QApplication>
#include <QFileDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QMessageBox>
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

// The text of a PDF, as pdftotext reads it.
QString pdfText(const QByteArray &pdf)
{
    QProcess reader;
    reader.start("pdftotext", {"-layout", "-", "-"});
    reader.write(pdf);
    reader.closeWriteChannel();
    reader.waitForFinished(serverMs);
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// The question on screen, with its confirm button.
void waitForQuestion(AppDriver &app, const QString &title)
{
    QTRY_COMPARE_WITH_TIMEOUT(NoticeCenter::instance().dialogTitle(), title, serverMs);
    QTRY_VERIFY(app.item("alertConfirm") && app.item("alertConfirm")->isVisible());
}

// The save dialog once it is on screen.
QFileDialog *saveDialog()
{
    QFileDialog *dialog = nullptr;
    const bool shown = QTest::qWaitFor(
        [&dialog] { return (dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) != nullptr; },
        serverMs);
    return shown ? dialog : nullptr;
}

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

    // Escape, as the user closes the print screen.
    void closePrintScreen()
    {
        QTRY_VERIFY(!m_app->item("routeStack")->property("busy").toBool()); // the page has come in
        QTest::keyClick(m_app->window(), Qt::Key_Escape);
        QTRY_VERIFY(!printScreen());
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

        // Tab reaches the button from the queue's row, and Enter presses it.
        QQuickItem *button = m_app->item("createPrintBatchButton");
        m_app->item("patientName")->parentItem()->forceActiveFocus();
        for (int press = 0; press < 12 && !button->hasActiveFocus(); ++press)
            QTest::keyClick(m_app->window(), Qt::Key_Tab);
        QVERIFY(button->hasActiveFocus());
        QTest::keyClick(m_app->window(), Qt::Key_Return);
        waitForQuestion(*m_app, "Print 1 Slip For Window 1?");
        QCOMPARE(NoticeCenter::instance().dialogMessage(), QString()); // no search is set
        QVERIFY(m_app->click("alertConfirm"));
        waitForDocument();
        m_batchDocument = printScreen()->documentBytes();
        QVERIFY(m_batchDocument.startsWith("%PDF"));
        QCOMPARE(printScreen()->args().value("selectedType").toString(), "medicineSlip");
        QVERIFY(printed("Satnam Singh"));
        QVERIFY(!printed("Neelam Rani"));
        QTRY_VERIFY(m_app->item("printPage0") && m_app->item("printPage0")->height() > 0);
        screenshots("print-preview");

        QTest::keyClick(m_app->window(), Qt::Key_Escape);
        QTRY_COMPARE(m_app->currentView(), "pharmacyWindow1View");
        QTRY_VERIFY_WITH_TIMEOUT(!queue->tab1()->isLoading() && queue->tab1()->rowCount() == 0, serverMs);
        QVERIFY(!m_app->item("createPrintBatchButton")->isVisible());
        queue->createPrintBatch();
        QTRY_VERIFY_WITH_TIMEOUT(lastToast().contains("No Prescription To Print"), serverMs);
        QCOMPARE(m_app->currentView(), "pharmacyWindow1View");
    }

    // The side panel's batch row fetches the batch again: the same document arrives. Escape closes
    // the print screen while it is still sliding in.
    void reopenedBatchShowsTheSameDocument()
    {
        DashboardSidePanel panel(Session::instance(), nullptr);
        panel.sideBarTab1()->configure(9, {});
        panel.sideBarTab1()->fetch();
        QTRY_VERIFY_WITH_TIMEOUT(!panel.sideBarTab1()->isLoading() && panel.sideBarTab1()->rows()->count() == 1,
                                 serverMs);
        panel.openPrintBatch(0, 0);
        QTRY_COMPARE(m_app->currentView(), "printView");
        QVERIFY(m_app->item("routeStack")->property("busy").toBool());
        QTest::keyClick(m_app->window(), Qt::Key_Escape);
        QTRY_COMPARE(m_app->currentView(), "pharmacyWindow1View");
        QTRY_VERIFY(!printScreen());

        panel.openPrintBatch(0, 0);
        waitForDocument();
        QCOMPARE(printScreen()->documentBytes(), m_batchDocument);
    }

    // Printing and saving: every page reaches the printer (a PDF file here, in place of a real
    // printer) as the document itself, its text still text, and the saved file is the server's
    // document byte for byte.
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
        QFile paperFile(paper);
        QVERIFY(paperFile.open(QIODevice::ReadOnly));
        QCOMPARE(paperFile.readAll(), m_batchDocument);
        QVERIFY(pdfText(m_batchDocument).contains("Satnam Singh"));

        const QString saved = m_files.filePath("saved.pdf");
        QVERIFY(print->saveTo(QUrl::fromLocalFile(saved)));
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), m_batchDocument);
    }

    // A prescription changed after its slip was printed goes back to its window marked; a search
    // that shows none of the queue still prints all of it, after saying so; the new slip is headed
    // as a correction and holds the whole note, and the old batch keeps its document but names the
    // slip that no longer holds.
    void correctedPrescriptionIsPrintedAgain()
    {
        const QString patientId =
            m_server->stored("Patient", {{"patientName", "Satnam Singh"}}).value("_id").toString();
        const QJsonObject prescription = m_server->stored("Prescription", {{"patientId", patientId}});
        const QString note = QString("Take the globules on a clean tongue, half an hour away from food. ").repeated(14);
        QVERIFY(note.size() > 900);
        const CampServer::Answer modified =
            m_server->call("PUT", "common/updateOne",
                           {{"useModel", "Prescription"},
                            {"useWhere", QJsonObject{{"status", 1}}},
                            {"useData", QJsonObject{{"cabinPotency", "1M"}, {"specialInstructions", note}}},
                            {"useUpdateWhere", prescription.value("_id")},
                            {"useMessage", "Timeline Info"}},
                           m_server->login(m_server->demoUser()));
        QCOMPARE(modified.status, 200);
        QVERIFY2(modified.body.value("message").toString().contains("Back In The Queue Of Window 1"),
                 qPrintable(modified.body.value("message").toString()));

        signIn("pharmacy", "/pharmacy-window1", "pharmacyWindow1View");
        auto *queue = openScreen<PharmacyWindowController>("PharmacyWindow1Controller");
        QTRY_VERIFY_WITH_TIMEOUT(!queue->tab1()->isLoading() && queue->tab1()->rowCount() == 1, serverMs);
        QVERIFY(queue->tab1()->rows()->get(0).value("correctedAfterPrinting").toBool());
        QTRY_VERIFY(m_app->item("correctedChip") && m_app->item("correctedChip")->isVisible());
        QVERIFY(m_app->item("wholeNoteButton")->isVisible()); // the row shows three lines of the note
        QVERIFY(!m_app->item("vialLine")->isVisible());       // no vial prescribed: no empty vial line
        screenshots("pharmacy-window-corrected");

        QVERIFY(m_app->type("searchTab1", "nobody"));
        QTest::keyClick(m_app->window(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!queue->tab1()->isLoading() && queue->tab1()->rowCount() == 0, serverMs);
        QTRY_VERIFY(m_app->item("createPrintBatchButton")->isVisible());
        QVERIFY(m_app->click("createPrintBatchButton"));
        waitForQuestion(*m_app, "Print 1 Slip For Window 1?");
        QVERIFY(NoticeCenter::instance().dialogMessage().contains("every waiting slip of the window is printed"));
        QVERIFY(m_app->click("alertConfirm"));
        waitForDocument();
        const QString slip = pdfText(printScreen()->documentBytes());
        QVERIFY2(slip.contains("Corrected After Printing: Replaces The Slip Printed"), qPrintable(slip));
        QVERIFY(slip.contains("1M"));
        QVERIFY(QString(slip).simplified().contains(note.simplified().right(120)));
        const QByteArray corrected = printScreen()->documentBytes();
        closePrintScreen();

        DashboardSidePanel panel(Session::instance(), nullptr);
        panel.sideBarTab1()->configure(9, {});
        panel.sideBarTab1()->fetch();
        SideBarTab *batches = panel.sideBarTab1();
        QTRY_VERIFY_WITH_TIMEOUT(!batches->isLoading() && batches->rows()->count() == 2, serverMs);
        const int older = batches->rowTexts(0).value("title") == "Batch 1" ? 0 : 1;
        QCOMPARE(batches->rowTexts(older).value("superseded").toString(), "Slip 1 Superseded");
        QCOMPARE(batches->rowTexts(1 - older).value("superseded").toString(), QString());
        QCOMPARE(batches->rowTexts(older).value("slips").toString(), "1 Slip");
        panel.openPrintBatch(0, older);
        waitForDocument();
        QCOMPARE(printScreen()->documentBytes(), m_batchDocument);
        QTRY_COMPARE_WITH_TIMEOUT(printScreen()->fileName(),
                                  "Window 1 Batch 1 " + DateTimeHandler::userDate(QDate::currentDate()) + ".pdf",
                                  serverMs);
        closePrintScreen();
        panel.openPrintBatch(0, 1 - older);
        waitForDocument();
        QCOMPARE(printScreen()->documentBytes(), corrected);
    }

    // "Save as File" proposes the window, batch and date as the name in the documents folder (made
    // when missing), saves there on Enter, and asks before replacing a file.
    void saveAsFileProposesAndAsks()
    {
        QTRY_VERIFY_WITH_TIMEOUT(printScreen()->fileName().startsWith("Window 1 Batch 2 "), serverMs);
        QDir documents(SaveFileDialog::proposedFolder());
        QVERIFY(documents.removeRecursively() || !documents.exists());
        QVERIFY(m_app->click("saveButton"));
        QFileDialog *dialog = saveDialog();
        QVERIFY(dialog);
        QVERIFY(documents.exists());
        auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
        QVERIFY(name);
        QCOMPARE(name->text(), printScreen()->fileName());
        QTest::keyClick(name, Qt::Key_Return);
        const QString saved = documents.filePath(printScreen()->fileName());
        QTRY_VERIFY(QFile::exists(saved));

        QVERIFY(m_app->click("saveButton"));
        dialog = saveDialog();
        QVERIFY(dialog);
        // The question runs its own event loop inside the key press: it is read and answered ("No",
        // by Escape) from a timer while it is up.
        QString asked;
        QTimer answer;
        answer.setInterval(50);
        connect(&answer, &QTimer::timeout, this, [&asked, &answer] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                asked = box->text();
                answer.stop();
                QTest::keyClick(box, Qt::Key_Escape);
            }
        });
        answer.start();
        QTest::keyClick(dialog->findChild<QLineEdit *>("fileNameEdit"), Qt::Key_Return);
        QTRY_VERIFY(!asked.isEmpty());
        QVERIFY2(asked.contains("already exists"), qPrintable(asked));
        QTRY_VERIFY(QApplication::activeModalWidget() == dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activeModalWidget());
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

    // An account of another desk (no pharmacy window among its pages) cannot read or print a
    // window's queue: the screen says "Limited Access!" instead of an empty queue, and a batch asked
    // for anyway is refused.
    void batchRefusedForAnotherDesksAccount()
    {
        signIn("reception", "/pharmacy-window2", "pharmacyWindow2View");
        auto *queue = openScreen<PharmacyWindowController>("PharmacyWindow2Controller");
        QTRY_VERIFY_WITH_TIMEOUT(!queue->tab1()->isLoading(), serverMs);
        QCOMPARE(queue->tab1()->rowCount(), 0); // the queue itself is refused too
        QVERIFY(queue->refused());
        QTRY_VERIFY(m_app->item("windowRefusedView") && m_app->item("windowRefusedView")->isVisible());
        QCOMPARE(m_app->item("windowRefusedView")->findChild<QQuickItem *>("emptyTitle")->property("text").toString(),
                 "Limited Access!");
        QVERIFY(!m_app->item("createPrintBatchButton")->isVisible());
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
