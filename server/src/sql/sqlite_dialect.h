#pragma once

#include "sql/dialect.h"

namespace curavel::sql {

// The name of the search function each SQLite connection registers (store/sqlite_regex.h).
inline constexpr const char *regexFunctionName = "regex_match";

// SQLite: "?" placeholders, the registered search function, JSON text with json_extract/json_set.
const Dialect &sqliteDialect();

} // namespace curavel::sql
