#pragma once

#include <optional>
#include <string>

namespace curavel::query {

// The search pattern language is RE2's (query/search_pattern.h), on every engine. PostgreSQL's
// regular expressions read some of it otherwise: `.` takes a newline, `\b` is a backspace, `\d`, `\s`
// and `\w` and the [[:classes:]] go beyond ASCII, `\x41B` is one character, `(?P<name>...)` and the
// flags inside a pattern do not exist, counts stop at 255. This writes a valid RE2 `pattern` in
// PostgreSQL's syntax with the same matches, or gives nullopt for what has no equal there (Unicode
// classes \pL, \p{Greek}; \C; a case flag inside the pattern; \D, \S, \W and negated classes
// inside a bracket; counts over 255; a repetition repeated, a*(?s)*; a NUL character): such
// patterns are refused on every engine, so that a search means the same wherever the camp is kept.
std::optional<std::string> postgresPattern(const std::string &pattern);

} // namespace curavel::query
