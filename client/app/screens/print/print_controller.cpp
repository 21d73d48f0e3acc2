/*
 * Turns the print batch named in the screen's arguments into a PDF held in memory, which is then
 * shown, printed or saved. onInit() keeps the arguments, and onReady() starts two independent
 * requests: one for the facts that make up the file name, one for the document itself. m_args is
 * both the body of the document request and the record of which slip is shown, so another slip
 * means changing it and fetching again. The outcome of the newest fetch ends in finish(), which
 * clears the busy state and tells the view.
 */
#include "screens/print/print_controller.h"

#include "navigation/app_navigator.h"
#include "network/api_utils.h"
#include "network/basic_api_provider.h"
#include "notices/notice_center.h"
#include "records/date_time_handler.h"
#include "records/side_records.h"
#include "screens/print/page_printing.h"
#include "screens/print/save_file_dialog.h"

#include <QCborArray>
#include <QCborMap>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

} // namespace

PrintController::PrintController(QObject *parent) : BaseController(parent), m_document(this)
{
    // The outcome of load() arrives here and not at its call. Only Ready and Error end the busy
    // state; the statuses passed on the way, such as those of close(), are ignored.
    connect(&m_document, &QPdfDocument::statusChanged, this, [this](QPdfDocument::Status status) {
        if (status == QPdfDocument::Status::Error)
            finish(text("The document could not be read."));
        else if (status == QPdfDocument::Status::Ready)
            finish({});
    });
    connect(&m_fetch, &QFutureWatcherBase::progressValueChanged, this,
            [this](int received) { setProgress(received, m_fetch.progressMaximum()); });
}

void PrintController::onInit()
{
    const QVariantMap arguments = AppNavigator::instance().arguments();
    // Both values are required. Without them m_args stays empty, which is what onReady() takes as
    // the sign to leave the screen.
    if (arguments.value(text("selectedType")).toString().isEmpty() ||
        arguments.value(text("batchId")).toString().isEmpty())
        return;
    m_args = {{text("selectedType"), arguments.value(text("selectedType")).toString()},
              {text("batchId"), arguments.value(text("batchId")).toString()}};
    // Kept out of m_args because it serves the file name and the batch lookup, not the document
    // request.
    m_window = arguments.value(text("printWindow")).toString();
    nameFile();
}

// Joins the parts known so far, so it runs again whenever one changes. Window "100" gives "Window
// 1 Batch.pdf" at first, and "Window 1 Batch 3 Slip 2", the date and ".pdf" once batch 3 is known
// and slip 2 is chosen. fileNameChanged also announces slip and slipCount, so both must be set
// before this is called.
void PrintController::nameFile()
{
    QStringList parts;
    if (!m_window.isEmpty())
        parts << text("Window ") + m_window.left(1);
    parts << (m_batchNumber > 0 ? text("Batch ") + QString::number(m_batchNumber) : text("Batch"));
    if (slip() > 0)
        parts << text("Slip ") + QString::number(slip());
    if (m_batchDate.isValid())
        parts << DateTimeHandler::userDate(m_batchDate);
    m_fileName = parts.join(QLatin1Char(' ')) + text(".pdf");
    emit fileNameChanged();
}

// Fetches the window's active batches and finds this one among them by id. Without a window, or
// when the lookup fails, the document still loads and only the name stays shorter.
void PrintController::loadBatchFacts()
{
    if (m_window.isEmpty())
        return;
    const QCborMap query{
        {text("useModel"), text("PrintBatch")},
        {text("useMessage"), text("Print Info")},
        {text("useWhere"),
         QCborMap{
             {text("$and"), QCborArray{QCborMap{{text("printWindow"), m_window}}, QCborMap{{text("status"), 1}}}}}}};
    BasicApiProvider::instance()
        .jsonApi(text("common/getAll"), "POST", query, true)
        .then(this, [this](const Result<ApiReply> &reply) {
            // A failed request and an unreadable reply become the same kind of failed Result, so
            // one check covers both.
            const Result<QList<PrintBatch>> batches = reply
                ? ApiUtils::apiJsonHelper<PrintBatch>(reply.value(), QLatin1StringView("PrintBatch"))
                : Result<QList<PrintBatch>>::fail(reply.error());
            if (!batches)
                return; // the name stays without the batch's number
            const QString id = m_args.value(text("batchId")).toString();
            const auto it = std::find_if(batches.value().begin(), batches.value().end(),
                                         [&id](const PrintBatch &batch) { return batch.id == id; });
            if (it == batches.value().end())
                return;
            // Batches are numbered at their window by age, the first printed being batch 1.
            m_batchNumber =
                1 + int(std::count_if(batches.value().begin(), batches.value().end(), [it](const PrintBatch &b) {
                    // Batches of the same moment are ordered by id, so two of them do not share a
                    // number. With batches made at 9:00, 9:30 and 10:00, the last has two before
                    // it and becomes 1 + 2 = 3.
                    return b.createdAt.toDateTime() < it->createdAt.toDateTime() ||
                        (b.createdAt.toDateTime() == it->createdAt.toDateTime() && b.id < it->id);
                }));
            m_slipCount = int(it->slipCount);
            // The day is taken after the change to local time: 22:00 UTC on the 4th is already the
            // 5th at UTC+5:30.
            m_batchDate = it->createdAt.toDateTime().toLocalTime().date();
            nameFile();
        });
}

