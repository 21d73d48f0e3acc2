#include "camp/cabin_entry.h"

#include "camp/operation_lookups.h"
#include "camp/request_fields.h"
#include "store/timestamps.h"

namespace curavel::camp {

CabinEntry CabinEntry::parse(const Json &body) { return {optionalText(body, "patientId", 64)}; }

Outcome cabinEntered(const tenancy::Caller &caller, const CabinEntry &entry)
{
    caller.store.transaction([&] {
        const Json patient = activePatient(caller.store, entry.patientId);
        if (patient.value("isInCabin", false))
            return;
        caller.store.updateRaw("Patient", entry.patientId,
                               {{"isInCabin", true},
                                {"cabinInAt", store::isoTimestamp(std::chrono::system_clock::now())},
                                {"cabinEnteredBy", caller.staffId}});
    });
    return {nullptr, "Cabin Entry Recorded"};
}

} // namespace curavel::camp
