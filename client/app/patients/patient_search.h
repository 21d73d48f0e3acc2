#pragma once

#include <QCborMap>
#include <QString>
#include <QStringList>

// What the reception desks share about patients: the fields a patient search looks in, and the
// base query of their patient lists.
namespace PatientSearch {

// Names, relation, phone numbers, the display numbers and the district.
QStringList fields();

// {"useModel": "Patient", "useWhere": {}, "useSort": sort, "useLimit": limit, "useMessage": "Patient Info"}.
QCborMap baseQuery(const QString &sort, int limit);

} // namespace PatientSearch
