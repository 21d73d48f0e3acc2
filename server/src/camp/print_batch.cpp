/*
 * Turns a pharmacy window's waiting patients into one stored print batch. The request is checked
 * for a known window and an optional agreed count; then a single transaction reads the queue,
 * compares its size, builds a slip for each patient, stores the batch and marks the patients
 * printed. The batch must be inserted before the patients are updated, because they record its
 * _id. Patients, prescriptions and slips are kept in parallel lists in token order.
 */
#include "camp/print_batch.h"

#include "camp/operation_lookups.h"
#include "camp/printed_correction.h"
#include "camp/request_fields.h"
#include "camp/slip_content.h"
#include "camp/window_lists.h"
#include "errors/refusal.h"
#include "store/timestamps.h"

namespace curavel::camp {

namespace {

// Tokens a batch names for its side panel row.
constexpr std::size_t kFirstTokens = 5;

std::string slips(std::size_t count) { return std::to_string(count) + (count == 1 ? " Slip" : " Slips"); }

// Refuses a batch of another size than the one the pharmacist agreed to.
void requireAgreedCount(const PrintBatchRequest &request, std::size_t queued)
{
    // Without a slipCount any size is accepted. If 20 slips were agreed for window "100" and 21
    // are queued, the refusal reads "Window 1 Now Has 21 Slips To Print, Not 20 Slips".
    if (request.slipCount && *request.slipCount != queued)
        notAcceptable("Window " + request.window.substr(0, 1) + " Now Has " + slips(queued) + " To Print, Not " +
                      slips(*request.slipCount) + ": Nothing Was Printed, Check The Queue And Print Again");
}

} // namespace

PrintBatchRequest PrintBatchRequest::parse(const Json &body)
{
    std::string window = requiredText(body, "window", 3);
    if (window != "100" && window != "200" && window != "300")
        notAcceptable("window Must Be \"100\", \"200\" Or \"300\"");
    PrintBatchRequest request{std::move(window), std::nullopt};
    // Absent and null both leave the count unset; 0, negative numbers and fractions are refused.
    if (const Json count = body.value("slipCount", Json()); !count.is_null()) {
        if (!count.is_number_integer() || count.get<long long>() < 1)
            notAcceptable("slipCount Must Be The Number Of Slips Asked About, From 1");
        request.slipCount = count.get<std::size_t>();
    }
    return request;
}

Outcome createPrintBatch(const tenancy::Caller &caller, const PrintBatchRequest &request)
{
    store::CampStore &store = caller.store;
    std::string batchId;
    std::size_t count = 0;
    store.transaction([&] {
        // The $exists condition leaves out patients with no currentPrescription, as the loop below
        // looks up a prescription for each patient.
        const Json queued = {{"$and", {windowQueue(request.window), {{"currentPrescription", {{"$exists", true}}}}}}};
        const std::vector<Json> patients = store.findAllRaw("Patient", queued, {{"tokenNo", 1}});
        if (patients.empty())
            notAcceptable("No Prescription To Print");
        // Counted on the very list that is printed, inside the transaction, so the agreed number
        // and the batch cannot drift apart.
        requireAgreedCount(request, patients.size());
        const Json camp = campConfiguration(store);
        const auto moment = std::chrono::system_clock::now();
        const std::string now = store::isoTimestamp(moment);
        // Filled together, once per patient, so one index means the same patient in all three.
        // Corrections rely on this: the position in prescriptionIds gives the slip number.
        Json patientIds = Json::array(), prescriptionIds = Json::array(), slips = Json::array();
        Json firstTokens = Json::array();
        for (const Json &patient : patients) {
            const Json prescription = *store.findRaw("Prescription", {{"_id", patient["currentPrescription"]}});
            patientIds.push_back(patient["_id"]);
            prescriptionIds.push_back(prescription["_id"]);
            pdf::MedicineSlip slip =
                slipFor(store, camp, patient, prescription, request.window, store::campDay(moment));
            // Has to be read before the update below, which replaces the printBatch pointing at
            // the earlier slip and clears correctedAfterPrinting.
            slip.correction = correctionHeading(store, patient);
            slips.push_back(std::move(slip));
            if (firstTokens.size() < kFirstTokens)
                firstTokens.push_back(patient.value("tokenNoDisplay", ""));
        }
        // The slips are kept as printed: a reprint shows this visit even after the patient's next
        // one, or after a catalogue or prescription edit.
        batchId = store.insertRaw("PrintBatch",
                                  {{"printWindow", request.window},
                                   {"status", 1},
                                   {"createdAt", now},
                                   {"updatedAt", now},
                                   {"slipCount", patients.size()},
                                   {"firstTokens", firstTokens},
                                   {"patientIds", patientIds},
                                   {"prescriptionIds", prescriptionIds},
                                   {"slips", slips}});
        for (const Json &id : patientIds)
            store.updateRaw(
                "Patient", id,
                {{"printBatch", batchId}, {"printAt", now}, {"isPrinted", true}, {"correctedAfterPrinting", false}});
        count = patients.size();
    });
    return {batchId,
            "Print Batch Created (" + std::to_string(count) + (count == 1 ? " Prescription)" : " Prescriptions)")};
}

} // namespace curavel::camp
