#include "screens/print/print_controller.h"

#include "navigation/app_navigator.h"
#include "network/api_utils.h"
#include "network/basic_api_provider.h"
#include "notices/notice_center.h"
#include "records/side_records.h"
#include "screens/print/page_printing.h"

#include <QCborMap>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

} // namespace

PrintController::PrintController(QObject *parent) : BaseController(parent), m_document(this)
{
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
    if (arguments.value(text("selectedType")).toString().isEmpty() ||
        arguments.value(text("batchId")).toString().isEmpty())
        return;
    m_args = {{text("selectedType"), arguments.value(text("selectedType")).toString()},
              {text("batchId"), arguments.value(text("batchId")).toString()}};
    m_fileName = m_args.value(text("selectedType")).toString() + text(".pdf");
    emit fileNameChanged();
}

void PrintController::onReady()
{
    if (m_args.isEmpty()) {
        AppNavigator::instance().back();
        return;
    }
    loadDocument();
}

void PrintController::loadDocument()
{
    if (m_args.isEmpty())
        return;
    const quint64 generation = ++m_generation;
    m_busy = true;
    m_error.clear();
    emit stateChanged();
    setProgress(0, -1);
    QFuture<Result<ApiReply>> fetch = BasicApiProvider::instance().jsonApi(text("share/getPdf"), "POST", m_args, true);
    m_fetch.setFuture(fetch);
    fetch.then(this, [this, generation](const Result<ApiReply> &reply) {
        if (generation != m_generation)
            return;
        if (!reply)
            return finish(reply.error());
        const Result<PdfBuffer> pdf =
            ApiUtils::apiSingleJsonHelper<PdfBuffer>(reply.value(), QLatin1StringView("PdfBuffer"));
        if (!pdf)
            return finish(text("The server's answer holds no document: ") + pdf.error());
        m_document.close();
        m_buffer.close();
        m_bytes = pdf.value().pdfServerBuffer.data;
        m_buffer.setData(m_bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_document.load(&m_buffer);
    });
}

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
    m_received = received;
    m_progress = total > 0 ? double(received) / double(total) : -1.0;
    emit progressChanged();
}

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
    const Result<void> printed = PagePrinting::printPages(m_document, printer);
    if (!printed)
        NoticeCenter::instance().myMaterialBanner(text("Not printed: ") + printed.error(), text("error"));
    return printed;
}

bool PrintController::saveTo(const QUrl &file)
{
    QSaveFile out(file.isLocalFile() ? file.toLocalFile() : file.toString());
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
