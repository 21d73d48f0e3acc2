#pragma once

#include "store/camp_store.h"

#include <string>

namespace curavel::camp {

// The cabin slot of a prescription as the cabin's form sends it: catalogue ids of the medicine and
// its posology, and the potency as typed.
struct CabinMedicine
{
    std::string medicine;
    std::string potency;
    std::string posology;

    static CabinMedicine parse(const store::Json &body);
};

// The stored keys of the slot (cabinMedicine, cabinPotency, cabinPosology) under the cabin medicine
// rule: without a medicine the slot is empty and a potency or posology typed alone is dropped; a
// medicine needs a potency (406 "Cabin Potency Required") and a posology ("Cabin Posology Required"),
// and both ids must be active catalogue entries of their kind.
store::Json cabinSlot(store::CampStore &store, const CabinMedicine &slot);

} // namespace curavel::camp
