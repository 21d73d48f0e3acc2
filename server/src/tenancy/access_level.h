#pragma once

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace curavel::tenancy {

using Json = nlohmann::ordered_json;

// Access level kinds, stored in the level's `status`.
enum LevelKind { Deleted = 0, Custom = 1, Administrator = 2, Cabin = 3 };

// The 24 screen keys of `pageControls`, in menu order, and the nine boolean action keys of
// `activityControls` ("notify1"/"notify2" hold side panel types). Both come from the schema of the
// AccessLevel record, where they are declared once.
const std::vector<std::string> &pageKeys();
const std::vector<std::string> &activityKeys();

// The three activity keys that allow when absent; every other activity key allows only when true.
bool allowsWhenAbsent(std::string_view activityKey);

// A complete `pageControls` map: every screen key, true exactly for the keys in `allowed`
// (all keys when `all` is true).
Json pageControls(const std::vector<std::string> &allowed, bool all = false);
// A complete `activityControls` map: every action key, true exactly for `allowed` (or all), plus the
// two side panel types.
Json activityControls(const std::vector<std::string> &allowed, int notify1, int notify2, bool all = false);

// What an account may do, read from its stored access level exactly as the client reads it: a
// screen, or one of "add_data"/"edit_data"/"delete_data", is allowed when its key is absent or true;
// every other action only when its key is present and true.
struct AccessLevel
{
    std::string id;
    LevelKind kind = Deleted;
    std::set<std::string, std::less<>> refusedPages;      // present and not true
    std::set<std::string, std::less<>> grantedActivities; // present and true
    std::set<std::string, std::less<>> refusedActivities; // present and not true
    int notify1 = 0;
    int notify2 = 0;

    static AccessLevel fromStored(const Json &level);

    bool pageAllowed(std::string_view screenKey) const;
    bool activityAllowed(std::string_view activityKey) const;
    // Whether one of the two side panel tabs shows list type `type`.
    bool showsSidePanelList(int type) const { return type != 0 && (notify1 == type || notify2 == type); }
};

} // namespace curavel::tenancy
