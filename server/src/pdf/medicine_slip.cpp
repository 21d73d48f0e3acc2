/*
 * Converts medicine slips to JSON and back. One table per record pairs each JSON key with a member
 * pointer, and the same table drives both directions, so a text entered there is written and read
 * alike. The list of medicines is no text and is handled beside the tables. The JSON library finds
 * the four conversion functions by their names and argument types.
 */
#include "pdf/medicine_slip.h"

#include <utility>

namespace curavel::pdf {

using Json = nlohmann::ordered_json;

namespace {

// A JSON key with the member it stands for; the record type is part of it, so a table cannot be
// used with the wrong record.
template <typename Record>
using TextKey = std::pair<const char *, std::string Record::*>;

// The keys are the stored format: renaming one makes slips stored earlier read that text as "".
const TextKey<SlipMedicine> kMedicineTexts[] = {{"kind", &SlipMedicine::kind},
                                                {"medicine", &SlipMedicine::medicine},
                                                {"posology", &SlipMedicine::posology},
                                                {"detail", &SlipMedicine::detail}};

const TextKey<MedicineSlip> kSlipTexts[] = {{"correction", &MedicineSlip::correction},
                                            {"campName", &MedicineSlip::campName},
                                            {"line1", &MedicineSlip::line1},
                                            {"line2", &MedicineSlip::line2},
                                            {"date", &MedicineSlip::date},
                                            {"window", &MedicineSlip::window},
                                            {"regnNo", &MedicineSlip::regnNo},
                                            {"tokenNo", &MedicineSlip::tokenNo},
                                            {"rxNo", &MedicineSlip::rxNo},
                                            {"patientName", &MedicineSlip::patientName},
                                            {"favour", &MedicineSlip::favour},
                                            {"age", &MedicineSlip::age},
                                            {"district", &MedicineSlip::district},
                                            {"prescriber", &MedicineSlip::prescriber},
                                            {"instructions", &MedicineSlip::instructions}};

// The JSON type keeps insertion order, so the keys are written in the order of the table.
template <typename Record, std::size_t N>
Json textsOf(const Record &record, const TextKey<Record> (&keys)[N])
{
    Json json = Json::object();
    for (const auto &[key, member] : keys)
        json[key] = record.*member;
    return json;
}

// Stored slips are read back leniently: a key missing from an older batch reads as "".
template <typename Record, std::size_t N>
void readTexts(const Json &json, Record &record, const TextKey<Record> (&keys)[N])
{
    for (const auto &[key, member] : keys) {
        // The null default covers a missing key, and a value of another type also ends as "":
        // {"age": 42} gives an empty age, not "42". The value() call throws when `json` itself is
        // not an object.
        const Json value = json.value(key, Json());
        record.*member = value.is_string() ? value.get<std::string>() : "";
    }
}

} // namespace

void to_json(Json &json, const SlipMedicine &medicine) { json = textsOf(medicine, kMedicineTexts); }

void from_json(const Json &json, SlipMedicine &medicine) { readTexts(json, medicine, kMedicineTexts); }

void to_json(Json &json, const MedicineSlip &slip)
{
    json = textsOf(slip, kSlipTexts);
    // Must follow the line above, which replaces the whole of `json`. No medicines are written as
    // an empty list.
    json["medicines"] = slip.medicines;
}

void from_json(const Json &json, MedicineSlip &slip)
{
    readTexts(json, slip, kSlipTexts);
    // Cleared first, so that reading into a used slip does not add to its old medicines.
    slip.medicines.clear();
    if (const Json medicines = json.value("medicines", Json()); medicines.is_array())
        for (const Json &medicine : medicines)
            slip.medicines.push_back(medicine.get<SlipMedicine>());
}

} // namespace curavel::pdf
