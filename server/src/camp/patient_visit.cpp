/*
 * Builds the JSON field values that put a patient's visit back to its start, storing nothing
 * itself.
 */
#include "camp/patient_visit.h"

namespace curavel::camp {

nlohmann::ordered_json freshVisit()
{
    return {{"isInCabin", false},
            {"rxWindow", 0},
            {"rxSeries", 0},
            {"rxNoDisplay", ""},
            {"printBatch", ""},
            {"videographyTokenNo", 0},
            {"videographyRefused", false},
            {"isPrinted", false},
            {"isVideoGraphyRequired", false},
            {"correctedAfterPrinting", false}};
}

nlohmann::ordered_json untokenedVisit()
{
    nlohmann::ordered_json fields = {
        {"patientLevel", "PREREG"}, {"tokenNo", 0}, {"tokenNoDisplay", ""}, {"tokenCabin", ""}};
    // Merges the visit defaults in behind the token fields; the two sets share no key, so neither
    // overwrites the other.
    fields.update(freshVisit());
    return fields;
}

} // namespace curavel::camp
