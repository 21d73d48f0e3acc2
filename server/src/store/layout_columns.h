#pragma once

#include "schema/collections.h"

#include <string>
#include <string_view>
#include <vector>

namespace curavel::store {

class Connection;

// Adds `column` to `table` unless `columns` (the table's columns as read) holds it; rows written before
// it existed read `fallback`, an SQL literal.
void addColumnIfMissing(Connection &connection, const std::vector<std::string> &columns, std::string_view table,
                        std::string_view column, schema::Kind kind, std::string_view fallback = "NULL");

} // namespace curavel::store
