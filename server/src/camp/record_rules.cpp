/*
 * Guards changes to staff accounts, access levels and prescriber names. checkRecordRules runs
 * before a write and picks the check for the model, which looks up the stored records it needs and
 * either refuses or simply returns. keepingAnAdministrator wraps the write itself and compares the
 * camp before and after. Both read through the caller's store, so they belong in the write's
 * transaction.
 */
#include "camp/record_rules.h"

#include "errors/refusal.h"

namespace curavel::camp {

using Json = store::Json;

namespace {

void allowOnly(bool allowed)
{
    if (!allowed)
        limitedAccess();
}

bool isAdministratorLevel(store::CampStore &store, const Json &levelId)
{
    // An id that is not text counts as not Administrator, as does one that finds no record.
    if (!levelId.is_string())
        return false;
    const auto level = store.findRaw("AccessLevel", {{"_id", levelId}});
    return level && level->value("status", 0) == tenancy::Administrator;
}

void checkAccountRules(const tenancy::Caller &caller, const std::string &model, const std::string &targetId,
                       const Json &useData, bool isDelete)
{
    store::CampStore &store = caller.store;
    const bool isInsert = targetId.empty();
    const bool callerIsAdministrator = caller.level.kind == tenancy::Administrator;
    if (model == "AccessLevel") {
        // The stored level decides, whoever asks: even an Administrator cannot change or delete
        // one.
        if (!isInsert)
            allowOnly(!isAdministratorLevel(store, targetId));
        return;
    }
    // Covers giving a level on insert and on update alike; a change without accessLevel is judged
    // only by the account's present level, below.
    if (useData.is_object() && useData.contains("accessLevel"))
        allowOnly(callerIsAdministrator || !isAdministratorLevel(store, useData["accessLevel"]));
    if (isInsert)
        return;
    allowOnly(!(isDelete && targetId == caller.staffId));
    if (const auto target = store.findRaw("AdminStaff", {{"_id", targetId}}))
        allowOnly(callerIsAdministrator || !isAdministratorLevel(store, target->value("accessLevel", "")));
}

void checkPrescriberName(const tenancy::Caller &caller, const std::string &targetId, const Json &useData)
{
    if (targetId.empty() || !useData.is_object() || !useData.contains("prescriberName"))
        return;
    const auto stored = caller.store.findRaw("Prescriber", {{"_id", targetId}});
    // A form that sends the name back unchanged passes, whatever the camp's setting.
    if (!stored || stored->value("prescriberName", Json()) == useData["prescriberName"])
        return;
    const auto camp = caller.store.findRaw("BusinessInfo", {{"status", 1}});
    if (!camp || camp->value("prescriberNameEditable", false) != true)
        notAcceptable("Prescriber Names Cannot Be Changed In This Camp");
}

bool hasAdministrator(store::CampStore &store)
{
    for (const Json &level : store.findAllRaw("AccessLevel", {{"status", tenancy::Administrator}}))
        if (store.findRaw("AdminStaff", {{"accessLevel", level.value("_id", "")}, {"status", 1}}))
            return true;
    return false;
}

} // namespace

void checkRecordRules(const tenancy::Caller &caller, const std::string &model, const std::string &targetId,
                      const Json &useData, bool isDelete)
{
    if (model == "AdminStaff" || model == "AccessLevel")
        checkAccountRules(caller, model, targetId, useData, isDelete);
    else if (model == "Prescriber" && !isDelete)
        checkPrescriberName(caller, targetId, useData);
}

void keepingAnAdministrator(const tenancy::Caller &caller, const std::string &model, const std::function<void()> &write)
{
    const bool watched = model == "AdminStaff" || model == "AccessLevel";
    // A camp that had none beforehand is not held to the rule, so its changes still go through.
    const bool hadAdministrator = watched && hasAdministrator(caller.store);
    write();
    // The write has already run here, so the refusal must leave the surrounding transaction for it
    // to be undone.
    if (hadAdministrator && !hasAdministrator(caller.store))
        notAcceptable("A Camp Needs At Least One Administrator");
}

bool rulesReadRecords(const std::string &model)
{
    return model == "AdminStaff" || model == "AccessLevel" || model == "Prescriber";
}

} // namespace curavel::camp
