#pragma once

#include "forms/entry/form_list_controller.h"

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

    // The case takers' list query: {"useModel": "Doctor", "useWhere": {"status": 1}, "useSort":
    // "doctorName", "useLimit": 1000, "useMessage": "Case Taker Info"}.
    static QCborMap baseQuery();
    // The case taker's name field, starting at `record`'s name (empty for a new case taker).
    static FormField::Definition nameField(const QVariantMap &record);

protected:
    FormModel *buildForm(int tab, const QVariantMap &record) override;
    QStringList searchFields(int tab) const override;
};
