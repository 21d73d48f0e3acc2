#pragma once

#include "records/result.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <variant>

// The spreadsheet export of the list screens: a table of text and integer cells written as an .xlsx
// workbook (one sheet, "Sheet1") into the user's downloads folder.
namespace Xlsx {

using Cell = std::variant<QString, qint64>;
using Row = QList<Cell>;
using Rows = QList<Row>;

// The table the list screens export: a title row ("", "", title), a header row ("#" and the
// captions), one row per record (its running number from 1, then its texts) and a closing row of
// empty cells, one per column.
Rows usualTable(const QString &title, const QStringList &captions, const QList<QStringList> &records);

// Writes `rows` into a new workbook at `path`, row after row from the first column.
Result<void> writeWorkbook(const Rows &rows, const QString &path);

struct SavedFile
{
    QString path;
    bool inHomeFolder = false; // the downloads folder was missing and could not be made
};

// Writes the workbook as "<name>_<1000..100999>_<y-MM-dd>.xlsx" into the downloads folder (made when
// missing; the home folder when that fails). The workbook is written aside and then renamed, so a
// failure leaves no partial file and an existing file is never replaced. `name` must be a plain
// file-name stem (letters, digits, "-", "_", and "." after the first character).
Result<SavedFile> saveToDownloads(const Rows &rows, const QString &name);

} // namespace Xlsx

// The export as the screens run it: marks the exporting page busy (setBusy(true)), writes the
// workbook away from the user-interface thread and tells the user where it went ("File Saved :
// <path>") or why it could not be written; the page's busy mark is cleared in every case. The
// future ends after the notice, which is given in `context`'s thread while it lives.
QFuture<Result<Xlsx::SavedFile>> saveXlsx(const Xlsx::Rows &rows, const QString &name, QObject *context,
                                          const std::function<void(bool)> &setBusy);
