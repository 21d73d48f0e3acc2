/*
 * Picks the next token for a returning patient from the number range of one cabin and distance
 * category. It only reads the store: the caller must save the token in the same transaction, or a
 * second call can return the same number.
 */
#include "camp/old_patient_token.h"

#include "camp/decimal_text.h"
#include "camp/number_display.h"
#include "camp/operation_lookups.h"
#include "errors/refusal.h"

#include <algorithm>

namespace curavel::camp {

namespace {

long long seriesBound(const std::string &cabinNumber, long long categoryLimit)
{
    // Joined as text, not added: cabin "3" and limit 100 give 3100, not 103.
    const auto bound = decimalText(cabinNumber + std::to_string(categoryLimit));
    if (!bound || categoryLimit < 0)
        notAcceptable("Cabin Number Must Be Digits To Give Old Tokens");
    return *bound;
}

} // namespace

OldToken nextOldPatientToken(store::CampStore &store, const store::Json &cabin, const store::Json &category,
                             long long lowerBound)
{
    const std::string cabinNumber = cabin.value("staffContact", "");
    const long long first = seriesBound(cabinNumber, category.value("limitFromOld", 0LL));
    const long long last = seriesBound(cabinNumber, category.value("limitToOld", 0LL));
    const store::Json series = {{"tokenCabin", cabin.value("_id", "")},
                                {"distanceCategory", category.value("_id", "")},
                                {"patientType", "OLD"},
                                {"status", 1}};
    const long long wanted = std::max(lowerBound, first);
    store::Json holder = series;
    holder["tokenNo"] = wanted;
    long long number = wanted;
    // With 3105 wanted but taken and 3107 the highest, the result is 3108; gaps below are not
    // filled. A wanted number beyond last is never lowered, so the check below refuses it.
    if (store.findRaw("Patient", holder)) {
        store::Json inSeries = series;
        inSeries["tokenNo"] = {{"$gte", first}, {"$lte", last}};
        const std::optional<long long> highest = highestPatientNumber(store, inSeries, "tokenNo");
        number = std::max(wanted, highest ? *highest + 1 : first);
    }
    if (number > last)
        notAcceptable("Old Token Limit Reached For " + cabin.value("staffName", "") + ", " +
                      category.value("distanceCategory", ""));
    return {number, paddedNumber(number)};
}

} // namespace curavel::camp
