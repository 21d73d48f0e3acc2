/*
 * Gives a patient the next token, by one path for new patients and one for old. Both go through
 * tokening, which opens the transaction, finds the active patient, answers a repeated press with
 * the token already held and otherwise runs the path's own step. That step checks what the desk
 * sent against the stored records, works out the number and updates the patient. Finding the next
 * number and writing it share the transaction and must not be pulled apart.
 */
#include "camp/token_operations.h"

#include "camp/number_display.h"
#include "camp/old_patient_token.h"
#include "camp/operation_lookups.h"
#include "camp/patient_visit.h"
#include "camp/request_fields.h"
#include "errors/refusal.h"
#include "store/timestamps.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace curavel::camp {

namespace {

// The active patient `id` of `type` ("NEW" or "OLD").
Json activePatient(store::CampStore &store, const std::string &id, const char *type)
{
    const auto patient = store.findRaw("Patient", {{"_id", id}, {"status", 1}});
    if (!patient)
        notAcceptable("Patient Not Found; Reload The List");
    if (patient->value("patientType", "") != type)
        notAcceptable(std::string("This Patient Is Not ") + (std::string(type) == "NEW" ? "A New" : "An Old") +
                      " Patient");
    return *patient;
}

// Runs `assign` on the active patient `patientId` of `type` in one transaction; `assign` answers the
// message. A patient who already holds a token is answered with it again (a second press).
Outcome tokening(const tenancy::Caller &caller, const std::string &patientId, const char *type,
                 const std::function<std::string(const Json &patient)> &assign)
{
    Outcome outcome;
    caller.store.transaction([&] {
        const Json patient = activePatient(caller.store, patientId, type);
        // Zero stands for no token. The check comes before `assign`, so a second press neither
        // uses up a number nor stores the admin note again.
        if (patient.value("tokenNo", 0) != 0)
            outcome.message = "Token # " + patient.value("tokenNoDisplay", "") + " Already Assigned To " +
                patient.value("patientName", "");
        else
            outcome.message = assign(patient);
    });
    return outcome;
}

// The patient's stored category. A desk that names another one shows a stale row.
Json patientCategory(store::CampStore &store, const Json &patient, const std::string &requestedId)
{
    // The stored category decides; the desk's id is only compared with it, and an empty one skips
    // the comparison.
    const std::string storedId = patient.value("distanceCategory", "");
    if (!requestedId.empty() && requestedId != storedId)
        notAcceptable("This Patient's Distance Category Has Changed; Reload The List");
    const auto category = store.findRaw("DistanceCategory", {{"_id", storedId}});
    if (!category)
        notAcceptable("Distance Category Required");
    return *category;
}

// The highest token among `holders` inside [first, last], or none.
std::optional<std::int64_t> highestToken(store::CampStore &store, Json holders, std::int64_t first, std::int64_t last)
{
    // `holders` is a copy, so the range can be added to it; it must already carry a $and array.
    holders["$and"].push_back({{"tokenNo", {{"$gte", first}}}});
    holders["$and"].push_back({{"tokenNo", {{"$lte", last}}}});
    return highestPatientNumber(store, holders, "tokenNo");
}

// The cabin account of the patient's prescriber, checked against the desk's `requestedCabin`.
Json prescriberCabin(store::CampStore &store, const Json &patient, const std::string &requestedCabin)
{
    const Json prescriberId = patient.value("prescribedBy", Json());
    // A patient whose prescribedBy is not text is refused like one whose prescriber record is
    // gone.
    const auto prescriber =
        prescriberId.is_string() ? store.findRaw("Prescriber", {{"_id", prescriberId}}) : std::nullopt;
    if (!prescriber)
        notAcceptable("Prescriber Required");
    const std::string cabinId = prescriber->value("cabinNumber", "");
    // OldPatientToken::parse refuses an empty tokenCabin, so a prescriber without a cabin fails
    // this comparison as well.
    if (requestedCabin != cabinId)
        notAcceptable("This Patient's Prescriber Sits In Another Cabin; Reload The List");
    const auto cabin = store.findRaw("AdminStaff", {{"_id", cabinId}, {"status", 1}});
    // Being active is not enough: the account's level must be of the Cabin kind. A missing account
    // gives no level and ends in the same refusal.
    const auto level = cabin ? store.findRaw("AccessLevel", {{"_id", cabin->value("accessLevel", "")}}) : std::nullopt;
    if (!level || level->value("status", 0) != tenancy::Cabin)
        notAcceptable("The Prescriber's Cabin Is Not An Active Cabin Account");
    return *cabin;
}

std::string now() { return store::isoTimestamp(std::chrono::system_clock::now()); }

// Keeps a desk's note on the patient: in the notes list and in the patient's history.
void keepAdminNote(store::CampStore &store, const std::string &patientId, const OldPatientToken &request)
{
    store.insertRaw(
        "AdminNote",
        {{"campSeries", request.campSeries}, {"patient", patientId}, {"adminNote", request.adminNote}, {"status", 1}});
    // The history copy is a Prescription record marked isAdminNote; it names the patient under
    // patientId, where AdminNote uses patient.
    store.insertRaw("Prescription",
                    {{"campSeries", request.campSeries},
                     {"patientId", patientId},
                     {"specialInstructions", request.adminNote},
                     {"status", 1},
                     {"oldDate", now()},
                     {"isAdminNote", true}});
}

} // namespace

