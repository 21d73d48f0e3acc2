#pragma once

#include "schema/collections.h"
#include "store/camp_store.h"
#include "store/database.h"

#include <string>

namespace curavel::store {

// Adds `key` at the end of the object `record` without searching it first (the caller knows the key
// is new): records are built key by key in their declared order.
inline void appendKey(Json &record, std::string key, Json value)
{
    record.get_ref<Json::object_t &>().emplace_back(std::move(key), std::move(value));
}

// The stored form of the row the statement is on (columns as sql::storedColumns gives them): declared
// fields in order (null where empty; hidden bookkeeping left out while empty), then the extra keys.
Json readStored(const schema::Collection &collection, const Statement &row);

} // namespace curavel::store
