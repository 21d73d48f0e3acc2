#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QObject;

// The dialog that asks where to save a document: the toolkit's own widget dialog, which draws the
// same with or without a GPU, with a name field and a "Save" button, opened in the documents folder
// (created when missing) on a proposed name. It asks before replacing a file.
namespace SaveFileDialog {

// The folder the dialog opens in: the user's documents folder.
QString proposedFolder();

// Opens the dialog without blocking; `chosen` gets the file once the user accepts one. The dialog is
// deleted when closed, and with `context`.
QFileDialog *open(const QString &title, const QString &proposedName, QObject *context,
                  std::function<void(const QString &file)> chosen);

} // namespace SaveFileDialog
