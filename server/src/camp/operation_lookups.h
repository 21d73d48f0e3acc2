#pragma once

#include "store/camp_store.h"

#include <optional>
#include <string>

namespace curavel::camp {

// Records every camp operation starts from, looked up in the caller's camp and refused with a
// message the desk can act on.

// The active patient `patientId`; 406 "NotAcceptableError: Patient Not Found" otherwise (also for
// a missing or malformed id).
store::Json activePatient(store::CampStore &store, const std::string &patientId);

// The camp's active configuration (BusinessInfo); 406 when the camp has none.
store::Json campConfiguration(store::CampStore &store);

// Refuses (406 "Camp Series Changed, Reload") a request made for another series than the camp's
// running one: the desk's form was opened before the series changed.
void requireRunningSeries(const store::Json &camp, const std::string &campSeries);

// The highest `field` among the patients matching `where`; none when no patient matches. The
// running numbers (tokens, registrations, Rx, videography) each count on from it.
std::optional<long long> highestPatientNumber(store::CampStore &store, const store::Json &where,
                                              const std::string &field);

} // namespace curavel::camp
