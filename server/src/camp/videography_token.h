#pragma once

#include "camp/outcome.h"
#include "tenancy/caller.h"

#include <string>

namespace curavel::camp {

// custom/assignedVideographyTokenNo: the videography desk's answer for a patient whose prescription
// asked for filming. The number the desk proposed is never sent; the server picks it.
struct VideographyAnswer
{
    std::string patientId;
    std::string campSeries; // the desk's running series
    bool filmed = true;     // false for "NO" (rejectToken true)

    static VideographyAnswer parse(const Json &body);
};

// Takes the patient out of the videography queue and so into his pharmacy window's. Filmed: the next
// videography number of the running series (one above its highest, 1 first; a unique index per series
// backs it under concurrent desks) and the stage "VIDEOGRAPHY". Not filmed: no number, the stage stays
// "PRESCRIBED" and the refusal is kept. The prescription itself keeps what the cabin asked for.
Outcome assignedVideographyTokenNo(const tenancy::Caller &caller, const VideographyAnswer &answer);

} // namespace curavel::camp
