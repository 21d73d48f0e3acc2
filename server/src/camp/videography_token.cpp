/*
 * Records a videography desk's answer for one patient in a single store transaction: the patient
 * is read, checked to be still waiting, then updated with either a number and stage or a refusal
 * mark. Parsing checks only the shape of the body; whatever depends on stored data is checked
 * inside the transaction, next to the write that relies on it.
 */
#include "camp/videography_token.h"

#include "camp/number_display.h"
#include "camp/operation_lookups.h"
#include "camp/request_fields.h"
#include "errors/refusal.h"
#include "store/timestamps.h"

namespace curavel::camp {

namespace {

long long nextVideographyNumber(store::CampStore &store, const std::string &series)
{
    // Only records with status 1 and a number other than 0 count. A series without any starts at
    // 1; a highest number of 41 gives 42.
    const Json where{{"videographySeries", series}, {"videographyTokenNo", {{"$ne", 0}}}, {"status", 1}};
    return highestPatientNumber(store, where, "videographyTokenNo").value_or(0) + 1;
}

void requireWaitingForVideography(const Json &patient)
{
    // Either answer clears this flag, so a second answer for the same patient falls through to the
    // refusals below, which tell an answered patient from one never sent for filming.
    if (patient.value("isVideoGraphyRequired", Json(false)) == true)
        return;
    if (patient.value("videographyTokenNo", 0LL) != 0 || patient.value("videographyRefused", Json(false)) == true)
        notAcceptable("Videography Already Recorded");
    notAcceptable("This Patient Is Not Waiting For Videography");
}

} // namespace

VideographyAnswer VideographyAnswer::parse(const Json &body)
{
    // A missing rejectToken counts as false, that is, filmed; a string such as "true" is refused,
    // not converted.
    const Json reject = body.value("rejectToken", Json(false));
    if (!reject.is_boolean())
        notAcceptable("rejectToken Must Be true Or false");
    return {optionalText(body, "patientId", 64), optionalText(body, "campSeries", 40), !reject.get<bool>()};
}

Outcome assignedVideographyTokenNo(const tenancy::Caller &caller, const VideographyAnswer &answer)
{
    store::CampStore &store = caller.store;
    std::string message;
    store.transaction([&] {
        const Json patient = activePatient(store, answer.patientId);
        requireWaitingForVideography(patient);
        const std::string name = patient.value("patientName", "");
        Json change = {{"isVideoGraphyRequired", false},
                       {"videoAt", store::isoTimestamp(std::chrono::system_clock::now())}};
        if (answer.filmed) {
            requireRunningSeries(campConfiguration(store), answer.campSeries);
            const long long number = nextVideographyNumber(store, answer.campSeries);
            change.update({{"patientLevel", "VIDEOGRAPHY"},
                           {"videographyTokenNo", number},
                           {"videographySeries", answer.campSeries}});
            message = "Videography Token # " + paddedNumber(number) + " Assigned To " + name;
        } else {
            change["videographyRefused"] = true;
            message = "Videography Not Performed For " + name;
        }
        store.updateRaw("Patient", answer.patientId, change);
    });
    return {nullptr, message};
}

} // namespace curavel::camp
