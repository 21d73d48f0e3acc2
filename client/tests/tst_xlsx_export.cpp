/*
 * Writes workbooks with the Xlsx functions and reads them back from the raw XML inside the
 * archive, which the external unzip program takes out, so the writer is checked against an
 * independent reader. readSheet rebuilds the rows as an Xlsx::Rows, so a test can compare them
 * with the table it wrote. The test object first points HOME at a temporary folder and clears the
 * downloads path before each test. The tests of saveXlsx also look at the last toast of the
 * application-wide NoticeCenter.
 */
#include "lists/xlsx_export.h"
#include "navigation/main_binding.h"
#include "notices/notice_center.h"
#include "records/date_time_handler.h"
#include "routes/app_startup.h"
#include "session/session.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// With -p, unzip writes the bare bytes of one entry to its standard output. A missing program, a
// missing entry or a timeout ends the whole run through qFatal, so callers never handle a failure.
QByteArray unzipEntry(const QString &file, const QString &entry)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, entry});
    if (!unzip.waitForFinished() || unzip.exitCode() != 0)
        qFatal("unzip failed on %s", qPrintable(file));
    return unzip.readAllStandardOutput();
}

// The position in the returned list is the index by which cells refer to a text. This holds as
// long as each shared string has exactly one t element.
QStringList sharedStrings(const QString &file)
{
    QStringList strings;
    QXmlStreamReader xml(unzipEntry(file, QStringLiteral("xl/sharedStrings.xml")));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("t"))
            strings.append(xml.readElementText());
    }
    return strings;
}

// Reads the letters of a reference as a base-26 number whose digits run from 1 to 26, then makes
// it zero-based: "A3" gives 0, and "AB12" gives 1 * 26 + 2 - 1 = 27.
int columnOf(const QString &reference)
{
    int column = 0;
    for (const QChar c : reference) {
        if (!c.isUpper())
            break;
        column = column * 26 + (c.unicode() - 'A' + 1);
    }
    return column - 1;
}

// The cells of Sheet1 as the workbook holds them: shared strings as texts, numbers as integers, cells
// with neither as empty texts. A cell missing from its place reads as the text "<missing>".
Xlsx::Rows readSheet(const QString &file)
{
    const QStringList strings = sharedStrings(file);
    Xlsx::Rows rows;
    QXmlStreamReader xml(unzipEntry(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    // The v element is nested in its c element, so the type and column read at the cell are kept
    // here until its value arrives.
    QString type;
    int column = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            rows.append(Xlsx::Row());
        } else if (xml.name() == QLatin1String("c")) {
            column = columnOf(xml.attributes().value("r").toString());
            type = xml.attributes().value("t").toString();
            while (rows.last().size() < column)
                rows.last().append(QStringLiteral("<missing>"));
            // The cell starts as an empty text and is replaced only if a v element follows. Cells
            // have to come in ascending column order, so that this one lands exactly at index
            // column.
            rows.last().append(QString());
        } else if (xml.name() == QLatin1String("v")) {
            const QString value = xml.readElementText();
            rows.last()[column] =
                type == QLatin1String("s") ? Xlsx::Cell(strings.value(value.toInt())) : Xlsx::Cell(value.toLongLong());
        }
    }
    return rows;
}

// The busy mark of the page that exports.
class PageBusy : public QObject
{
public:
    bool busy() const { return m_busy; }
    // The function returned holds a bare pointer to this object, which therefore has to outlive
    // the export that calls it.
    std::function<void(bool)> mark()
    {
        return [this](bool busy) { m_busy = busy; };
    }

private:
    bool m_busy = false;
};

} // namespace

class TestXlsxExport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    QString downloads() const { return m_home.filePath(QStringLiteral("Downloads")); }

