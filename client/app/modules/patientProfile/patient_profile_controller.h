#pragma once

#include "lockedFiles/common_tabs_handler.h"

#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class FormModel;
Q_MOC_INCLUDE("lockedFiles/form_fields/form_model.h")

// The cabin's prescription desk for one patient: the patient, his earlier prescriptions (tab 1) and
// the prescription form. Saving sends the prescription, closes the profile (its opener's list
// reloads) and shows the server's answer. What is typed is kept as a draft until it is saved.
class PatientProfileController : public ListPageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    Q_PROPERTY(QVariantMap patient READ patient NOTIFY patientChanged)
    Q_PROPERTY(bool isNew READ isNew NOTIFY patientChanged)
    Q_PROPERTY(QString ageText READ ageText NOTIFY patientChanged)
    Q_PROPERTY(FormModel *form READ form NOTIFY patientChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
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

    void onInit() override;
    void onClose() override;

    QVariantMap patient() const { return m_patient; }
    bool isNew() const;
    QString ageText() const;
    FormModel *form() const { return m_form; }
    bool busy() const { return m_busy; }
    bool videographyRequired() const { return m_videographyRequired; }
    void setVideographyRequired(bool required);

    // The save button; ignored while busy.
    Q_INVOKABLE void save();

signals:
    void patientChanged();
    void busyChanged();
    void videographyRequiredChanged();

protected:
    QJsonArray ownFilters(int tab) const override;

private:
    FormModel *buildForm();
    void setBusy(bool busy);
    // The form's values under the cabin medicine rule; a failure names what is missing.
    Result<QJsonObject> prescription() const;
    void send(QJsonObject body, const QJsonObject &repeatHelper);
    void keepDraft() const;
    void restoreDraft();
    QString patientId() const;
    QString ownPrescriber() const;

    QVariantMap m_patient;
    QPointer<ListPageController> m_opener;
    bool m_isRepeat = false;
    FormModel *m_form = nullptr;
    bool m_busy = true; // until the profile is set up
    bool m_videographyRequired = false;
    QString m_videographyRemarks;
};
