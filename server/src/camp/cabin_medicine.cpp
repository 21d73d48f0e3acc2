/*
 * Reads the cabin part of a prescription and turns it into the keys to store, or refuses it. Texts
 * are checked for presence before the two catalogue lookups.
 */
#include "camp/cabin_medicine.h"

#include "camp/request_fields.h"
#include "errors/refusal.h"

namespace curavel::camp {

namespace {

// `valueType` is part of the lookup, so a posology id sent as the medicine is refused although the
// entry exists.
void requireCatalogueEntry(store::CampStore &store, const std::string &id, const char *valueType,
                           const std::string &missing)
{
    if (!store.findRaw("MedicineInfo", {{"_id", id}, {"valueType", valueType}, {"status", 1}}))
        notAcceptable(missing);
}

} // namespace

CabinMedicine CabinMedicine::parse(const store::Json &body)
{
    return {optionalText(body, "cabinMedicine", 64), optionalText(body, "cabinPotency", 100),
            optionalText(body, "cabinPosology", 64)};
}

store::Json cabinSlot(store::CampStore &store, const CabinMedicine &slot)
{
    // The ids become null but the potency an empty text; all three keys are returned, so an update
    // with them also clears an earlier slot.
    if (slot.medicine.empty())
        return {{"cabinMedicine", nullptr}, {"cabinPotency", ""}, {"cabinPosology", nullptr}};
    if (slot.potency.empty())
        notAcceptable("Cabin Potency Required");
    if (slot.posology.empty())
        notAcceptable("Cabin Posology Required");
    requireCatalogueEntry(store, slot.medicine, "CABIN MEDICINE", "Cabin Medicine Not In The Catalogue");
    requireCatalogueEntry(store, slot.posology, "CABIN POSOLOGY", "Cabin Posology Not In The Catalogue");
    return {{"cabinMedicine", slot.medicine}, {"cabinPotency", slot.potency}, {"cabinPosology", slot.posology}};
}

} // namespace curavel::camp
