#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace curavel::camp {

using Json = nlohmann::ordered_json;

// Access level kinds, stored in the level's `status`.
enum LevelKind { Deleted = 0, Custom = 1, Administrator = 2, Cabin = 3 };

// The 24 screen keys of `pageControls`, in menu order.
const std::vector<std::string> &pageKeys();
// The nine boolean action keys of `activityControls`; "notify1"/"notify2" hold side panel types.
const std::vector<std::string> &activityKeys();

// A complete `pageControls` map: every screen key, true exactly for the keys in `allowed`
// (all keys when `allowed` is empty and `all` is true).
Json pageControls(const std::vector<std::string> &allowed, bool all = false);
// A complete `activityControls` map: every action key, true exactly for `allowed` (or all), plus the
// two side panel types.
Json activityControls(const std::vector<std::string> &allowed, int notify1, int notify2, bool all = false);

// How the client reads the maps: a screen, or one of "add_data"/"edit_data"/"delete_data", is
// allowed when its key is absent or true; every other action only when present and true.
bool pageAllowed(const Json &accessLevel, const std::string &screenKey);
bool actionAllowed(const Json &accessLevel, const std::string &activityKey);

} // namespace curavel::camp
