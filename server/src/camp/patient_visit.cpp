#include "camp/patient_visit.h"

#include <cstdio>

namespace curavel::camp {

std::string paddedNumber(std::int64_t number)
{
    char text[24];
    std::snprintf(text, sizeof text, "%03lld", static_cast<long long>(number));
    return text;
}

nlohmann::ordered_json freshVisit()
{
    return {{"isInCabin", false}, {"rxWindow", 0},           {"rxSeries", 0},      {"rxNoDisplay", ""},
            {"printBatch", ""},   {"videographyTokenNo", 0}, {"isPrinted", false}, {"isVideoGraphyRequired", false}};
}

nlohmann::ordered_json untokenedVisit()
{
    nlohmann::ordered_json fields = {
        {"patientLevel", "PREREG"}, {"tokenNo", 0}, {"tokenNoDisplay", ""}, {"tokenCabin", ""}};
    fields.update(freshVisit());
    return fields;
}

} // namespace curavel::camp
