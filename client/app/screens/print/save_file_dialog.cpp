#include "screens/print/save_file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QStandardPaths>
#include <QWindow>

namespace SaveFileDialog {

QString proposedFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

QFileDialog *open(const QString &title, const QString &proposedName, QObject *context,
                  std::function<void(const QString &file)> chosen)
{
    const QString folder = proposedFolder();
    QDir().mkpath(folder); // a fresh account may have no documents folder yet
    auto *dialog = new QFileDialog(nullptr, title, folder, QStringLiteral("PDF documents (*.pdf)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    // The widget dialog everywhere: the same look and the same questions on every desk.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->selectFile(proposedName);
    QObject::connect(context, &QObject::destroyed, dialog, &QObject::deleteLater);
    QObject::connect(dialog, &QFileDialog::fileSelected, context, std::move(chosen));
    const QPointer<QWindow> owner = QGuiApplication::focusWindow();
    dialog->winId();
    if (QWindow *handle = dialog->windowHandle())
        handle->setTransientParent(owner);
    // The keyboard goes back to the page once the dialog has gone: without a window manager (or with
    // one that does not pass it on) Escape and the shortcuts would reach nothing.
    QObject::connect(dialog, &QDialog::finished, context, [owner] {
        if (owner)
            owner->requestActivate();
    });
    dialog->open();
    return dialog;
}

} // namespace SaveFileDialog
