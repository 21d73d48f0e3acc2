#pragma once

#include "store/camp_store.h"

#include <string>

namespace curavel::camp {

// An old patient's token: cabins number their returning patients per distance category, from the
// cabin's number followed by the category's first old number (cabin "3", 100 → 3100) up to the cabin's
// number followed by its last one.
struct OldToken
{
    long long number = 0;
    std::string display;
};

// The token `lowerBound` (raised to the series' first number) when no active old patient of the
// cabin and category holds it, otherwise the series' highest token + 1. Refuses (406) a cabin whose
// number is not digits and a full series ("Old Token Limit Reached For <cabin>, <category>").
OldToken nextOldPatientToken(store::CampStore &store, const store::Json &cabin, const store::Json &category,
                             long long lowerBound);

} // namespace curavel::camp
