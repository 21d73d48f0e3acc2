#pragma once

#include "navigation/base_controller.h"

#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The page a forced update leads to: the newest version, the installed one, and "Update Now", which
// opens the download address in the browser. There is no way back from it.
class AppUpdateController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")
    Q_PROPERTY(QString newestVersion READ newestVersion NOTIFY newestVersionChanged)
    Q_PROPERTY(QString installedVersion READ installedVersion CONSTANT)
    Q_PROPERTY(QUrl logo READ logo CONSTANT)

public:
    explicit AppUpdateController(QObject *parent = nullptr);

    QString newestVersion() const;
    static QString installedVersion() { return QStringLiteral(CURAVEL_VERSION); }
    QUrl logo() const;

    // "Update Now".
    Q_INVOKABLE void updateNow();

signals:
    void newestVersionChanged();
};
