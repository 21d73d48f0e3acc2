#pragma once

#include "forms/entry/form_list_controller.h"
#include "records/patient_records.h"

#include <QtQml/qqmlregistration.h>

// New patients before their token: the list of active new patients with search and spreadsheet
// export, and the form of a patient's personal details, district, distance category and picture.
class PreRegisterController : public FormListController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    Q_PROPERTY(QString dobLabel READ dobLabel NOTIFY dobLabelChanged)
    Q_PROPERTY(bool mediaAvailable READ mediaAvailable CONSTANT)

public:
    explicit PreRegisterController(QObject *parent = nullptr);

    void onInit() override;

    QString dobLabel() const { return m_dobLabel; }
    // The chosen district: what was typed or picked in the form's district field.
    QString chosenDistrict() const { return m_chosenDistrict; }

    // Whether this build has the patient's media screen.
    static bool mediaAvailable();
    // Opens the patient's media screen on "Report" or "Case Taking".
    Q_INVOKABLE void openMedia(const QString &selectedTitle, const QVariantMap &patient);

    // The spreadsheet columns of a patient after "#" (registration number, name, relation, age,
    // contact, address, category, prescriber), and one patient's values for them.
    static QStringList patientCaptions();
    static QStringList patientValues(const PatientInfo &patient);

    // The WhatsApp field takes the contact number.
    Q_INVOKABLE void copyContactToWhatsapp();

signals:
    void dobLabelChanged();

protected:
    FormModel *buildForm(int tab, const QVariantMap &record) override;
    // The definition of one of the fields every patient form has (`patientName`, `favourOf`,
    // `favourName`, `contactNo`, `patientDob`, `additionalContactNo`, `district`,
    // `distanceCategory`), starting from `record` (empty for a new patient).
    static FormField::Definition patientField(const char *name, const QVariantMap &record);
    // The fields of an old patient's details after his registration number: those above but the
    // WhatsApp contact.
    static QList<FormField::Definition> oldPatientFields(const QVariantMap &record);
    // A patient form of `definitions` (which include the district and the date of birth) with the
    // stored values of `record`, its district suggestions and its date-of-birth label.
    FormModel *patientForm(const QList<FormField::Definition> &definitions, const QVariantMap &record);
    Result<QCborMap> formValues(int tab) const override;
    QStringList searchFields(int tab) const override;
    QCborArray ownFilters(int tab) const override;
    QStringList excelCaptions() const override;
    QStringList excelValues(int row) const override;

private:
    void districtEdited(FormField &field);
    void setDobLabel(const QString &dateOfBirth);

    QString m_dobLabel = QStringLiteral("Date Of Birth");
    QString m_chosenDistrict;
    int m_districtQuery = 0; // the newest suggestion request; older replies are dropped
};
