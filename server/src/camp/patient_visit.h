#pragma once

#include <nlohmann/json.hpp>

namespace curavel::camp {

// The per-visit fields of a patient back at "nothing happened yet" for a fresh visit: out of the
// cabin, no prescription number or window, not in a print batch, not waiting for videography. The
// registration (series, number, doctor, prescriber) is not a visit field and stays.
nlohmann::ordered_json freshVisit();

// freshVisit() plus no token: back at the reception before tokening.
nlohmann::ordered_json untokenedVisit();

} // namespace curavel::camp
