#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <memory>
#include <string>

namespace re2 {
class RE2;
}

namespace curavel::query {

// Longest search pattern accepted; typed search texts are far shorter.
constexpr std::size_t maxPatternLength = 256;

// Compiles a search pattern with RE2 (linear-time matching, so no pattern can stall the server).
// Returns null when the pattern is too long or not a valid expression.
std::unique_ptr<re2::RE2> compilePattern(const std::string &pattern, bool caseInsensitive);

// The SQL function used by compiled filters: regex_match(value, pattern, caseInsensitive) is 1 when
// the pattern occurs anywhere in the text value, 0 otherwise (and for NULL). The pattern is compiled
// once per statement, not once per row.
inline constexpr const char *regexFunctionName = "regex_match";
void registerRegexFunction(sqlite3 *db);

} // namespace curavel::query
