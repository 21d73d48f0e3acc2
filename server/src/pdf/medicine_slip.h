#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace curavel::pdf {

// One medicine of a slip: what the patient takes, in his language, and how.
struct SlipMedicine
{
    std::string kind;     // "Cabin", "Sachit", "Vial"
    std::string medicine; // the name in the patient's language, with its potency or quantity
    std::string posology; // how to take it, in the patient's language
    std::string detail;   // the catalogue's own words for the pharmacist
};

// Everything one printed medicine slip shows, as texts resolved when its batch was made.
struct MedicineSlip
{
    std::string correction; // the heading of a slip that replaces a printed one, "" otherwise
    std::string campName, line1, line2;
    std::string date, window;
    std::string regnNo, tokenNo, rxNo;
    std::string patientName, favour, age, district, prescriber;
    std::vector<SlipMedicine> medicines;
    std::string instructions;
};

void to_json(nlohmann::ordered_json &json, const SlipMedicine &medicine);
void from_json(const nlohmann::ordered_json &json, SlipMedicine &medicine);
void to_json(nlohmann::ordered_json &json, const MedicineSlip &slip);
void from_json(const nlohmann::ordered_json &json, MedicineSlip &slip);

} // namespace curavel::pdf
