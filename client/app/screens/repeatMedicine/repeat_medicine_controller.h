#pragma once

#include "patients/patient_queue_controller.h"

#include <QtQml/qqmlregistration.h>

// Any old patient, found by a search (the list stays empty without one), given a repeat
// prescription: the profile opens as a repeat and no cabin entry is reported.
class RepeatMedicineController : public PatientQueueController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

public:
    explicit RepeatMedicineController(QObject *parent = nullptr);

    void onInit() override;
    // Nothing is listed until a search.
    void onReady() override {}
    bool sendsPage(const ListTab &tab) const override;
    // Only accounts allowed repeat prescriptions open the rows.
    bool mayOpenRows() const override;
    void openPatient(const QVariantMap &patient) override;

protected:
    QCborArray ownFilters(int tab) const override;
};
