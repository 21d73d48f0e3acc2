#pragma once

#include "navigation/base_controller.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// A page of token-series resets: its one caption, and whether the member may reset (administrators
// only; others see the page without its resets). A page opened by its address may come before the
// member is loaded, so the permission follows the session's member.
class ResetPageController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    Q_PROPERTY(QString tab1Title READ tab1Title CONSTANT)
    Q_PROPERTY(bool isLoadingTab1 READ isLoadingTab1 CONSTANT)
    Q_PROPERTY(bool resetsAllowed READ resetsAllowed NOTIFY resetsAllowedChanged)

public:
    ResetPageController(QString title, QObject *parent);

    QString tab1Title() const { return m_title; }
    static bool isLoadingTab1() { return false; }
    static bool resetsAllowed();

signals:
    void resetsAllowedChanged();

private:
    const QString m_title;
};
