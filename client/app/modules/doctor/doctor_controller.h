#pragma once

#include "dynamicFiles/commonArea/form_list_controller.h"

#include <QtQml/qqmlregistration.h>

// The case takers (doctors) of the camp: one list with search, a form with picture and name. The
// case-taker choices of the session follow every change once the list is drawn again.
class DoctorController : public FormListController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

public:
    explicit DoctorController(QObject *parent = nullptr);

    void onInit() override;

protected:
    FormModel *buildForm(int tab, const QVariantMap &record) override;
    QStringList searchFields(int tab) const override;
};
