/*
 * Decides whether a caller may insert, change or delete a record. Each rule throws when it is
 * broken, so a plain return means the write may go on. Staff accounts and access levels go through
 * further checks; other models need only the one for the action.
 */
#include "auth/write_permissions.h"

#include "camp/access_controls.h"

namespace curavel::auth {

namespace {

void allowOnly(bool allowed)
{
    if (!allowed)
        throw store::Refusal(406, "NotAcceptableError: Limited Access!");
}

bool isAdministratorLevel(store::CampStore &store, const Json &levelId)
{
    if (!levelId.is_string())
        return false;
    const auto level = store.findRaw("AccessLevel", {{"_id", levelId}});
    return level && level->value("status", 0) == camp::Administrator;
}

} // namespace

void checkGenericWrite(const Caller &caller, const std::string &model, const Json &useData,
                       const std::string &targetId, bool isDelete)
{
    const bool isInsert = targetId.empty();
    // An empty `targetId` makes it an insert whatever `isDelete` says.
    allowOnly(camp::actionAllowed(caller.accessLevel, isInsert ? "add_data" : isDelete ? "delete_data" : "edit_data"));
    if (model != "AdminStaff" && model != "AccessLevel")
        return;
    allowOnly(camp::pageAllowed(caller.accessLevel, "loginControls"));
    store::CampStore &store = *caller.store;
    const bool callerIsAdministrator = caller.levelKind() == camp::Administrator;
    if (model == "AccessLevel") {
        if (!isInsert)
            allowOnly(!isAdministratorLevel(store, targetId));
        return;
    }
    if (useData.is_object() && useData.contains("accessLevel"))
        allowOnly(callerIsAdministrator || !isAdministratorLevel(store, useData["accessLevel"]));
    if (isInsert)
        return;
    allowOnly(!(isDelete && targetId == caller.staffId()));
    // The level the account has now is checked as well as the one being given: otherwise a change
    // that leaves out "accessLevel" would let others edit an Administrator's account.
    if (const auto target = store.findRaw("AdminStaff", {{"_id", targetId}}))
        allowOnly(callerIsAdministrator || !isAdministratorLevel(store, target->value("accessLevel", "")));
}

} // namespace curavel::auth
