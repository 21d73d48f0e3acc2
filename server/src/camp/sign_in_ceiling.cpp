/*
 * Adds the accounts under a sign-in delay to an administrator's camp configuration reply.
 */
#include "camp/sign_in_ceiling.h"

namespace curavel::camp {

bool tellsSignInCeiling(const tenancy::Caller &caller, const RecordQuery &query)
{
    return query.model == "BusinessInfo" && caller.level.kind == tenancy::Administrator;
}

void addSignInCeiling(Outcome &outcome, store::CampStore &store, const std::vector<std::string> &staffIds)
{
    // A reply without a record has nothing to attach the list to.
    if (!outcome.data.is_object())
        return;
    // Stays an empty array when no id belongs to an active account.
    Json accounts = Json::array();
    for (const std::string &staffId : staffIds) {
        const auto staff = store.findRaw("AdminStaff", {{"_id", staffId}, {"status", 1}});
        if (staff)
            accounts.push_back(
                {{"staffName", staff->value("staffName", "")}, {"staffContact", staff->value("staffContact", "")}});
    }
    outcome.data["signInCeiling"] = std::move(accounts);
}

} // namespace curavel::camp
