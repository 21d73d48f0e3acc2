#pragma once

#include "tenancy/caller.h"

#include <string_view>
#include <vector>

namespace curavel::camp {

enum class Action { Read, Insert, Update, Delete, Run };

// One way to be allowed: every page in `pages` and every activity in `activities` allowed, and,
// when they are given, a level of one of `kinds`, a side panel tab showing one of `sidePanelLists`,
// a read of the caller's own record only, a read of the cabin accounts only, a write of `onlyKeys`
// only. An empty grant allows any logged-in account of the camp.
struct Grant
{
    std::vector<std::string_view> pages = {};
    std::vector<std::string_view> activities = {};
    std::vector<tenancy::LevelKind> kinds = {};
    std::vector<int> sidePanelLists = {};
    bool ownRecordOnly = false;
    bool cabinAccountsOnly = false;
    std::vector<std::string_view> onlyKeys = {};
};

// Who may do `action` on `subject` (a collection, or a camp operation by its endpoint name) in the
// form `variant` ("" unless the subject has forms: "NEW"/"OLD" patients, "100"/"200"/"300" windows,
// "repeat" prescriptions). No grant: nobody through the client.
struct AccessRule
{
    std::string_view subject;
    Action action;
    std::string_view variant;
    std::vector<Grant> grants;
};

// The one table of the server's page and activity rules. Every key it names is checked against the
// declared page and activity keys when it is first used.
const std::vector<AccessRule> &accessTable();

// What a request is, as far as the grants look at it.
struct AccessRequest
{
    std::string_view subject;
    Action action;
    std::string_view variant = {};
    bool ownRecord = false;               // a read of exactly the caller's own staff record
    bool cabinAccountsOnly = false;       // a staff read that the server narrows to the cabin accounts
    const store::Json *useData = nullptr; // the keys a write sets
};

bool isAllowed(const tenancy::AccessLevel &level, const AccessRequest &request);
// Refuses with 406 "NotAcceptableError: Limited Access!" what the caller's level does not allow
// (also a subject or form the table does not know).
void requireAccess(const tenancy::Caller &caller, const AccessRequest &request);

} // namespace curavel::camp
