#pragma once

#include "forms/fields/form_field.h"
#include "records/result.h"

#include <QCborMap>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

class FormModel;

// The form of a patient's personal details the patient desks share: its fields, the district's
// suggestions as it is typed, the WhatsApp field copying the contact, the date-of-birth label with
// the age, and the district the form's values carry. A desk owns one and builds its forms with it.
class PatientForm : public QObject
{
    Q_OBJECT

public:
    explicit PatientForm(QObject *parent = nullptr);

    // The definition of one of the fields every patient form has (`patientName`, `favourOf`,
    // `favourName`, `contactNo`, `patientDob`, `additionalContactNo`, `district`,
    // `distanceCategory`, `preferredLanguage`), starting from `record` (empty for a new patient).
    static FormField::Definition field(const char *name, const QVariantMap &record);
    // All the fields above, in that order: a new patient's details.
    static QList<FormField::Definition> newPatientFields(const QVariantMap &record);
    // The fields of an old patient's details after his registration number: those above but the
    // WhatsApp contact.
    static QList<FormField::Definition> oldPatientFields(const QVariantMap &record);

    // A patient form of `definitions` (which include the district and the date of birth) with the
    // stored values of `record`, its district suggestions and its date-of-birth label.
    FormModel *build(const QList<FormField::Definition> &definitions, const QVariantMap &record);
    // The form's `values` with the chosen district and a date of birth (today when none was
    // given); fails without a district.
    Result<QCborMap> withDistrict(const Result<QCborMap> &values) const;

    QString dobLabel() const { return m_dobLabel; }

signals:
    void dobLabelChanged();

private:
    void districtEdited(FormField &field);
    void setDobLabel(const QString &dateOfBirth);

    QString m_dobLabel = QStringLiteral("Date Of Birth");
    QString m_chosenDistrict; // what was typed or picked in the district field
    int m_districtQuery = 0;  // the newest suggestion request; older replies are dropped
};
