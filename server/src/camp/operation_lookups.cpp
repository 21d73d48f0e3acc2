/*
 * Gives camp operations their common starting records and checks, reading only and changing
 * nothing. Each refusal relies on notAcceptable not returning, since the found record is
 * dereferenced right after it.
 */
#include "camp/operation_lookups.h"

#include "errors/refusal.h"

namespace curavel::camp {

using Json = store::Json;

Json activePatient(store::CampStore &store, const std::string &patientId)
{
    const auto patient = store.findRaw("Patient", {{"_id", patientId}, {"status", 1}});
    if (!patient)
        notAcceptable("Patient Not Found");
    return *patient;
}

Json campConfiguration(store::CampStore &store)
{
    const auto camp = store.findRaw("BusinessInfo", {{"status", 1}});
    if (!camp)
        notAcceptable("Camp Configuration Missing");
    return *camp;
}

void requireRunningSeries(const Json &camp, const std::string &campSeries)
{
    if (campSeries != camp.value("newCampSeries", ""))
        notAcceptable("Camp Series Changed, Reload");
}

// Sorting downwards with a limit of one reads just the top record. No match gives nullopt, while a
// matching patient without the field gives 0.
std::optional<long long> highestPatientNumber(store::CampStore &store, const Json &where, const std::string &field)
{
    const auto highest = store.findAllRaw("Patient", where, {{field, -1}}, 1);
    if (highest.empty())
        return std::nullopt;
    return highest.front().value(field, 0LL);
}

} // namespace curavel::camp
