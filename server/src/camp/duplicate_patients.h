#pragma once

#include "camp/outcome.h"
#include "tenancy/caller.h"

#include <string>

namespace curavel::camp {

// custom/findDuplicatePatients: the registration form, before it saves, asks whether the patient it
// holds may be registered already. `patientId` is the record being edited ("" for a new patient),
// which is never its own duplicate.
struct DuplicateCheckRequest
{
    std::string patientName;
    std::string favourName;
    std::string contactNo;
    std::string patientId;

    static DuplicateCheckRequest parse(const Json &body);
};

// The active patients of the camp (new and old) whose name and relative's name are both those given,
// or whose contact number is, each compared as a desk does (letter case and white space do not
// count): at most 20, the latest registered first, each with what the desk shows of it and
// `matchedBy` ["name"], ["contact"] or both. An empty name or number matches nothing; an empty
// relative's name matches an empty one. Only a warning: nothing here stops a save.
Outcome findDuplicatePatients(const tenancy::Caller &caller, const DuplicateCheckRequest &request);

} // namespace curavel::camp
