/*
 * Keeps no state of its own: the title and both flags come from static functions behind CONSTANT
 * properties, so QML expects their values not to change while the controller lives and gets no
 * change signal.
 */
#pragma once

#include "dynamicFiles/base_controller.h"

#include <QtQml/qqmlregistration.h>

// The reset of the old patients' tokens alone, for administrators.
class ResetOldController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    Q_PROPERTY(QString tab1Title READ tab1Title CONSTANT)
    Q_PROPERTY(bool isLoadingTab1 READ isLoadingTab1 CONSTANT)
    Q_PROPERTY(bool resetsAllowed READ resetsAllowed CONSTANT)

public:
    using BaseController::BaseController;

    static QString tab1Title() { return QStringLiteral("Reset Old"); }
    static bool isLoadingTab1() { return false; }
    static bool resetsAllowed();

    Q_INVOKABLE void resetOldTokening();
};
