#pragma once

#include "camp/outcome.h"
#include "tenancy/caller.h"

#include <string>

namespace curavel::camp {

// custom/assignAllocatedNo: a new patient with a token gets a case taker and the next registration
// number of the running camp series. `campNumber` is the number the desk's form proposed when it
// opened (decimal text); two desks may propose the same one.
struct AllocationRequest
{
    std::string patientId;
    Json campNumber;
    std::string campSeries;
    std::string doctor;

    static AllocationRequest parse(const Json &body);
};

// Gives the proposed number when no active patient of the series holds it, otherwise the series'
// highest number + 1 (the camp's first number when the series is empty), and says so in the message.
// One transaction; the series' unique index on the number backs the choice. Refuses (406) a
// patient already allocated or not waiting for allocation, an unknown case taker and a stale series.
Outcome assignAllocatedNo(const tenancy::Caller &caller, const AllocationRequest &request);

} // namespace curavel::camp
