/*
 * Handles a prescription that is edited after its slip was printed. The change is wrapped so that
 * the record can be compared before and after; if the slip would differ, its number is noted on
 * the old batch and the patient is flagged to wait again. The next print run asks for the heading,
 * which finds the old slip through the printBatch still on the patient.
 */
#include "camp/printed_correction.h"

#include "camp/slip_content.h"

#include <algorithm>

namespace curavel::camp {

using store::Json;

namespace {

// The slip number (from 1) of `prescriptionId` in `batch`, or 0 when the batch does not hold it.
std::size_t slipNumberOf(const Json &batch, const Json &prescriptionId)
{
    const Json ids = batch.value("prescriptionIds", Json::array());
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == prescriptionId)
            return i + 1;
    return 0;
}

void markSuperseded(store::CampStore &store, const std::string &batchId, const Json &prescriptionId)
{
    const auto batch = store.findRaw("PrintBatch", {{"_id", batchId}});
    if (!batch)
        return;
    const std::size_t number = slipNumberOf(*batch, prescriptionId);
    // Each slip number is listed once, in ascending order: with [3] stored, a correction of slip 1
    // gives [1, 3], and another correction of slip 3 changes nothing.
    Json superseded = batch->value("supersededSlips", Json::array());
    if (number == 0 || std::find(superseded.begin(), superseded.end(), Json(number)) != superseded.end())
        return;
    superseded.push_back(number);
    std::sort(superseded.begin(), superseded.end());
    store.updateRaw("PrintBatch", batchId, {{"supersededSlips", superseded}});
}

} // namespace

std::string requeuingACorrectedSlip(const tenancy::Caller &caller, const std::string &model, const std::string &id,
                                    const std::function<void()> &write)
{
    store::CampStore &store = caller.store;
    // Must be read before write() runs, or there is nothing to compare with. For other models it
    // stays empty and only the write happens.
    const auto before = model == "Prescription" ? store.findRaw("Prescription", {{"_id", id}}) : std::nullopt;
    write();
    if (!before)
        return "";
    const auto after = store.findRaw("Prescription", {{"_id", id}});
    if (!after || !changesSlip(*before, *after))
        return "";
    // Only the visit the patient is in: an earlier visit's slip was handed out with its medicines long ago.
    const auto patient = store.findRaw("Patient", {{"_id", after->value("patientId", "")}, {"status", 1}});
    if (!patient || patient->value("currentPrescription", Json()) != id || patient->value("isPrinted", Json()) != true)
        return "";
    markSuperseded(store, patient->value("printBatch", ""), id);
    // printBatch is deliberately not cleared: correctionHeading needs it to find the slip being
    // replaced.
    store.updateRaw("Patient", patient->value("_id", ""), {{"isPrinted", false}, {"correctedAfterPrinting", true}});
    return " | Corrected After Printing: Back In The Queue Of Window " +
        std::to_string(patient->value("rxWindow", 0) / 100);
}

std::string correctionHeading(store::CampStore &store, const store::Json &patient)
{
    if (patient.value("correctedAfterPrinting", Json()) != true)
        return "";
    // The plain heading remains when the batch is not found or does not list the prescription;
    // otherwise the replaced slip's date is added.
    std::string heading = "Corrected After Printing";
    if (const auto batch = store.findRaw("PrintBatch", {{"_id", patient.value("printBatch", "")}}))
        if (const std::size_t number = slipNumberOf(*batch, patient.value("currentPrescription", Json())))
            heading += ": Replaces The Slip Printed " +
                batch->value("slips", Json::array())[number - 1].value("date", std::string());
    return heading;
}

} // namespace curavel::camp
