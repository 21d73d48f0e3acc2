#pragma once

#include <QVariantMap>

// The timeline of a patient, opened from the pharmacy's look-up lists.
namespace PatientTimeline {

// Opens the timeline of `patient` (a list row), where this build has that screen.
void open(const QVariantMap &patient);

} // namespace PatientTimeline
