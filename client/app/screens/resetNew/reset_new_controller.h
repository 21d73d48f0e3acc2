#pragma once

#include "screens/resetNew/camp_config_forms.h"
#include "session/reset_page_controller.h"

#include <QtQml/qqmlregistration.h>

// The camp's configuration desk: the camp information and hall-limit forms, and (for
// administrators) the resets of the new patients' tokens and records and of the old patients' tokens.
class ResetNewController : public ResetPageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

public:
    explicit ResetNewController(QObject *parent = nullptr);

    Q_INVOKABLE void businessInfoDisplay() { m_forms.businessInfoDisplay(); }
    Q_INVOKABLE void softwarePresetDisplay() { m_forms.softwarePresetDisplay(); }
    Q_INVOKABLE void resetNewTokening();
    Q_INVOKABLE void resetNewData();
    Q_INVOKABLE void resetOldTokening();

private:
    CampConfigForms m_forms;
};
