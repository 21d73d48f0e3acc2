#pragma once

#include "camp/outcome.h"
#include "tenancy/caller.h"

#include <string>

namespace curavel::camp {

// The reception's tokens. The server picks every number from what it has stored: the limits,
// proposals and copies a desk sends along are not trusted, so a stale or forged request cannot put a
// number outside its range or give one twice. Each assignment runs in one transaction, and a unique
// index per series refuses a duplicate whatever happens.

// custom/assignTokenNewPatient. limitFromNew/limitToNew of the body are not used.
struct NewPatientToken
{
    std::string patientId;
    std::string distanceCategoryId; // the desk's copy; "" when not sent

    static NewPatientToken parse(const Json &body);
};

// custom/assignTokenOldPatient. possibleToken of the body is not used.
struct OldPatientToken
{
    std::string patientId;
    std::string distanceCategoryId;
    std::string tokenCabin; // the cabin account of the patient's prescriber, as the desk found it
    std::string adminNote;
    std::string campSeries;

    static OldPatientToken parse(const Json &body);
};

// The next number of the patient's stored category's new-patient range: limitFromNew first, then one
// above the highest new-patient token inside the range. Moves the patient from "PREREG" to "TOKEN".
// A patient who already holds a token gets the same answer again.
Outcome assignTokenNewPatient(const tenancy::Caller &caller, const NewPatientToken &request);

// The next number of the patient's prescriber's cabin and stored category: the cabin number followed
// by limitFromOld's digits first, then one above the highest old-patient token of that cabin and
// category, up to the cabin number followed by limitToOld's digits. Starts a fresh visit; the
// patient's registration (series and number) stays. A non-empty adminNote is kept as the patient's
// note.
Outcome assignTokenOldPatient(const tenancy::Caller &caller, const OldPatientToken &request);

} // namespace curavel::camp
