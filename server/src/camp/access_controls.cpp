/*
 * Builds complete permission maps and answers questions against a stored access level. Both
 * builders run a fixed key list through flags(), so their maps hold true or false for each listed
 * key. Both checks go through keyAllows(), which returns the caller's default when the map or the
 * key is missing: pages default to allowed, actions to refused apart from the three basic ones.
 */
#include "camp/access_controls.h"

#include <algorithm>

namespace curavel::camp {

const std::vector<std::string> &pageKeys()
{
    static const std::vector<std::string> keys = {
        "home",           "registerEnquiry", "outerReception",  "caseAllocation",  "videography",     "caseAllocated",
        "searchOldToken", "SearchAll",       "followUp",        "repeatMedicine",  "pharmacyWindow1", "pharmacyWindow2",
        "pharmacyWindow3", "folderCases",    "oldTokened",      "feedback",        "allPrescribed",   "liveWaiting",
        "resetNew",       "master",          "doctor",          "prescriber",      "medicineDistance", "loginControls"};
    return keys;
}

const std::vector<std::string> &activityKeys()
{
    static const std::vector<std::string> keys = {"add_data",
                                                  "edit_data",
                                                  "delete_data",
                                                  "search_token",
                                                  "search_open_profile",
                                                  "search_edit_profile",
                                                  "search_feedback",
                                                  "allow_repeat_prescription",
                                                  "allow_new_timeline_prescription"};
    return keys;
}

namespace {
// Walks `keys`, not `allowed`, so a name in `allowed` that `keys` lacks is dropped. With `allowed`
// = {"home"}, the page map gets "home" true and the other 23 keys false.
Json flags(const std::vector<std::string> &keys, const std::vector<std::string> &allowed, bool all)
{
    Json map = Json::object();
    for (const std::string &key : keys)
        map[key] = all || std::find(allowed.begin(), allowed.end(), key) != allowed.end();
    return map;
}

bool keyAllows(const Json &accessLevel, const char *mapName, const std::string &key, bool whenAbsent)
{
    // The order of these tests matters: operator[] on a const Json needs a key that exists, so
    // contains() has to come first.
    if (!accessLevel.is_object() || !accessLevel.contains(mapName) || !accessLevel[mapName].is_object())
        return whenAbsent;
    const Json &map = accessLevel[mapName];
    if (!map.contains(key))
        return whenAbsent;
    // Only a JSON boolean true grants; a stored 1 or "true" compares unequal and refuses, whatever
    // the default.
    return map[key] == true;
}
} // namespace

Json pageControls(const std::vector<std::string> &allowed, bool all)
{
    return flags(pageKeys(), allowed, all);
}

Json activityControls(const std::vector<std::string> &allowed, int notify1, int notify2, bool all)
{
    Json map = flags(activityKeys(), allowed, all);
    map["notify1"] = notify1;
    map["notify2"] = notify2;
    return map;
}

bool pageAllowed(const Json &accessLevel, const std::string &screenKey)
{
    return keyAllows(accessLevel, "pageControls", screenKey, true);
}

bool actionAllowed(const Json &accessLevel, const std::string &activityKey)
{
    const bool basic = activityKey == "add_data" || activityKey == "edit_data" || activityKey == "delete_data";
    return keyAllows(accessLevel, "activityControls", activityKey, basic);
}

} // namespace curavel::camp
