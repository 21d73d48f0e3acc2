/*
 * Works out a patient's Rx number and pharmacy window, and supplies the empty sachit and vial
 * fields for a new prescription.
 */
#include "camp/window_slots.h"

#include "camp/number_display.h"
#include "camp/operation_lookups.h"

namespace curavel::camp {

namespace {

int windowFor(long long rxSeries)
{
    // 300 comes first because multiples of three leave remainder 0: number 6 goes to 300 and 7 to
    // 100.
    constexpr int windows[] = {300, 100, 200};
    return windows[rxSeries % 3];
}

} // namespace

QueueEntry queueEntryFor(store::CampStore &store, const store::Json &patient)
{
    const long long current = patient.value("rxSeries", 0LL);
    if (current != 0 && patient.value("isPrinted", store::Json(false)) != true)
        return {current, patient.value("rxNoDisplay", ""), static_cast<int>(patient.value("rxWindow", 0LL))};
    // Printed patients count too, so the next number continues above theirs.
    const long long next =
        highestPatientNumber(store, {{"rxSeries", {{"$ne", 0}}}, {"status", 1}}, "rxSeries").value_or(0) + 1;
    return {next, paddedNumber(next), windowFor(next)};
}

store::Json pharmacySlots()
{
    return {{"sachitMedicine", ""}, {"noOfSachit", ""},      {"sachitPosology", nullptr},
            {"vialMedicine", ""},   {"vialRepeat", nullptr}, {"vialDays", 0}};
}

} // namespace curavel::camp
