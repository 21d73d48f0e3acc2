#pragma once

#include "pdf/medicine_slip.h"

#include <string>
#include <vector>

namespace curavel::pdf {

// What the document says about itself. `createdAt` (ISO-8601 UTC, as records hold it) becomes the
// document's creation and modification dates, so one batch always gives the same bytes.
struct DocumentInfo
{
    std::string title;
    std::string createdAt;
    // How the footers number the slips: from `firstNumber`, "Of" `ofTotal` (0: the slips given), so
    // a single slip reprinted from its batch keeps its place.
    std::size_t firstNumber = 1;
    std::size_t ofTotal = 0;
};

// The slips as a PDF document, one A5 page per slip in the given order (a slip whose note does not
// fit runs on over further pages, numbered in its footer). Texts are shaped for their
// script (Devanagari, Gurmukhi, Latin) with the Noto fonts; the medicine and its posology are the
// largest texts. Throws std::runtime_error when the document cannot be made.
std::string renderMedicineSlips(const std::vector<MedicineSlip> &slips, const DocumentInfo &info);

} // namespace curavel::pdf
