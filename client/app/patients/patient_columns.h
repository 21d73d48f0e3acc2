#pragma once

#include "records/patient_records.h"

#include <QList>
#include <QStringList>

// The columns a patient list's spreadsheet may have after "#". Each list names its own, in its
// order, so one list's columns never follow another's.
namespace PatientColumns {

enum Column {
    Registration, // registration number
    Name,
    Relation, // "S/O" and the favour name
    Age,      // in years
    Contact,
    Address, // the district
    Category,
    Prescriber,
};

QStringList captions(const QList<Column> &columns);
QStringList values(const QList<Column> &columns, const PatientInfo &patient);

} // namespace PatientColumns
