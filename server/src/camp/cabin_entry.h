#pragma once

#include "camp/outcome.h"
#include "tenancy/caller.h"

#include <string>

namespace curavel::camp {

// custom/cabinEntered: a cabin opened a patient's profile.
struct CabinEntry
{
    std::string patientId;

    static CabinEntry parse(const Json &body);
};

// Marks the patient in a cabin from now on. A patient already in one keeps the time and the cabin of
// his first entry of the visit (cabins reopen profiles); the stage is left as it is, so the opener's
// list still holds a patient whose profile was closed without a prescription.
Outcome cabinEntered(const tenancy::Caller &caller, const CabinEntry &entry);

} // namespace curavel::camp