private slots:
    void initTestCase()
    {
        // The downloads folder is $HOME/Downloads when no user-dirs file says otherwise.
        qputenv("HOME", m_home.path().toUtf8());
        // This folder is never created, so no user-dirs file of the machine running the test can
        // redirect the downloads folder.
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        registerControllers(MainBinding::instance());
    }

    void init()
    {
        // Both calls are needed: the path may be a folder left by an export or the plain file with
        // which one test blocks it.
        QDir(downloads()).removeRecursively();
        QFile::remove(downloads());
    }

    void emptyListGivesTitleHeaderAndClosingRows()
    {
        const Xlsx::Rows table = Xlsx::usualTable("New Patients", {"Reg. #", "Patient Name"}, {});
        // Every row is one cell wider than the headings, for the running number; two headings give
        // three cells, with the title in the third.
        const Xlsx::Rows expected{{"", "", "New Patients"}, {"#", "Reg. #", "Patient Name"}, {"", "", ""}};
        QCOMPARE(table, expected);

        const QString file = m_home.filePath("empty.xlsx");
        const Result<void> written = Xlsx::writeWorkbook(table, file);
        QVERIFY2(written, qPrintable(written.error()));
        // Empty cells must really be in the sheet for this to hold; one left out would read as
        // "<missing>" or shorten its row.
        QCOMPARE(readSheet(file), expected);
        QVERIFY(unzipEntry(file, "xl/workbook.xml").contains(R"(<sheet name="Sheet1")"));
    }

    void textAndIntegerCellsReadBack()
    {
        // The second name mixes Gurmukhi, an ampersand and angle brackets, so it survives only if
        // both the UTF-8 encoding and the XML escaping are right.
        const Xlsx::Rows table =
            Xlsx::usualTable("New Patients", {"Patient Name", "Age"},
                             {{"Harbhajan Singh", "66 Yrs"}, {QString::fromUtf8("ਸੁਖਵਿੰਦਰ ਕੌਰ & <Kaur>"), ""}});
        // Rows 0 and 1 are the title and the header, so row 3 is the second patient and carries
        // running number 2.
        QCOMPARE(table.at(3).at(0), Xlsx::Cell(qint64(2)));

        const QString file = m_home.filePath("rows.xlsx");
        QVERIFY(Xlsx::writeWorkbook(table, file));
        QCOMPARE(readSheet(file), table);
        // Running numbers are numeric cells, not texts.
        QVERIFY(unzipEntry(file, "xl/worksheets/sheet1.xml").contains(R"(<c r="A3"><v>1</v></c>)"));
    }

    void exportsOfOneDayGoToTwoFilesInTheCreatedDownloadsFolder()
    {
        const Xlsx::Rows table = Xlsx::usualTable("New Patients", {"Patient Name"}, {{"Harbhajan Singh"}});
        const Result<Xlsx::SavedFile> first = Xlsx::saveToDownloads(table, "NewPatients");
        const Result<Xlsx::SavedFile> second = Xlsx::saveToDownloads(table, "NewPatients");
        QVERIFY2(first && second, qPrintable(first.error() + second.error()));

        const QRegularExpression name("^NewPatients_(\\d+)_" + DateTimeHandler::myTodayDate() + "\\.xlsx$");
        for (const auto &saved : {first.value(), second.value()}) {
            QVERIFY(!saved.inHomeFolder);
            QCOMPARE(QFileInfo(saved.path).absolutePath(), downloads());
            const QRegularExpressionMatch match = name.match(QFileInfo(saved.path).fileName());
            QVERIFY2(match.hasMatch(), qPrintable(saved.path));
            QVERIFY(match.captured(1).toInt() >= 1000 && match.captured(1).toInt() < 101000);
            QCOMPARE(readSheet(saved.path), table);
        }
        // Stem and date are equal, so the number between them has to tell the two files apart.
        QVERIFY(first.value().path != second.value().path);
        // Nothing but the two workbooks is left behind.
        QCOMPARE(QDir(downloads()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void withoutAUsableDownloadsFolderTheHomeFolderIsUsed()
    {
        // A plain file takes the name of the folder, so the folder can be neither created nor
        // written to.
        QFile blocker(downloads());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        const Result<Xlsx::SavedFile> saved = Xlsx::saveToDownloads(Xlsx::usualTable("T", {}, {}), "Prescribers");
        QVERIFY2(saved, qPrintable(saved.error()));
        QVERIFY(saved.value().inHomeFolder);
        QCOMPARE(QFileInfo(saved.value().path).absolutePath(), m_home.path());
        // The init step clears only the downloads path, so a file saved in the home folder is
        // removed here.
        QVERIFY(QFile::remove(saved.value().path));
    }

    void theExportSaysWhereTheFileWentAndEndsBusy()
    {
        PageBusy session;
        QFuture<Result<Xlsx::SavedFile>> saving =
            saveXlsx(Xlsx::usualTable("T", {}, {}), "NewPatients", &session, session.mark());
        // Checked before the event loop runs again: the mark must be set by the time saveXlsx
        // returns. QTRY_VERIFY then processes events until the future finishes.
        QVERIFY(session.busy());
        QTRY_VERIFY(saving.isFinished());
        QVERIFY(saving.result());
        QVERIFY(!session.busy());
        const QStringList messages = NoticeCenter::instance().toasts()->messages();
        QCOMPARE(messages.last(), "File Saved : " + saving.result().value().path);
        QCOMPARE(NoticeCenter::instance().toasts()->kinds().last(), "success");
    }

    void aFailedExportIsToldWithItsReason()
    {
        PageBusy session;
        // The space in the name is what gets refused. The toast must join the general sentence
        // with the reason the export gave.
        QFuture<Result<Xlsx::SavedFile>> saving = saveXlsx({}, "New Patients", &session, session.mark());
        QTRY_VERIFY(saving.isFinished());
        QVERIFY(!session.busy());
        QCOMPARE(NoticeCenter::instance().toasts()->messages().last(),
                 "The spreadsheet was not saved. \"New Patients\" cannot be used as a file name.");
        QCOMPARE(NoticeCenter::instance().toasts()->kinds().last(), "error");
    }

    void namesThatAreNoPlainStemAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("path") << "../NewPatients";
        QTest::newRow("separator") << "a/b";
        QTest::newRow("hidden") << ".NewPatients";
        QTest::newRow("empty") << "";
    }

    void namesThatAreNoPlainStemAreRefused()
    {
        QFETCH(QString, name);
        const Result<Xlsx::SavedFile> saved = Xlsx::saveToDownloads({}, name);
        QVERIFY(!saved);
        // The table is empty too, so the text is checked to make sure that the name caused the
        // refusal.
        QVERIFY(saved.error().contains("cannot be used as a file name"));
    }
};

QTEST_MAIN(TestXlsxExport)
#include "tst_xlsx_export.moc"
