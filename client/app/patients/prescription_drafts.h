#pragma once

#include <QJsonObject>
#include <QString>

// Prescriptions being written at this desk, by patient: kept beside the client's other local
// stores, so a profile closed by mistake (or a lost connection) gives back what was typed when the
// same patient is opened again. A saved prescription's draft is dropped.
namespace PrescriptionDrafts {

QJsonObject draftOf(const QString &patientId);
void keep(const QString &patientId, const QJsonObject &draft);
void drop(const QString &patientId);

} // namespace PrescriptionDrafts
