#pragma once

#include <sqlite3.h>

namespace curavel::store {

// Adds the search function of the SQLite dialect to a connection: regex_match(value, pattern,
// caseInsensitive) is 1 when the pattern occurs anywhere in the text value, 0 otherwise (and for
// NULL). The pattern is compiled once per statement, not once per row.
void registerRegexFunction(sqlite3 *db);

} // namespace curavel::store
