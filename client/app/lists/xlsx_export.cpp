#include "lists/xlsx_export.h"

#include "notices/notice_center.h"
#include "records/date_time_handler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtConcurrent>

#include <xlsxwriter.h>

namespace Xlsx {

namespace {

// Attempts at a free file name before giving up; with 100000 numbers a clash is already rare.
constexpr int nameAttempts = 20;

QString libraryError(lxw_error error) { return QString::fromUtf8(lxw_strerror(error)); }

// The folder the workbook goes to, made when missing.
struct Folder
{
    QString path;
    bool isHome = false;
};

Folder downloadsFolder()
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!downloads.isEmpty() && QDir().mkpath(downloads) && QFileInfo(downloads).isDir())
        return {downloads, false};
    return {QDir::homePath(), true};
}

QString candidateName(const QString &name)
{
    const int number = 1000 + int(QRandomGenerator::global()->bounded(100000));
    return name + QLatin1Char('_') + QString::number(number) + QLatin1Char('_') + DateTimeHandler::myTodayDate() +
        QStringLiteral(".xlsx");
}

} // namespace

Rows usualTable(const QString &title, const QStringList &captions, const QList<QStringList> &records)
{
    Rows rows;
    rows.append({QString(), QString(), title});
    Row header{QStringLiteral("#")};
    for (const QString &caption : captions)
        header.append(caption);
    rows.append(header);
    for (qsizetype index = 0; index < records.size(); ++index) {
        Row row{qint64(index + 1)};
        for (const QString &value : records[index])
            row.append(value);
        rows.append(row);
    }
    rows.append(Row(header.size(), QString()));
    return rows;
}

Result<void> writeWorkbook(const Rows &rows, const QString &path)
{
    lxw_workbook *workbook = workbook_new(QFile::encodeName(path).constData());
    if (!workbook)
        return Result<void>::fail(QStringLiteral("The workbook could not be created."));
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Sheet1");
    // An empty text is kept as a cell of its own (a blank cell needs a format to be written at all),
    // so the title and closing rows keep their width.
    lxw_format *emptyText = workbook_add_format(workbook);
    lxw_error error = sheet && emptyText ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (qsizetype r = 0; r < rows.size() && error == LXW_NO_ERROR; ++r) {
        for (qsizetype c = 0; c < rows[r].size() && error == LXW_NO_ERROR; ++c) {
            const auto row = lxw_row_t(r);
            const auto column = lxw_col_t(c);
            if (const auto *number = std::get_if<qint64>(&rows[r][c]))
                error = worksheet_write_number(sheet, row, column, double(*number), nullptr);
            else if (const QString &text = std::get<QString>(rows[r][c]); text.isEmpty())
                error = worksheet_write_blank(sheet, row, column, emptyText);
            else
                error = worksheet_write_string(sheet, row, column, text.toUtf8().constData(), nullptr);
        }
    }
    const lxw_error closed = workbook_close(workbook);
    if (error == LXW_NO_ERROR)
        error = closed;
    if (error != LXW_NO_ERROR) {
        QFile::remove(path);
        return Result<void>::fail(QStringLiteral("The workbook could not be written: %1.").arg(libraryError(error)));
    }
    return Result<void>::ok();
}

Result<SavedFile> saveToDownloads(const Rows &rows, const QString &name)
{
    // Names carry people's names ("Dr. A"), so dots pass, but never first (no hidden file, no "..").
    static const QRegularExpression plainStem(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
    if (!plainStem.match(name).hasMatch())
        return Result<SavedFile>::fail(QStringLiteral("\"%1\" cannot be used as a file name.").arg(name));

    const Folder folder = downloadsFolder();
    const QDir dir(folder.path);
    // A name of its own, so exports running side by side do not write into one file.
    QTemporaryFile reserved(dir.filePath(QStringLiteral(".%1_XXXXXX.part").arg(name)));
    reserved.setAutoRemove(false);
    if (!reserved.open())
        return Result<SavedFile>::fail(
            QStringLiteral("No file can be written in %1: %2.").arg(folder.path, reserved.errorString()));
    const QString aside = reserved.fileName();
    reserved.close();
    if (const Result<void> written = writeWorkbook(rows, aside); !written)
        return Result<SavedFile>::fail(written.error());
    // QFile::rename refuses an existing target, so an earlier export of the same day stays as it was.
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        const QString target = dir.filePath(candidateName(name));
        if (QFile::rename(aside, target))
            return Result<SavedFile>::ok({target, folder.isHome});
    }
    QFile::remove(aside);
    return Result<SavedFile>::fail(QStringLiteral("The workbook could not be saved in %1.").arg(folder.path));
}

} // namespace Xlsx

QFuture<Result<Xlsx::SavedFile>> saveXlsx(const Xlsx::Rows &rows, const QString &name, QObject *context,
                                          const std::function<void(bool)> &setBusy)
{
    setBusy(true);
    return QtConcurrent::run([rows, name] { return Xlsx::saveToDownloads(rows, name); })
        .then(context, [setBusy](const Result<Xlsx::SavedFile> &saved) {
            NoticeCenter &notices = NoticeCenter::instance();
            if (!saved)
                notices.myMaterialBanner(QStringLiteral("The spreadsheet was not saved. ") + saved.error(),
                                         QStringLiteral("error"));
            else if (saved.value().inHomeFolder)
                notices.myMaterialBanner(QStringLiteral("File Saved : ") + saved.value().path +
                                         QStringLiteral(" (the downloads folder could not be used)"));
            else
                notices.myMaterialBanner(QStringLiteral("File Saved : ") + saved.value().path);
            setBusy(false);
            return saved;
        });
}
