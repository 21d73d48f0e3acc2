#pragma once

#include "sql/dialect.h"

#include <string>
#include <string_view>

namespace curavel::sql {

// The name of the search function each SQLite connection registers (store/sqlite_regex.h).
inline constexpr const char *regexFunctionName = "regex_match";

// The full-text table (trigram tokens) holding the searchable fields of `collection`, keyed by seq.
inline std::string searchTableName(std::string_view collection) { return std::string(collection) + "_search"; }

// SQLite: "?" placeholders, the registered search function, JSON text with json_extract/json_set.
const Dialect &sqliteDialect();

} // namespace curavel::sql
