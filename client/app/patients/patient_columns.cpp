/*
 * Supplies the headings and cell texts of patient tables. A caller passes the same column list to
 * captions and to values, which keep its order, so headings and cells line up. Both go through a
 * switch over Column, and a new column needs a case in each.
 */
#include "patients/patient_columns.h"

#include "records/date_time_handler.h"

#include <QDate>

namespace PatientColumns {

namespace {

QString caption(Column column)
{
    switch (column) {
    case Registration: return QStringLiteral("Reg. #");
    case Name: return QStringLiteral("Patient Name");
    case Relation: return QStringLiteral("Favour Name");
    case Age: return QStringLiteral("Age");
    case Contact: return QStringLiteral("Contact");
    case Address: return QStringLiteral("Address");
    case Category: return QStringLiteral("Category");
    case Prescriber: return QStringLiteral("Prescriber");
    }
    // Reached only with a value that is no Column, which the macro declares impossible; a column
    // left out of the switch would be undefined behaviour, not an empty text.
    Q_UNREACHABLE();
    return {};
}

QString value(Column column, const PatientInfo &patient)
{
    switch (column) {
    case Registration: return patient.allocatedNoDisplay;
    case Name: return patient.patientName;
    case Relation: return patient.favourOf + u' ' + patient.favourName;
    case Age: {
        // Worked out against today's date on each call, so it is not stored with the patient. An
        // age of 41 reads "41 Yrs"; when no age can be worked out, no number is put before the
        // unit.
        const std::optional<int> years =
            DateTimeHandler::ageInYears(QString::fromLatin1(patient.patientDob.toIso()), QDate::currentDate());
        return (years ? QString::number(*years) : QString()) + QStringLiteral(" Yrs");
    }
    case Contact: return patient.contactNo;
    case Address: return patient.district;
    case Category: return patient.distanceCategory.distanceCategory;
    // The prescriber is optional and must be tested before it is read; without one the cell is
    // empty.
    case Prescriber: return patient.prescribedBy ? patient.prescribedBy->prescriberName : QString();
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace

QStringList captions(const QList<Column> &columns)
{
    QStringList list;
    for (Column column : columns)
        list.append(caption(column));
    return list;
}

QStringList values(const QList<Column> &columns, const PatientInfo &patient)
{
    QStringList list;
    for (Column column : columns)
        list.append(value(column, patient));
    return list;
}

} // namespace PatientColumns
