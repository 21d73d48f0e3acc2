/*
 * Parses and stores prescriptions along two paths. The queue path settles the prescriber, builds
 * the record, stores it and then moves the patient to PRESCRIBED with an Rx number, a window and,
 * for a repeat, possibly a token. The direct path stores the same kind of record but changes only
 * the patient's complaints. Both build the record through prescriptionRecord and do their reads,
 * checks and writes inside one store transaction, so a refusal on the way leaves nothing half
 * saved. The reply text is assembled inside the transaction and returned after it.
 */
#include "camp/prescription_save.h"

#include "camp/decimal_text.h"
#include "camp/old_patient_token.h"
#include "camp/operation_lookups.h"
#include "camp/request_fields.h"
#include "camp/window_slots.h"
#include "errors/refusal.h"
#include "store/timestamps.h"

namespace curavel::camp {

namespace {

constexpr std::size_t kNoteLength = 5000;

bool flag(const Json &body, const char *key)
{
    // An absent key counts as false, but a key that is present must hold a real boolean: null, 1
    // or "true" is refused.
    const Json value = body.value(key, Json(false));
    if (!value.is_boolean())
        notAcceptable(std::string(key) + " Must Be true Or false");
    return value.get<bool>();
}

std::optional<int> rating(const Json &body)
{
    // Absent and null both mean no rating was given. Otherwise only whole numbers pass: 1 and 10
    // are accepted, while 0, 11 and 7.5 are refused. The range is tested as long long, before the
    // value is narrowed to int.
    const Json value = body.value("docFeedback", Json());
    if (value.is_null())
        return std::nullopt;
    if (!value.is_number_integer() || value.get<long long>() < 1 || value.get<long long>() > 10)
        notAcceptable("Feedback Must Be A Number From 1 To 10");
    return value.get<int>();
}

// The prescriber the patient's record names.
std::string recordedPrescriber(const Json &patient)
{
    const Json own = patient.value("prescribedBy", Json());
    if (!own.is_string() || own.get<std::string>().empty())
        notAcceptable("This Patient Has No Recorded Prescriber; Set One In The Patient's Edit Form");
    return own.get<std::string>();
}

// The prescriber the prescription is stored under.
std::string prescriberOf(const tenancy::Caller &caller, const Json &patient, const PrescriptionRequest &request)
{
    // Only a new patient's ordinary visit takes the prescriber from the request, and that record
    // must have status 1 and a cabinNumber equal to the caller's staffId. In every other case the
    // request's prescribedBy is ignored and the patient's recorded prescriber is used.
    if (patient.value("patientType", "") == "NEW" && !request.isRepeat) {
        const auto chosen = caller.store.findRaw("Prescriber", {{"_id", request.prescribedBy}, {"status", 1}});
        if (!chosen)
            notAcceptable("Prescriber Required");
        if (chosen->value("cabinNumber", "") != caller.staffId)
            notAcceptable("This Prescriber Does Not Sit In Your Cabin");
        return request.prescribedBy;
    }
    const std::string own = recordedPrescriber(patient);
    // The token ties an old patient to the cabin that may prescribe for him. A repeat skips this
    // test, since its caller need not be that cabin and the patient may have no token yet.
    if (!request.isRepeat && patient.value("tokenCabin", "") != caller.staffId)
        notAcceptable("This Patient Holds A Token Of Another Cabin");
    return own;
}

// Both saves call this after the prescriber is settled, so a prescriber refusal is the one the
// user sees first.
void requireVisitDetails(const PrescriptionRequest &request)
{
    if (request.visitDetails.empty())
        notAcceptable("Visit Details Required");
}

std::string now() { return store::isoTimestamp(std::chrono::system_clock::now()); }

// The account alone does not tell whether it is a cabin; its access level must also be a record
// whose status is tenancy::Cabin. A missing account gives false.
bool isActiveCabin(store::CampStore &store, const std::optional<Json> &account)
{
    return account &&
        store.findRaw("AccessLevel", {{"_id", account->value("accessLevel", "")}, {"status", tenancy::Cabin}});
}

// The token fields a repeat sets: none when the desk found no prescriber or the patient already has
// a token of this visit.
Json repeatToken(store::CampStore &store, const Json &patient, const std::string &prescriber,
                 const PrescriptionRequest &request)
{
    // An empty object adds nothing to the caller's update, so an existing token stays as it is and
    // the reply names no token.
    if (request.repeatTokenCabin.empty() || patient.value("tokenNo", 0LL) != 0)
        return Json::object();
    // The desk worked out cabin and distance category earlier, from what it had loaded. Both are
    // compared with the stored records here, so that a token is not numbered for a cabin or
    // category that has changed since.
    const auto prescriberRecord = store.findRaw("Prescriber", {{"_id", prescriber}});
    if (!prescriberRecord || prescriberRecord->value("cabinNumber", "") != request.repeatTokenCabin)
        notAcceptable("The Token Cabin Is Not The Prescriber's Cabin, Reload");
    const std::string categoryId = patient.value("distanceCategory", "");
    if (request.repeatDistanceCategory != categoryId)
        notAcceptable("The Patient's Distance Category Changed, Reload");
    const auto cabin = store.findRaw("AdminStaff", {{"_id", request.repeatTokenCabin}, {"status", 1}});
    if (!isActiveCabin(store, cabin))
        notAcceptable("The Prescriber's Cabin Is Not An Active Cabin");
    // The text is turned into a number only when a token is really to be given, so a malformed
    // possibleToken does not stop a repeat that needs none. It is the lower bound for the token
    // search.
    const auto lowerBound = decimalText(request.repeatPossibleToken);
    if (!lowerBound)
        notAcceptable("possibleToken Must Be A Number");
    const auto category = store.findRaw("DistanceCategory", {{"_id", categoryId}});
    const OldToken token = nextOldPatientToken(store, *cabin, *category, *lowerBound);
    return {{"tokenCabin", request.repeatTokenCabin},
            {"tokenNo", token.number},
            {"tokenNoDisplay", token.display},
            {"checkInAt", now()}};
}

// The prescription as stored: the cabin's slot checked, the pharmacy's slots as the camp fills them.
Json prescriptionRecord(store::CampStore &store, const PrescriptionRequest &request, const std::string &prescriber,
                        const std::string &at)
{
    Json prescription = {{"campSeries", request.campSeries},
                         {"patientId", request.patientId},
                         {"specialInstructions", request.specialInstructions},
                         {"visitDetails", request.visitDetails},
                         {"status", 1},
                         {"isOldData", false},
                         {"oldDate", at},
                         {"isAdminNote", false},
                         {"isVideoGraphyRequired", request.isVideoGraphyRequired},
                         {"videoGraphyRemarks", request.videoGraphyRemarks},
                         {"prescribedBy", prescriber}};
    // update() replaces equal keys, so the order counts: values from the slots win over the fields
    // above, and the pharmacy's over the cabin's.
    prescription.update(cabinSlot(store, request.cabin));
    prescription.update(pharmacySlots());
    return prescription;
}

} // namespace

// Shared by both kinds of prescription. Whatever it does not read keeps the struct's defaults: no
// prescriber, no videography, no rating, not a repeat.
PrescriptionRequest PrescriptionRequest::parseWritten(const Json &body)
{
    PrescriptionRequest request;
    request.patientId = optionalText(body, "patientId", 64);
    request.campSeries = optionalText(body, "campSeries", 40);
    request.visitDetails = optionalText(body, "visitDetails", kNoteLength);
    request.specialInstructions = optionalText(body, "specialInstructions", kNoteLength);
    request.complaints = optionalText(body, "complaints", kNoteLength);
    request.cabin = CabinMedicine::parse(body);
    return request;
}

PrescriptionRequest PrescriptionRequest::parse(const Json &body)
{
    // The repeat's token details arrive nested under repeatHelper. Without that key an empty
    // object stands in, and the three repeat fields are read from it in the same way.
    const Json helper = body.value("repeatHelper", Json::object());
    if (!helper.is_object())
        notAcceptable("repeatHelper Must Be An Object");
    PrescriptionRequest request = parseWritten(body);
    request.prescribedBy = optionalText(body, "prescribedBy", 64);
    request.isVideoGraphyRequired = flag(body, "isVideoGraphyRequired");
    request.videoGraphyRemarks = optionalText(body, "videoGraphyRemarks", kNoteLength);
    request.docFeedback = rating(body);
    request.isRepeat = flag(body, "isRepeat");
    request.repeatTokenCabin = optionalText(helper, "tokenCabin", 64);
    request.repeatPossibleToken = optionalText(helper, "possibleToken", 20);
    request.repeatDistanceCategory = optionalText(helper, "distanceCategoryId", 64);
    return request;
}

// Stopping at parseWritten means that a prescriber, videography, repeat or feedback key in the
// body has no effect on a direct prescription.
DirectPrescription DirectPrescription::parse(const Json &body) { return {PrescriptionRequest::parseWritten(body)}; }

// Whether the patient waits unprinted on a prescription with exactly what `prescription` holds: the same
// save again, as a desk sends it when the first answer was lost on the way and the cabin presses again.
bool waitsOnTheSame(store::CampStore &store, const Json &patient, const Json &prescription,
                    const PrescriptionRequest &request)
{
    // A repeat is never taken for a resend, and neither is a save after printing, when the patient
    // has left the queue and needs a new entry. Complaints are compared here because they are kept
    // on the patient, not on the prescription.
    if (patient.value("patientLevel", "") != "PRESCRIBED" || patient.value("isPrinted", false) ||
        patient.value("complaints", "") != request.complaints || request.isRepeat)
        return false;
    const auto current = store.findRaw("Prescription", {{"_id", patient.value("currentPrescription", "")}});
    if (!current)
        return false;
    // oldDate is left out on purpose: it is the time of saving and would make two identical saves
    // differ. A key missing on both sides reads as null twice and counts as equal.
    for (const char *key : {"campSeries", "specialInstructions", "visitDetails", "isVideoGraphyRequired",
                            "videoGraphyRemarks", "prescribedBy", "cabinMedicine", "cabinPotency", "cabinPosology"})
        if (current->value(key, Json()) != prescription.value(key, Json()))
            return false;
    return true;
}

std::string queueMessage(const std::string &rxNoDisplay, long long rxWindow, bool videography)
{
    // Windows are stored in hundreds and shown by their first digit: rxWindow 200 gives "Window
    // 2".
    return "Rx # " + rxNoDisplay + " | Window " + std::to_string(rxWindow / 100) +
        (videography ? " | Videography" : "");
}

Outcome savePatientPrescription(const tenancy::Caller &caller, const PrescriptionRequest &request)
{
    store::CampStore &store = caller.store;
    std::string message;
    store.transaction([&] {
        const Json patient = activePatient(store, request.patientId);
        requireRunningSeries(campConfiguration(store), request.campSeries);
        const std::string prescriber = prescriberOf(caller, patient, request);
        requireVisitDetails(request);
        // One clock reading serves oldDate, cabinOutAt and lastPrescribed, so the prescription and
        // the patient cannot disagree about the time or, around midnight, the day.
        const auto moment = std::chrono::system_clock::now();
        const std::string at = store::isoTimestamp(moment);

        const Json prescription = prescriptionRecord(store, request, prescriber, at);
        // Must come before the inserts: a resend then adds no second prescription or feedback and
        // takes no new queue entry. It is answered with the number and window the patient already
        // has.
        if (waitsOnTheSame(store, patient, prescription, request)) {
            message = queueMessage(patient.value("rxNoDisplay", ""), patient.value("rxWindow", 0LL),
                                   request.isVideoGraphyRequired);
            return;
        }
        const std::string prescriptionId = store.insertRaw("Prescription", prescription);

        // Works from the patient as read above, before this save's update; the comparison of
        // rxSeries below needs those earlier values too.
        const QueueEntry entry = queueEntryFor(store, patient);
        Json change = {{"patientLevel", "PRESCRIBED"},
                       {"complaints", request.complaints},
                       {"cabinOutAt", at},
                       {"rxSeries", entry.rxSeries},
                       {"rxNoDisplay", entry.rxNoDisplay},
                       {"rxWindow", entry.rxWindow},
                       {"lastPrescribed", store::campDay(moment)},
                       {"isPrinted", false},
                       {"isVideoGraphyRequired", request.isVideoGraphyRequired},
                       {"currentPrescription", prescriptionId},
                       {"prescribedBy", prescriber}};
        // A new Rx number starts a visit of its own; a patient waiting unprinted keeps what points
        // at the slip his waiting one corrects.
        if (entry.rxSeries != patient.value("rxSeries", 0LL))
            change.update({{"printBatch", ""}, {"correctedAfterPrinting", false}});
        // Merged into the same change, so that the token and the queue place reach the patient in
        // a single update.
        if (request.isRepeat)
            change.update(repeatToken(store, patient, prescriber, request));
        store.updateRaw("Patient", request.patientId, change);

        // A rating sent for a patient who is not OLD is dropped without a refusal.
        const bool isOld = patient.value("patientType", "") == "OLD";
        if (isOld && request.docFeedback)
            store.insertRaw("Feedback",
                            {{"campSeries", request.campSeries},
                             {"patient", request.patientId},
                             {"feedback", *request.docFeedback},
                             {"feedbackType", "DOC"},
                             {"status", 1}});

        message = queueMessage(entry.rxNoDisplay, entry.rxWindow, request.isVideoGraphyRequired);
        // tokenNo is in the change only when repeatToken gave a token just now, so a token held
        // from before is not announced.
        if (change.contains("tokenNo"))
            message += " | Token # " + change["tokenNoDisplay"].get<std::string>();
    });
    return {nullptr, message};
}

Outcome saveDirectPrescription(const tenancy::Caller &caller, const DirectPrescription &direct)
{
    const PrescriptionRequest &request = direct.prescription;
    // The request carries its series like any other; refusing all but DIRECT keeps these records
    // out of the numbered camp series.
    if (request.campSeries != "DIRECT")
        notAcceptable("A Direct Prescription Is Saved In The Series DIRECT");
    store::CampStore &store = caller.store;
    std::string message;
    store.transaction([&] {
        const Json patient = activePatient(store, request.patientId);
        const std::string prescriber = recordedPrescriber(patient);
        requireVisitDetails(request);
        store.insertRaw("Prescription", prescriptionRecord(store, request, prescriber, now()));
        // currentPrescription is left alone, so a patient waiting in a pharmacy queue still gets
        // the slip he was queued for, not this one.
        store.updateRaw("Patient", request.patientId, {{"complaints", request.complaints}});
        message = "Direct Prescription Saved For " + patient.value("patientName", "");
    });
    return {nullptr, message};
}

} // namespace curavel::camp
