#pragma once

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

} // namespace curavel::query
