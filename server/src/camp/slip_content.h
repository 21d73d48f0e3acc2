#pragma once

#include "pdf/medicine_slip.h"
#include "store/camp_store.h"

#include <string>

namespace curavel::camp {

// The slip of one queued patient as his batch prints it, `today` being the batch's day (yyyy-MM-dd):
// the camp's heading, the visit's numbers, the patient, his prescriber and the prescription's
// medicines in the patient's language (the camp's language when he has none, the catalogue's own
// name when the entry has no text in that language).
pdf::MedicineSlip slipFor(store::CampStore &store, const store::Json &camp, const store::Json &patient,
                          const store::Json &prescription, const std::string &window, const std::string &today);

// Whether two stored forms of one prescription print different slips: a medicine, its potency,
// quantity or posology, or the note differs.
bool changesSlip(const store::Json &before, const store::Json &after);

} // namespace curavel::camp
