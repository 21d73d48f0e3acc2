#pragma once

#include "camp/outcome.h"
#include "tenancy/caller.h"

namespace curavel::camp {

// custom/resetData: what is reset between camps.
struct DataReset
{
    enum class Scope {
        NewTokens,  // {"resetFor": "new", "resetType": "token"}
        NewRecords, // {"resetFor": "new", "resetType": "record"}
        OldTokens,  // {"resetFor": "old", "resetType": "token"}
    };
    Scope scope;

    static DataReset parse(const Json &body);
};

// Administrators only, each reset in one transaction; running one twice changes nothing more.
// - New tokens: new patients give their tokens back; those still waiting for allocation return to
//   the reception, so their numbering starts again at each category's first number.
// - New records: the camp's new-patient register closes. Registered new patients (with a
//   registration number) join the old-patient register with their registration, doctor and
//   prescriber, ready for a fresh visit; unregistered ones are deleted.
// - Old tokens: every old patient gives the token back and is ready for a fresh visit, so old
//   numbering starts again at each cabin's first number.
// Prescriptions, notes, feedback, media and print batches are never touched.
Outcome resetData(const tenancy::Caller &caller, const DataReset &reset);

} // namespace curavel::camp
