/*
 * Builds complete control maps for access levels and reads a stored level back into the rights of
 * an account. The key lists are taken from the schema once and feed pageControls and
 * activityControls, which write the maps. AccessLevel::fromStored goes the other way and sorts the
 * keys it finds into sets, which pageAllowed and activityAllowed then look up.
 */
#include "tenancy/access_level.h"

#include "schema/collections.h"

#include <algorithm>

namespace curavel::tenancy {

namespace {

// The boolean keys the schema accepts in the access level's map `mapName`.
std::vector<std::string> declaredFlags(std::string_view mapName)
{
    std::vector<std::string> keys;
    // The name must be one that AccessLevel declares, because the field pointer is used without a
    // test.
    for (const auto &entry : schema::collectionNamed("AccessLevel").field(mapName)->mapEntries)
        if (entry.kind == schema::Kind::Boolean)
            keys.emplace_back(entry.key);
    return keys;
}

Json flags(const std::vector<std::string> &keys, const std::vector<std::string> &allowed, bool all)
{
    Json map = Json::object();
    for (const std::string &key : keys)
        map[key] = all || std::find(allowed.begin(), allowed.end(), key) != allowed.end();
    return map;
}

int sidePanelType(const Json &controls, const char *key)
{
    const Json value = controls.value(key, Json());
    // An absent or non-integer value reads as 0, the type for which showsSidePanelList is false.
    return value.is_number_integer() ? value.get<int>() : 0;
}

} // namespace

const std::vector<std::string> &pageKeys()
{
    static const std::vector<std::string> keys = declaredFlags("pageControls");
    return keys;
}

const std::vector<std::string> &activityKeys()
{
    static const std::vector<std::string> keys = declaredFlags("activityControls");
    return keys;
}

bool allowsWhenAbsent(std::string_view activityKey)
{
    return activityKey == "add_data" || activityKey == "edit_data" || activityKey == "delete_data";
}

Json pageControls(const std::vector<std::string> &allowed, bool all) { return flags(pageKeys(), allowed, all); }

Json activityControls(const std::vector<std::string> &allowed, int notify1, int notify2, bool all)
{
    Json map = flags(activityKeys(), allowed, all);
    map["notify1"] = notify1;
    map["notify2"] = notify2;
    return map;
}

AccessLevel AccessLevel::fromStored(const Json &level)
{
    AccessLevel access;
    access.id = level.value("_id", "");
    const Json kind = level.value("status", Json());
    access.kind = kind.is_number_integer() ? static_cast<LevelKind>(kind.get<int>()) : Deleted;
    const Json pages = level.value("pageControls", Json::object());
    if (pages.is_object())
        for (const auto &[key, value] : pages.items())
            if (value != true)
                access.refusedPages.insert(key);
    const Json activities = level.value("activityControls", Json::object());
    if (activities.is_object()) {
        // Only the JSON value true grants, so 1 and "true" count as refused. Integer entries such
        // as notify1 land among the refused keys too, and are read again below as panel types.
        for (const auto &[key, value] : activities.items())
            (value == true ? access.grantedActivities : access.refusedActivities).insert(key);
        access.notify1 = sidePanelType(activities, "notify1");
        access.notify2 = sidePanelType(activities, "notify2");
    }
    return access;
}

bool AccessLevel::pageAllowed(std::string_view screenKey) const { return !refusedPages.contains(screenKey); }

bool AccessLevel::activityAllowed(std::string_view activityKey) const
{
    // A missing key is in neither set, so the choice of set decides its outcome: "add_data" left
    // out is allowed, another activity left out is refused.
    if (allowsWhenAbsent(activityKey))
        return !refusedActivities.contains(activityKey);
    return grantedActivities.contains(activityKey);
}

} // namespace curavel::tenancy
