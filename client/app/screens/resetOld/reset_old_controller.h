#pragma once

#include "session/reset_page_controller.h"

#include <QtQml/qqmlregistration.h>

// The reset of the old patients' tokens alone, for administrators.
class ResetOldController : public ResetPageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

public:
    explicit ResetOldController(QObject *parent = nullptr) : ResetPageController(QStringLiteral("Reset Old"), parent) {}

    Q_INVOKABLE void resetOldTokening();
};
