#pragma once

#include <QString>
#include <QVariantMap>

// The patient's media screen ("Report", "Case Taking"), which not every build has, as the patient
// rows of the reception desks open it.
namespace PatientMedia {

bool available();
// Opens the media screen of `patient` on `selectedTitle`, where this build has it.
void open(const QString &selectedTitle, const QVariantMap &patient);

} // namespace PatientMedia
