#pragma once

#include "camp_config_forms.h"
#include "dynamicFiles/base_controller.h"

#include <QtQml/qqmlregistration.h>

// The camp's configuration desk: the camp information and hall-limit forms, and (for
// administrators) the resets of the new patients' tokens and records and of the old patients' tokens.
class ResetNewController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    Q_PROPERTY(QString tab1Title READ tab1Title CONSTANT)
    Q_PROPERTY(bool isLoadingTab1 READ isLoadingTab1 CONSTANT)
    Q_PROPERTY(bool resetsAllowed READ resetsAllowed CONSTANT)

public:
    explicit ResetNewController(QObject *parent = nullptr);

    static QString tab1Title() { return QStringLiteral("Camp Configuration"); }
    static bool isLoadingTab1() { return false; }
    static bool resetsAllowed();

    Q_INVOKABLE void businessInfoDisplay() { m_forms.businessInfoDisplay(); }
    Q_INVOKABLE void softwarePresetDisplay() { m_forms.softwarePresetDisplay(); }
    Q_INVOKABLE void resetNewTokening();
    Q_INVOKABLE void resetNewData();
    Q_INVOKABLE void resetOldTokening();

    CampConfigForms &forms() { return m_forms; }

private:
    CampConfigForms m_forms;
};
