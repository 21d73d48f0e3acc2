#include "camp/allocation_operations.h"

#include "camp/decimal_text.h"
#include "camp/number_display.h"
#include "camp/operation_lookups.h"
#include "camp/request_fields.h"
#include "errors/refusal.h"

#include <algorithm>

namespace curavel::camp {

namespace {

// Patients still at number 0 are left out, so a series without allocations has no highest number
// and starts at `newCampStart`, raised to at least 1. With 41 as the highest the result is 42;
// with no patients and a start of 0 it is 1.
long long nextInSeries(store::CampStore &store, const Json &camp, const std::string &series)
{
    const std::optional<long long> highest = highestPatientNumber(
        store, {{"campSeries", series}, {"allocatedNo", {{"$ne", 0}}}, {"status", 1}}, "allocatedNo");
    return highest ? *highest + 1 : std::max(1LL, camp.value("newCampStart", 1LL));
}

bool isTaken(store::CampStore &store, const std::string &series, long long number)
{
    return store.findRaw("Patient", {{"campSeries", series}, {"allocatedNo", number}, {"status", 1}}).has_value();
}

// A NEW patient who has a number gets the message naming it, so this test must come first; the
// second test would refuse him with the vaguer text.
void requireWaitingForAllocation(const Json &patient)
{
    if (patient.value("allocatedNo", 0LL) != 0 && patient.value("patientType", "") == "NEW")
        notAcceptable("Already Allocated As " + patient.value("allocatedNoDisplay", ""));
    if (patient.value("patientType", "") != "NEW" || patient.value("patientLevel", "") != "TOKEN")
        notAcceptable("Patient Is Not Waiting For Case Allocation");
}

} // namespace

AllocationRequest AllocationRequest::parse(const Json &body)
{
    return {optionalText(body, "patientId", 64), body.value("campNumber", Json()), optionalText(body, "campSeries", 40),
            optionalText(body, "doctor", 64)};
}

Outcome assignAllocatedNo(const tenancy::Caller &caller, const AllocationRequest &request)
{
    store::CampStore &store = caller.store;
    std::string message;
    store.transaction([&] {
        const Json patient = activePatient(store, request.patientId);
        requireWaitingForAllocation(patient);
        const auto doctor = store.findRaw("Doctor", {{"_id", request.doctor}, {"status", 1}});
        if (!doctor)
            notAcceptable("Case Taker Required");
        const Json camp = campConfiguration(store);
        requireRunningSeries(camp, request.campSeries);

        const auto proposed = decimalNumber(request.campNumber);
        const bool proposalUsable = proposed && *proposed >= 1;
        const bool proposalFree = proposalUsable && !isTaken(store, request.campSeries, *proposed);
        const long long number = proposalFree ? *proposed : nextInSeries(store, camp, request.campSeries);
        const std::string display = request.campSeries + "-" + paddedNumber(number);
        store.updateRaw("Patient", request.patientId,
                        {{"allocatedNo", number},
                         {"allocatedNoDisplay", display},
                         {"campSeries", request.campSeries},
                         {"doctor", request.doctor},
                         {"patientLevel", "ALLOCATED"}});
        message = "Regn # " + display + " Allocated To " + doctor->value("doctorName", "");
        if (proposalUsable && !proposalFree)
            message += " (" + request.campSeries + "-" + paddedNumber(*proposed) + " Was Already Taken)";
    });
    return {nullptr, message};
}

} // namespace curavel::camp
