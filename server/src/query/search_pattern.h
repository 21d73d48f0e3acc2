#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace re2 {
class RE2;
}

namespace curavel::query {

// Longest search pattern accepted; typed search texts are far shorter.
constexpr std::size_t maxPatternLength = 256;

// Compiles a search pattern with RE2 (linear-time matching, so no pattern can stall the server).
// Returns null when the pattern is too long, not a valid expression or holds a control character
// (NUL and the rest below space, and DEL): no typed search text has one, and the search index's
// query syntax cannot carry a NUL.
std::unique_ptr<re2::RE2> compilePattern(const std::string &pattern, bool caseInsensitive);

// The pattern a typed search text is run as: the text itself when it is a valid expression, else
// the text as written, its metacharacters escaped, so that "Kaur (" finds "Kaur (" rather than being
// refused. None for what no search may run: a well-formed expression too large to compile, or a text
// compilePattern refuses however it is written (a control character, too long once escaped).
std::optional<std::string> searchPattern(const std::string &text, bool caseInsensitive);

// Shortest text the trigram search index can look up, in characters.
constexpr std::size_t shortestIndexedText = 3;

// The text a valid `pattern` stands for when it is a plain text (escaped punctuation allowed) of at
// least shortestIndexedText characters, so that every match contains it. A case-insensitive text
// qualifies only when its characters fold the same in the index as in the pattern matcher: ASCII
// and the caseless Indian scripts. Anything else is left to the full scan.
std::optional<std::string> indexableText(const std::string &pattern, bool caseInsensitive);

} // namespace curavel::query
