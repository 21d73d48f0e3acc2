#pragma once

#include "camp/cabin_medicine.h"
#include "camp/outcome.h"
#include "tenancy/caller.h"

#include <optional>
#include <string>
#include <string_view>

namespace curavel::camp {

// custom/savePatientPrescription: what a cabin prescribes at the end of a visit (or the repeat
// medicine desk for a returning patient).
struct PrescriptionRequest
{
    std::string patientId;
    std::string campSeries;
    std::string prescribedBy; // a new patient's prescriber, chosen among the cabin's
    std::string visitDetails;
    std::string specialInstructions;
    std::string complaints;
    CabinMedicine cabin;
    bool isVideoGraphyRequired = false;
    std::string videoGraphyRemarks;
    std::optional<int> docFeedback; // an old patient's rating of his prescriber, 1 to 10
    bool isRepeat = false;
    // A repeat's token: the prescriber's cabin and the first token the desk expects; both empty when
    // the desk found no prescriber.
    std::string repeatTokenCabin;
    std::string repeatPossibleToken;
    std::string repeatDistanceCategory;

    static PrescriptionRequest parse(const Json &body);
    // The keys every prescription body carries: the patient, the series, the visit as written and the
    // cabin slot.
    static PrescriptionRequest parseWritten(const Json &body);
    // A repeat has access rules of its own.
    std::string_view accessVariant() const { return isRepeat ? "repeat" : ""; }
};

// custom/saveDirectPrescription: a prescription added from the patient's timeline, outside the token
// flow: no prescriber choice, videography, repeat or feedback.
struct DirectPrescription
{
    PrescriptionRequest prescription;

    static DirectPrescription parse(const Json &body);
};

// Stores the prescription and puts the patient in the pharmacy queue, all in one transaction: the
// patient is "PRESCRIBED" with his Rx number and window, waiting unprinted (or for videography when
// asked), pointing at this prescription. A new patient's prescriber must sit in the caller's cabin;
// an old one keeps his own and is prescribed by the cabin that holds his token; a repeat keeps the
// patient's prescriber and, when he has no token yet, gives him one at that prescriber's cabin.
Outcome savePatientPrescription(const tenancy::Caller &caller, const PrescriptionRequest &request);

// Stores the prescription (series "DIRECT") under the patient's recorded prescriber, whatever
// prescriber the body names, and keeps its complaints on the patient; his stage, token and queues
// stay as they are. A patient without a recorded prescriber is refused.
Outcome saveDirectPrescription(const tenancy::Caller &caller, const DirectPrescription &request);

} // namespace curavel::camp