void PrintController::onReady()
{
    if (m_args.isEmpty()) {
        AppNavigator::instance().back();
        return;
    }
    loadBatchFacts();
    loadDocument();
}

void PrintController::showSlip(int slip)
{
    // Choosing the slip already shown starts no new fetch. For the whole batch the key is removed
    // instead of set to 0, and slip() reads a missing key as 0.
    if (slip == this->slip())
        return;
    if (slip > 0)
        m_args.insert(text("slip"), slip);
    else
        m_args.remove(text("slip"));
    nameFile();
    loadDocument();
}

void PrintController::askWhereToSave()
{
    SaveFileDialog::open(text("Save ") + m_fileName, m_fileName, this,
                         [this](const QString &file) { saveTo(QUrl::fromLocalFile(file)); });
}

void PrintController::loadDocument()
{
    if (m_args.isEmpty())
        return;
    // Each fetch takes the next number and its reply carries it. With fetches 4 and 5 under way,
    // the reply to 4 finds m_generation at 5 and is dropped, so a slow answer cannot replace a
    // slip chosen later.
    const quint64 generation = ++m_generation;
    m_busy = true;
    m_error.clear();
    emit stateChanged();
    setProgress(0, -1);
    QFuture<Result<ApiReply>> fetch = BasicApiProvider::instance().documentApi(text("share/getPdf"), m_args);
    // The watcher moves to the new fetch, so progress no longer comes from the one before.
    m_fetch.setFuture(fetch);
    fetch.then(this, [this, generation](const Result<ApiReply> &reply) {
        if (generation != m_generation)
            return;
        if (!reply)
            return finish(reply.error());
        QByteArray bytes = reply.value().raw;
        if (!reply.value().body.isNull()) { // a server that sends the bytes as a list of numbers
            const Result<PdfBuffer> pdf =
                ApiUtils::apiSingleJsonHelper<PdfBuffer>(reply.value(), QLatin1StringView("PdfBuffer"));
            if (!pdf)
                return finish(text("The server's answer holds no document: ") + pdf.error());
            bytes = pdf.value().pdfServerBuffer.data;
        }
        // The order matters: the document lets go of the buffer before the buffer changes, and
        // QBuffer ignores setData() while it is open. The document reads from m_buffer for as long
        // as it is loaded, so the buffer must outlive it; as members, m_document is destroyed
        // first.
        m_document.close();
        m_buffer.close();
        m_bytes = bytes;
        m_buffer.setData(m_bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_document.load(&m_buffer);
    });
}

// Ends a fetch with its error, or with an empty string for success. A repeat of the outcome
// already announced is ignored. documentChanged follows stateChanged, so pageCount() already gives
// the real count when the view draws.
void PrintController::finish(const QString &error)
{
    if (!m_busy && error == m_error)
        return;
    m_busy = false;
    m_error = error;
    emit stateChanged();
    if (error.isEmpty())
        emit documentChanged();
}

void PrintController::setProgress(qint64 received, qint64 total)
{
    // 250 bytes of 1000 give 0.25; a total of 0 or less means the size is unknown and gives -1.
    m_received = received;
    m_progress = total > 0 ? double(received) / double(total) : -1.0;
    emit progressChanged();
}

// The paper is matched before the dialog is made on the same printer, and exec() waits for the
// user's answer. The result of printTo() is not needed here because a failure has already been
// shown.
void PrintController::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_fileName);
    PagePrinting::matchPaper(printer, m_document);
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(text("Print ") + m_fileName);
    dialog.setMinMax(1, m_document.pageCount());
    if (dialog.exec() == QDialog::Accepted)
        printTo(printer);
}

Result<void> PrintController::printTo(QPrinter &printer)
{
    // Only a PDF file of every page can take the document's own bytes; a page range or a real
    // printer goes through printPages(). saveTo() shows its own notice, so this branch adds none.
    const bool wholeToFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() &&
        printer.printRange() == QPrinter::AllPages;
    if (wholeToFile && !m_bytes.isEmpty())
        return saveTo(QUrl::fromLocalFile(printer.outputFileName()))
            ? Result<void>::ok()
            : Result<void>::fail(text("The file could not be written."));
    const Result<void> printed = PagePrinting::printPages(m_document, printer);
    if (!printed)
        NoticeCenter::instance().myMaterialBanner(text("Not printed: ") + printed.error(), text("error"));
    return printed;
}

bool PrintController::saveTo(const QUrl &file)
{
    // A URL without the file scheme is taken as a plain path.
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile out(path);
    // The checks run in order and stop at the first failure, so an empty document opens no file.
    // QSaveFile writes to a temporary file and replaces the target only at commit(), so a failed
    // save leaves an existing file as it was.
    if (m_bytes.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(m_bytes) != m_bytes.size() || !out.commit()) {
        NoticeCenter::instance().myMaterialBanner(
            text("The document was not saved: ") +
                (m_bytes.isEmpty() ? text("there is no document yet.") : out.errorString()),
            text("error"));
        return false;
    }
    NoticeCenter::instance().myMaterialBanner(text("File Saved : ") + out.fileName());
    return true;
}
