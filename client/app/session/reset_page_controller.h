#pragma once

#include "navigation/base_controller.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// A page of token-series resets: its one caption, and whether the member may reset (administrators
// only; others see the page without its resets).
class ResetPageController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    Q_PROPERTY(QString tab1Title READ tab1Title CONSTANT)
    Q_PROPERTY(bool isLoadingTab1 READ isLoadingTab1 CONSTANT)
    Q_PROPERTY(bool resetsAllowed READ resetsAllowed CONSTANT)

public:
    ResetPageController(QString title, QObject *parent) : BaseController(parent), m_title(std::move(title)) {}

    QString tab1Title() const { return m_title; }
    static bool isLoadingTab1() { return false; }
    static bool resetsAllowed();

private:
    const QString m_title;
};
