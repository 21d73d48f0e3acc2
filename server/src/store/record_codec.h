#pragma once

#include "store/camp_store.h"
#include "store/collections.h"
#include "store/sqlite_db.h"

#include <string>

namespace curavel::store {

// Adds `key` at the end of the object `record` without searching it first (the caller knows the key
// is new): records are built key by key in their declared order.
inline void appendKey(Json &record, std::string key, Json value)
{
    record.get_ref<Json::object_t &>().emplace_back(std::move(key), std::move(value));
}

// The column list that readStored expects: every declared field in order, then the extra keys.
std::string storedColumns(const Collection &collection);

// The stored form of the row the statement is on (columns as storedColumns gives them): declared
// fields in order (null where empty; hidden bookkeeping left out while empty), then the extra keys.
Json readStored(const Collection &collection, const Statement &row);

// A checked value of `field` as it is bound to a statement.
SqlValue toSql(const Field &field, const Json &value);

// A filter or raw value whose field is not declared: bound by its JSON kind.
SqlValue toSql(const Json &value);

} // namespace curavel::store
