/*
 * Turns a reset request into one of three scopes and applies it to the camp's active patients in
 * bulk. DataReset::parse refuses the pairs it does not carry out, so resetData can switch on the
 * scope without a further check. The updates of a scope share one transaction, and their counts
 * make up the message.
 */
#include "camp/reset_operations.h"

#include "camp/patient_visit.h"
#include "camp/request_fields.h"
#include "errors/refusal.h"

namespace curavel::camp {

namespace {

// Active patients of `type`, with `more` conditions.
Json activePatients(const char *type, std::initializer_list<Json> more = {})
{
    // The extra conditions are joined by $and, so a caller can narrow the selection but not widen
    // it.
    Json all = Json::array({{{"patientType", type}}, {{"status", 1}}});
    for (const Json &condition : more)
        all.push_back(condition);
    return {{"$and", all}};
}

std::string patients(std::int64_t count) { return std::to_string(count) + (count == 1 ? " Patient" : " Patients"); }

} // namespace

DataReset DataReset::parse(const Json &body)
{
    const std::string resetFor = requiredText(body, "resetFor", 10);
    const std::string resetType = requiredText(body, "resetType", 10);
    if (resetFor == "new" && resetType == "token")
        return {Scope::NewTokens};
    if (resetFor == "new" && resetType == "record")
        return {Scope::NewRecords};
    if (resetFor == "old" && resetType == "token")
        return {Scope::OldTokens};
    if (resetFor == "old" && resetType == "record")
        notAcceptable("The Old-Patient Register Is Never Reset, Only Its Tokens");
    notAcceptable("resetFor Must Be \"new\" Or \"old\" And resetType \"token\" Or \"record\"");
}

Outcome resetData(const tenancy::Caller &caller, const DataReset &reset)
{
    store::CampStore &store = caller.store;
    std::string message;
    store.transaction([&] {
        switch (reset.scope) {
        case DataReset::Scope::NewTokens: {
            store.updateManyRaw("Patient", activePatients("NEW", {{{"patientLevel", "TOKEN"}}}),
                                {{"patientLevel", "PREREG"}});
            // Selects by number and not by level, so patients past the TOKEN level lose their
            // number too but keep their level.
            const auto changed = store.updateManyRaw("Patient", activePatients("NEW", {{{"tokenNo", {{"$ne", 0}}}}}),
                                                     {{"tokenNo", 0}, {"tokenNoDisplay", ""}, {"tokenCabin", ""}});
            message = "Tokens Of " + patients(changed) + " Reset";
            break;
        }
        case DataReset::Scope::NewRecords: {
            Json registered = untokenedVisit();
            registered["patientType"] = "OLD";
            // Must come before the removal: once these patients are OLD, the next update no longer
            // finds them. Of 30 new patients with 20 registered, 20 move and 10 are removed.
            const auto kept =
                store.updateManyRaw("Patient", activePatients("NEW", {{{"allocatedNo", {{"$ne", 0}}}}}), registered);
            const auto removed = store.updateManyRaw("Patient", activePatients("NEW"), {{"status", 0}});
            message = patients(kept) + " Moved To Old Patients, " + patients(removed) + " Removed";
            break;
        }
        case DataReset::Scope::OldTokens: {
            // Either sign of a visit is enough, a token or a level other than PREREG; patients
            // with neither are left alone and not counted.
            const Json inVisit = {{"$or", {{{"tokenNo", {{"$ne", 0}}}}, {{"patientLevel", {{"$ne", "PREREG"}}}}}}};
            const auto changed = store.updateManyRaw("Patient", activePatients("OLD", {inVisit}), untokenedVisit());
            message = "Tokens Of " + patients(changed) + " Reset";
            break;
        }
        }
    });
    return {nullptr, message};
}

} // namespace curavel::camp
