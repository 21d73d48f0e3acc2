#pragma once

#include "lists/list_page_controller.h"

#include <QtQml/qqmlregistration.h>

// New patients already allocated. A cabin opens a patient from here: the cabin entry is reported
// and the patient's profile opens over the list, which reloads when the profile closes.
class CaseAllocatedController : public ListPageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

public:
    explicit CaseAllocatedController(QObject *parent = nullptr);

    void onInit() override;

    // A row pressed: only a cabin account enters the patient and opens the profile.
    Q_INVOKABLE void openPatient(const QVariantMap &patient);

protected:
    QStringList searchFields(int tab) const override;
    QCborArray ownFilters(int tab) const override;
};
