#include "camp/cabin_accounts.h"

#include "tenancy/access_level.h"

namespace curavel::camp {

using Json = store::Json;

Json cabinAccountsOnly(store::CampStore &store, const Json &document)
{
    Json cabinLevels = Json::array();
    for (const Json &level : store.findAllRaw("AccessLevel", {{"status", tenancy::Cabin}}))
        cabinLevels.push_back({{"accessLevel", level.value("_id", "")}});
    // Every record has an _id: without cabin levels the narrowed query matches nothing.
    const Json onCabinLevel = cabinLevels.empty() ? Json{{"_id", {{"$exists", false}}}} : Json{{"$or", cabinLevels}};
    Json narrowed = document;
    narrowed["useWhere"] = {{"$and", Json::array({document.value("useWhere", Json::object()), onCabinLevel})}};
    return narrowed;
}

} // namespace curavel::camp
