#pragma once

#include "store/collections.h"

#include <string>

namespace curavel::store {

class Connection;

// Brings a camp database up to the current layout: numbered migrations (PRAGMA user_version), then
// the additive part taken from the collection table (columns and indexes that are missing).
void migrate(Connection &connection);

// True for names made of letters, digits and "_" that do not start with a digit (at most 64).
bool isPlainName(std::string_view name);

// Double-quoted SQL identifier of a table or column name from the collection table (never input).
std::string sqlName(std::string_view name);

// The name of the JSON column holding keys the server stores beyond the declared fields.
inline constexpr const char *extraColumn = "_extra";

} // namespace curavel::store
