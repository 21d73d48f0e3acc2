#pragma once

#include <QStringList>

// The patient fields a patient list's search text is looked for in.
inline QStringList patientSearchFields()
{
    return {QStringLiteral("patientName"),    QStringLiteral("favourName"),
            QStringLiteral("contactNo"),      QStringLiteral("additionalContactNo"),
            QStringLiteral("tokenNoDisplay"), QStringLiteral("allocatedNoDisplay"),
            QStringLiteral("rxNoDisplay"),    QStringLiteral("district")};
}
