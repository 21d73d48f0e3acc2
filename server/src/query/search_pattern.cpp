#include "query/search_pattern.h"

#include <re2/re2.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace curavel::query {

namespace {

std::unique_ptr<re2::RE2> build(const std::string &pattern, bool caseInsensitive)
{
    re2::RE2::Options options;
    options.set_log_errors(false);
    options.set_case_sensitive(!caseInsensitive);
    // A small memory budget: patterns that need more (huge counted repetitions) are refused.
    options.set_max_mem(1 << 20);
    return std::make_unique<re2::RE2>(pattern, options);
}

bool isMetaCharacter(char c) { return std::string_view(".^$|?*+()[]{}\\").find(c) != std::string_view::npos; }

// True when RE2 cannot read `pattern` as an expression at all; false for a well-formed one refused
// for its size (counted repetitions beyond RE2's limit, or beyond the memory budget).
bool isMalformed(const std::string &pattern, bool caseInsensitive)
{
    const auto code = build(pattern, caseInsensitive)->error_code();
    return code >= re2::RE2::ErrorBadEscape && code <= re2::RE2::ErrorBadNamedCapture &&
        code != re2::RE2::ErrorRepeatSize;
}

// A pattern matching `text` as written.
std::string literalPattern(const std::string &text)
{
    std::string pattern;
    for (char c : text) {
        if (isMetaCharacter(c))
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}

} // namespace

std::unique_ptr<re2::RE2> compilePattern(const std::string &pattern, bool caseInsensitive)
{
    if (pattern.size() > maxPatternLength ||
        std::any_of(pattern.begin(), pattern.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); }))
        return nullptr;
    auto compiled = build(pattern, caseInsensitive);
    if (!compiled->ok())
        return nullptr;
    return compiled;
}

std::optional<std::string> searchPattern(const std::string &text, bool caseInsensitive)
{
    if (compilePattern(text, caseInsensitive))
        return text;
    if (!isMalformed(text, caseInsensitive))
        return std::nullopt;
    std::string literal = literalPattern(text);
    if (!compilePattern(literal, caseInsensitive))
        return std::nullopt;
    return literal;
}

namespace {

// The code point of the UTF-8 sequence at `at` (valid UTF-8: it passed the JSON parser).
char32_t codePoint(const std::string &text, std::size_t at, std::size_t &length)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? byte : byte & (0x7F >> length);
    for (std::size_t i = 1; i < length && at + i < text.size(); ++i)
        point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return point;
}

// Characters whose case-insensitive matches the index finds too: ASCII (the index folds the
// Kelvin sign and the long s with k and s, as the matcher does), the Indian scripts from
// Devanagari to Sinhala, and the joiners written inside them, none of which have case.
bool foldsAlike(char32_t point)
{
    return point < 0x80 || (point >= 0x0900 && point <= 0x0DFF) || point == 0x200C || point == 0x200D;
}

} // namespace

std::optional<std::string> indexableText(const std::string &pattern, bool caseInsensitive)
{
    std::string text;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < pattern.size();) {
        char c = pattern[at];
        if (c == '\\') {
            // Only escaped punctuation stands for itself; \d, \x41, \Q... are real expressions.
            if (at + 1 >= pattern.size() || static_cast<unsigned char>(pattern[at + 1]) >= 0x80 ||
                std::isalnum(static_cast<unsigned char>(pattern[at + 1])))
                return std::nullopt;
            c = pattern[++at];
        } else if (isMetaCharacter(c)) {
            return std::nullopt;
        }
        std::size_t length = 1;
        const char32_t point = codePoint(pattern, at, length);
        if (caseInsensitive && !foldsAlike(point))
            return std::nullopt;
        text.append(pattern, at, length);
        at += length;
        ++characters;
    }
    if (characters < shortestIndexedText)
        return std::nullopt;
    return text;
}

} // namespace curavel::query
