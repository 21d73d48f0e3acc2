#pragma once

#include "navigation/base_controller.h"
#include "network/basic_api_provider.h"
#include "records/result.h"

#include <QBuffer>
#include <QByteArray>
#include <QCborMap>
#include <QDate>
#include <QFutureWatcher>
#include <QPdfDocument>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QPrinter;

// The print screen: fetches the server's document of a print batch (the arguments `selectedType`,
// `batchId` and the batch's `printWindow`) as the PDF's own bytes, previews its pages, prints them
// through the system's print dialog and saves the file. One slip of the batch can be shown alone, to
// reprint it. A failed fetch says why and offers to try again; nothing is cached, so every opening
// fetches the document anew. The file name proposed for saving names the window, the batch's number
// at its window and its date ("Window 1 Batch 3 05-Jan-2027.pdf").
class PrintController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    // Why the document is not shown; empty while it loads or once it is shown.
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY stateChanged)
    // The bytes of the reply received so far, and their share of the whole (-1 while unknown).
    Q_PROPERTY(double receivedBytes READ receivedBytes NOTIFY progressChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY fileNameChanged)
    // The batch's slips (0 until known), and the one slip shown alone (0: the whole batch).
    Q_PROPERTY(int slipCount READ slipCount NOTIFY fileNameChanged)
    Q_PROPERTY(int slip READ slip NOTIFY fileNameChanged)

public:
    explicit PrintController(QObject *parent = nullptr);

    void onInit() override;
    // Fetches the document; without a batch to show, the screen closes.
    void onReady() override;

    bool busy() const { return m_busy; }
    QString error() const { return m_error; }
    int pageCount() const { return m_busy || !m_error.isEmpty() ? 0 : m_document.pageCount(); }
    double receivedBytes() const { return double(m_received); }
    double progress() const { return m_progress; }
    QString fileName() const { return m_fileName; }
    int slipCount() const { return m_slipCount; }
    int slip() const { return m_args.value(QStringLiteral("slip")).toInteger(); }
    const QCborMap &args() const { return m_args; }
    // The document's bytes, a fresh copy at each call.
    QByteArray documentBytes() const { return m_bytes; }
    // The document for drawing its pages.
    QPdfDocument &document() { return m_document; }

    // Fetches the document again (the title pressed, or "Try Again").
    Q_INVOKABLE void loadDocument();
    // Shows slip `slip` (from 1) of the batch alone, or the whole batch for 0.
    Q_INVOKABLE void showSlip(int slip);
    // The save dialog on the proposed name; the document is written where the user chooses.
    Q_INVOKABLE void askWhereToSave();
    // The system's print dialog, then the pages on the chosen printer.
    Q_INVOKABLE void print();
    // The pages on `printer` as it is set up; a failure is also shown. A printer that writes a PDF
    // file gets the document itself, its text kept as text, when it prints every page.
    Result<void> printTo(QPrinter &printer);
    // Writes the document to `file`, making its folder when missing; false (and the reason shown)
    // when that fails.
    Q_INVOKABLE bool saveTo(const QUrl &file);

signals:
    void stateChanged();
    void progressChanged();
    void fileNameChanged();
    // The pages were (re)loaded: the view draws them anew.
    void documentChanged();

private:
    void finish(const QString &error);
    // Reads the batch's place among its window's batches, its date and its slips, for the file name.
    void loadBatchFacts();
    void nameFile();
    void setProgress(qint64 received, qint64 total);

    QCborMap m_args;
    QString m_window; // "100", "200" or "300"; empty when not given
    int m_batchNumber = 0;
    int m_slipCount = 0;
    QDate m_batchDate;
    QString m_fileName = QStringLiteral("document.pdf");
    bool m_busy = true;
    QString m_error;
    qint64 m_received = 0;
    double m_progress = -1.0;
    QByteArray m_bytes;
    QBuffer m_buffer;
    QPdfDocument m_document;
    QFutureWatcher<Result<ApiReply>> m_fetch; // reports how much of the reply has come
    quint64 m_generation = 0;                 // the newest fetch; replies of older ones are dropped
};
