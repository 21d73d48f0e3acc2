#pragma once

#include "patients/patient_queue_controller.h"

#include <QtQml/qqmlregistration.h>

// A cabin's own queue of old patients holding a token for it, fifty at a time while scrolling. The
// cabin opens a patient from here: the entry is reported and the profile opens over the list, which
// reloads when the profile closes.
class FollowUpController : public PatientQueueController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

public:
    explicit FollowUpController(QObject *parent = nullptr);

    void onInit() override;
    // Only a cabin account opens the rows.
    bool mayOpenRows() const override;
    void openPatient(const QVariantMap &patient) override;

protected:
    QCborArray ownFilters(int tab) const override;
};
