#pragma once

#include "patients/prescription_desk_controller.h"

#include <QtQml/qqmlregistration.h>

// A prescription written from a patient's timeline, outside the camp's token flow: the cabin
// medicine, the instructions, the complaints and the visit details, saved in the series "DIRECT"
// under the patient's recorded prescriber. The timeline reloads when it closes.
class DirectPrescriptionController : public PrescriptionDeskController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

public:
    explicit DirectPrescriptionController(QObject *parent = nullptr);

    // Pushes the direct prescription of `patient` over his timeline `opener`.
    static void open(const QVariantMap &patient, ListPageController *opener);

    void save() override;

protected:
    FormModel *buildForm() override;
};