NewPatientToken NewPatientToken::parse(const Json &body)
{
    return {requiredText(body, "patientId", 64), optionalText(body, "distanceCategoryId", 64)};
}

OldPatientToken OldPatientToken::parse(const Json &body)
{
    return {requiredText(body, "patientId", 64), optionalText(body, "distanceCategoryId", 64),
            requiredText(body, "tokenCabin", 64), optionalText(body, "adminNote", 10000),
            optionalText(body, "campSeries", 40)};
}

Outcome assignTokenNewPatient(const tenancy::Caller &caller, const NewPatientToken &request)
{
    store::CampStore &store = caller.store;
    return tokening(caller, request.patientId, "NEW", [&](const Json &patient) {
        // Having no token is not enough: resetting the new tokens clears the number of patients
        // past the TOKEN level but keeps their level, and they are refused here.
        if (patient.value("patientLevel", "") != "PREREG")
            notAcceptable("This Patient Is Past The Reception");
        const Json category = patientCategory(store, patient, request.distanceCategoryId);
        // At least 1, because 0 means no token.
        const std::int64_t first = std::max<std::int64_t>(category.value("limitFromNew", 0), 1);
        const std::int64_t last = category.value("limitToNew", 0);
        const Json newPatients = {{"$and", {{{"patientType", "NEW"}}, {{"status", 1}}}}};
        // With a range of 101 to 200, no holder gives 100 + 1 = 101, a highest token of 137 gives
        // 138, and 200 gives 201, which the check below refuses. Gaps lower down are not filled.
        const std::int64_t next = highestToken(store, newPatients, first, last).value_or(first - 1) + 1;
        // A category without limitToNew has a last number of 0 and so is refused at once.
        if (next > last)
            notAcceptable("Token Limit Reached For " + category.value("distanceCategory", ""));
        const std::string display = paddedNumber(next);
        store.updateRaw(
            "Patient", request.patientId,
            {{"patientLevel", "TOKEN"}, {"tokenNo", next}, {"tokenNoDisplay", display}, {"checkInAt", now()}});
        return "Token # " + display + " Assigned To " + patient.value("patientName", "");
    });
}

Outcome assignTokenOldPatient(const tenancy::Caller &caller, const OldPatientToken &request)
{
    store::CampStore &store = caller.store;
    return tokening(caller, request.patientId, "OLD", [&](const Json &patient) {
        const Json category = patientCategory(store, patient, request.distanceCategoryId);
        const Json cabin = prescriberCabin(store, patient, request.tokenCabin);
        // The number is drawn for this cabin and category together, so both are checked first.
        const OldToken token = nextOldPatientToken(store, cabin, category, 0);
        Json set = freshVisit();
        // update() replaces members already in `set`, so the token's values win over those of the
        // fresh visit; in the other order the fresh visit could overwrite them.
        set.update({{"patientLevel", "TOKEN"},
                    {"tokenCabin", request.tokenCabin},
                    {"tokenNo", token.number},
                    {"tokenNoDisplay", token.display},
                    {"checkInAt", now()}});
        store.updateRaw("Patient", request.patientId, set);
        // Written in the same transaction as the token, so a failure here takes the token back
        // too.
        if (!request.adminNote.empty())
            keepAdminNote(store, request.patientId, request);
        return "Token # " + token.display + " Assigned To " + patient.value("patientName", "") + " (" +
            cabin.value("staffName", "") + ")";
    });
}

} // namespace curavel::camp
