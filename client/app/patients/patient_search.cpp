/*
 * Supplies the shared patient search field names and the starting query of patient lists, keeping
 * no state between calls.
 */
#include "patients/patient_search.h"

namespace PatientSearch {

QStringList fields()
{
    return {QStringLiteral("patientName"),    QStringLiteral("favourName"),
            QStringLiteral("contactNo"),      QStringLiteral("additionalContactNo"),
            QStringLiteral("tokenNoDisplay"), QStringLiteral("allocatedNoDisplay"),
            QStringLiteral("rxNoDisplay"),    QStringLiteral("district")};
}

QCborMap baseQuery(const QString &sort, int limit)
{
    // The empty useWhere filters nothing by itself; the caller's sort and limit go in unchanged.
    return {{QStringLiteral("useModel"), QStringLiteral("Patient")},
            {QStringLiteral("useWhere"), QCborMap{}},
            {QStringLiteral("useSort"), sort},
            {QStringLiteral("useLimit"), limit},
            {QStringLiteral("useMessage"), QStringLiteral("Patient Info")}};
}

} // namespace PatientSearch
