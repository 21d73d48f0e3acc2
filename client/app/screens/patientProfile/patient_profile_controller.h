#pragma once

#include "patients/prescription_desk_controller.h"

#include <QtQml/qqmlregistration.h>

// The cabin's prescription desk for one patient: the patient, his earlier prescriptions (tab 1) and
// the prescription form. Saving sends the prescription, closes the profile (its opener's list
// reloads) and shows the server's answer. What is typed is kept as a draft until it is saved.
class PatientProfileController : public PrescriptionDeskController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    Q_PROPERTY(bool videographyRequired READ videographyRequired WRITE setVideographyRequired NOTIFY
                   videographyRequiredChanged)

public:
    explicit PatientProfileController(QObject *parent = nullptr);

    // Pushes the profile of `patient` over `opener`, whose first tab reloads when it closes.
    static void open(const QVariantMap &patient, ListPageController *opener, bool isRepeat);
    // Whether the logged-in account is a cabin, the only kind that takes patients into the profile
    // from its queues.
    static bool mayEnterCabin();
    // A cabin takes a waiting patient in: the entry is reported (not awaited, a failure does not
    // stop the profile) and the profile opens for an ordinary prescription. Other accounts open nothing.
    static void enterCabin(const QVariantMap &patient, ListPageController *opener);

    bool videographyRequired() const { return m_videographyRequired; }
    void setVideographyRequired(bool required);

    void save() override;

signals:
    void videographyRequiredChanged();

protected:
    FormModel *buildForm() override;
    void readArguments(const QVariantMap &arguments) override;
    void formReady() override;

private:
    void send(QCborMap body, const QCborMap &repeatHelper);
    void keepDraft() const;
    void restoreDraft();

    bool m_isRepeat = false;
    bool m_videographyRequired = false;
    QString m_videographyRemarks;
};
