/*
 * Builds the printable medicine slip of one patient from the stored camp, patient and prescription
 * records. slipFor picks a language, copies the heading and patient fields, then adds a line for
 * each of the cabin, sachit and vial medicines that is present. Catalogue turns stored ids into
 * text, either in the chosen language or as the catalogue name with its abbreviation. changesSlip
 * compares the medicine and note fields slipFor reads, so the two have to be kept in step.
 */
#include "camp/slip_content.h"

namespace curavel::camp {

namespace {

using store::Json;

// Gives "" for a missing, null or non-text member, so a record with gaps still prints; `record`
// itself must be an object, as value() throws on anything else.
std::string text(const Json &record, const char *key)
{
    const Json value = record.value(key, Json());
    return value.is_string() ? value.get<std::string>() : "";
}

// Null marks a language the catalogue has no text for: slipFor then turns to the camp's language,
// and inLanguage to valueName.
const char *languageKey(const std::string &language)
{
    if (language == "HINDI")
        return "cabinDataHindi";
    if (language == "PUNJABI")
        return "cabinDataPunjabi";
    if (language == "ENGLISH")
        return "cabinDataEnglish";
    return nullptr;
}

class Catalogue
{
public:
    Catalogue(store::CampStore &store, std::string language) : store_(store), language_(std::move(language)) {}

    // The catalogue entry `id` names, or null when the slot is empty.
    Json entry(const Json &id) const
    {
        if (!id.is_string() || id.get<std::string>().empty())
            return nullptr;
        // An id without a record gives null as well, so it prints like an empty slot.
        return store_.findRaw("MedicineInfo", {{"_id", id}}).value_or(Json());
    }

    std::string inLanguage(const Json &entry) const
    {
        // Null has to be caught first, because text() cannot read members of it.
        if (entry.is_null())
            return "-";
        if (const char *key = languageKey(language_); key && !text(entry, key).empty())
            return text(entry, key);
        return text(entry, "valueName");
    }

    static std::string named(const Json &entry)
    {
        if (entry.is_null())
            return "-";
        const std::string abbreviation = text(entry, "cabinDataAbbreviation");
        return text(entry, "valueName") + (abbreviation.empty() ? "" : " (" + abbreviation + ")");
    }

private:
    store::CampStore &store_;
    std::string language_;
};

// The non-empty parts of `parts`, separated by " | ".
std::string joined(std::initializer_list<std::string> parts)
{
    std::string line;
    for (const std::string &part : parts)
        if (!part.empty())
            line += (line.empty() ? "" : " | ") + part;
    return line;
}

// Whole years from a birth timestamp to `today` (both yyyy-MM-dd first); "" when unknown.
std::string age(const std::string &born, const std::string &today)
{
    // 1970-01-01, the zero of Unix time, counts as unknown.
    if (born.size() < 10 || today.size() < 10 || born.starts_with("1970-01-01"))
        return "";
    int years = std::stoi(today.substr(0, 4)) - std::stoi(born.substr(0, 4));
    // Month and day compare as text: born 1990-08-15, on 2024-03-10, gives 34 and then 33, since
    // "03-10" sorts before "08-15".
    if (today.substr(5, 5) < born.substr(5, 5))
        --years;
    return years < 0 ? "" : std::to_string(years) + " Yrs";
}

std::string prescriberName(store::CampStore &store, const Json &prescription, const Json &patient)
{
    // The prescription's prescriber comes before the patient's; an id that finds no record is
    // passed over like an empty one.
    for (const Json *record : {&prescription, &patient}) {
        const std::string id = text(*record, "prescribedBy");
        if (id.empty())
            continue;
        if (const auto found = store.findRaw("Prescriber", {{"_id", id}}))
            return text(*found, "prescriberName");
    }
    return "";
}

} // namespace

pdf::MedicineSlip slipFor(store::CampStore &store, const Json &camp, const Json &patient, const Json &prescription,
                          const std::string &window, const std::string &today)
{
    std::string language = text(patient, "preferredLanguage");
    if (!languageKey(language))
        language = text(camp, "preferredLanguage");
    const Catalogue catalogue(store, language);

    pdf::MedicineSlip slip;
    slip.campName = text(camp, "businessName");
    slip.line1 = text(camp, "line1");
    slip.line2 = text(camp, "line2");
    // Turns 2024-03-10 into 10-03-2024, which needs `today` in full.
    slip.date = today.substr(8, 2) + "-" + today.substr(5, 2) + "-" + today.substr(0, 4);
    // Integer division drops the last two digits: "300" and "312" both print as Window 3. Text
    // that does not start with a number makes stoi throw.
    slip.window = "Window " + std::to_string(std::stoi(window) / 100);
    slip.regnNo = text(patient, "allocatedNoDisplay");
    slip.tokenNo = text(patient, "tokenNoDisplay");
    slip.rxNo = text(patient, "rxNoDisplay");
    slip.patientName = text(patient, "patientName");
    const std::string favourOf = text(patient, "favourOf");
    slip.favour = (favourOf.empty() ? "" : favourOf + " ") + text(patient, "favourName");
    slip.age = age(text(patient, "patientDob"), today);
    slip.district = text(patient, "district");
    slip.prescriber = prescriberName(store, prescription, patient);

    // Unlike the other two, a cabin medicine is a catalogue id, and one that finds no entry leaves
    // the line out.
    if (const Json medicine = catalogue.entry(prescription.value("cabinMedicine", Json())); !medicine.is_null()) {
        const Json posology = catalogue.entry(prescription.value("cabinPosology", Json()));
        const std::string potency = text(prescription, "cabinPotency");
        // An unset posology reads "-", which joined() keeps: medicine Alpha (AL) in potency 30
        // gives "Alpha (AL) | 30 | -".
        slip.medicines.push_back({"Cabin", catalogue.inLanguage(medicine) + (potency.empty() ? "" : " " + potency),
                                  catalogue.inLanguage(posology),
                                  joined({Catalogue::named(medicine), potency, Catalogue::named(posology)})});
    }
    if (const std::string sachit = text(prescription, "sachitMedicine"); !sachit.empty()) {
        const Json posology = catalogue.entry(prescription.value("sachitPosology", Json()));
        const std::string count = text(prescription, "noOfSachit");
        slip.medicines.push_back({"Sachit", joined({sachit, count}), catalogue.inLanguage(posology),
                                  joined({sachit, count, Catalogue::named(posology)})});
    }
    if (const std::string vial = text(prescription, "vialMedicine"); !vial.empty()) {
        const Json repeat = catalogue.entry(prescription.value("vialRepeat", Json()));
        // Must be stored as a number, since value() throws on text; zero or less prints no days.
        const long long days = prescription.value("vialDays", 0LL);
        const std::string forDays = days > 0 ? std::to_string(days) + " Days" : "";
        slip.medicines.push_back({"Vial", vial, joined({catalogue.inLanguage(repeat), forDays}),
                                  joined({vial, Catalogue::named(repeat), forDays})});
    }
    slip.instructions = text(prescription, "specialInstructions");
    return slip;
}

bool changesSlip(const Json &before, const Json &after)
{
    // A missing field equals a stored null. A medicine field newly printed by slipFor has to be
    // added here, or a change to it goes unnoticed.
    for (const char *key : {"cabinMedicine", "cabinPotency", "cabinPosology", "sachitMedicine", "noOfSachit",
                            "sachitPosology", "vialMedicine", "vialRepeat", "vialDays", "specialInstructions"})
        if (before.value(key, Json()) != after.value(key, Json()))
            return true;
    return false;
}

} // namespace curavel::camp
