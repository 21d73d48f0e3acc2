#include "query/postgres_pattern.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace curavel::query {

namespace {

// RE2's classes are ASCII; PostgreSQL's follow the locale. Written out, as bracket contents.
constexpr std::string_view digits = "0-9";
constexpr std::string_view spaces = "\\u0009\\u000A\\u000C\\u000D\\u0020";
constexpr std::string_view wordCharacters = "0-9A-Za-z_";

// The contents of \d, \s and \w.
std::optional<std::string_view> perlClass(char letter)
{
    switch (letter) {
    case 'd': return digits;
    case 's': return spaces;
    case 'w': return wordCharacters;
    default: return std::nullopt;
    }
}

// The contents of RE2's [[:name:]] classes.
std::optional<std::string_view> posixClass(std::string_view name)
{
    struct Named
    {
        std::string_view name, contents;
    };
    static constexpr Named classes[] = {
        {"alnum", "0-9A-Za-z"},
        {"alpha", "A-Za-z"},
        {"ascii", "\\u0001-\\u007F"},
        {"blank", "\\u0009\\u0020"},
        {"cntrl", "\\u0001-\\u001F\\u007F"},
        {"digit", "0-9"},
        {"graph", "\\u0021-\\u007E"},
        {"lower", "a-z"},
        {"print", "\\u0020-\\u007E"},
        {"punct", "\\u0021-\\u002F\\u003A-\\u0040\\u005B-\\u0060\\u007B-\\u007E"},
        {"space", "\\u0009-\\u000D\\u0020"},
        {"upper", "A-Z"},
        {"word", "0-9A-Za-z_"},
        {"xdigit", "0-9A-Fa-f"},
    };
    for (const auto &named : classes)
        if (named.name == name)
            return named.contents;
    return std::nullopt;
}

bool isAsciiAlnum(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A translation failed: the pattern says something PostgreSQL cannot say alike.
struct Untranslatable
{};

class Translator
{
public:
    explicit Translator(const std::string &pattern) : in_(pattern) {}

    std::string run()
    {
        while (at_ < in_.size())
            step();
        return out_;
    }

private:
    struct Flags
    {
        bool dotAll = false;    // (?s): . takes a newline too
        bool multiLine = false; // (?m): ^ and $ at every line
    };

    bool more() const { return at_ < in_.size(); }
    char peek(std::size_t ahead = 0) const { return at_ + ahead < in_.size() ? in_[at_ + ahead] : '\0'; }

    // The code point of the UTF-8 sequence at the cursor (valid UTF-8: it came through JSON).
    char32_t next()
    {
        const auto byte = static_cast<unsigned char>(in_[at_]);
        const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? byte : byte & (0x7F >> length);
        for (std::size_t i = 1; i < length && at_ + i < in_.size(); ++i)
            point = (point << 6) | (static_cast<unsigned char>(in_[at_ + i]) & 0x3F);
        at_ += length;
        return point;
    }

    // A character as PostgreSQL reads it literally, outside brackets and in them: letters and
    // digits as they are, everything else of ASCII as \uXXXX (never special), the rest as UTF-8.
    static std::string literal(char32_t c)
    {
        if (c == 0 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            throw Untranslatable{}; // no text holds them
        if (isAsciiAlnum(c))
            return std::string(1, static_cast<char>(c));
        if (c < 0x80) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
            return escaped;
        }
        std::string utf8;
        if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (c >> 18));
            utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
        return utf8;
    }

    // After a backslash: the character an escape stands for, if it is one (\x.., octal, \n, \.).
    std::optional<char32_t> escapedCharacter()
    {
        const char c = peek();
        if (c == 'x') {
            ++at_;
            char32_t value = 0;
            if (peek() == '{') {
                for (++at_; peek() != '}'; ++at_)
                    value = value * 16 + static_cast<char32_t>(hexValue(peek()));
                ++at_;
            } else {
                for (int i = 0; i < 2; ++i, ++at_)
                    value = value * 16 + static_cast<char32_t>(hexValue(peek()));
            }
            return value;
        }
        if (c >= '0' && c <= '7') {
            char32_t value = 0;
            for (int i = 0; i < 3 && peek() >= '0' && peek() <= '7'; ++i, ++at_)
                value = value * 8 + static_cast<char32_t>(peek() - '0');
            return value;
        }
        constexpr std::string_view controls = "a\af\fn\nr\rt\tv\v";
        if (const auto found = controls.find(c); found != std::string_view::npos && found % 2 == 0) {
            ++at_;
            return static_cast<char32_t>(controls[found + 1]);
        }
        if (static_cast<unsigned char>(c) < 0x80 && !isAsciiAlnum(static_cast<char32_t>(c))) {
            ++at_;
            return static_cast<char32_t>(c);
        }
        return std::nullopt;
    }

    void step()
    {
        // PostgreSQL refuses to repeat a repetition (a*{2}), which RE2 takes.
        const bool afterQuantifier = std::exchange(lastWasQuantifier_, false);
        if (afterQuantifier &&
            (peek() == '*' || peek() == '+' || peek() == '?' || (peek() == '{' && repetitionAhead())))
            throw Untranslatable{};
        const char c = peek();
        switch (c) {
        case '\\': ++at_; return escape();
        case '[': ++at_; return bracket();
        case '(': ++at_; return group(afterQuantifier);
        case ')':
            ++at_;
            flags_ = groups_.back();
            groups_.pop_back();
            out_ += ')';
            lastWasAssertion_ = false;
            return;
        case '.':
            ++at_;
            out_ += flags_.dotAll ? "." : "[^\\u000A]";
            return;
        case '^': ++at_; return assertion(flags_.multiLine ? "(?:^|(?<=\\u000A))" : "^");
        case '$': ++at_; return assertion(flags_.multiLine ? "(?:$|(?=\\u000A))" : "$");
        case '*':
        case '+':
        case '?': ++at_; return quantifier(std::string(1, c));
        case '{':
            if (const auto counted = repetition())
                return quantifier(*counted);
            ++at_;
            out_ += literal('{');
            lastWasAssertion_ = false;
            return;
        case '|':
            ++at_;
            out_ += '|';
            lastWasAssertion_ = false;
            return;
        default:
            out_ += literal(next());
            lastWasAssertion_ = false;
            return;
        }
    }

    void assertion(std::string_view text)
    {
        assertionAt_ = out_.size();
        out_ += text;
        lastWasAssertion_ = true;
    }

    // PostgreSQL refuses to repeat an assertion, which repeated asserts nothing more: one that may
    // be repeated no times is left out, any other stands once.
    void quantifier(const std::string &text)
    {
        lastWasQuantifier_ = true;
        const bool lazy = peek() == '?'; // the same matches either way
        if (lazy)
            ++at_;
        if (lastWasAssertion_) {
            if (text == "*" || text == "?" || (text[0] == '{' && std::strtol(text.c_str() + 1, nullptr, 10) == 0))
                out_.resize(assertionAt_);
            return;
        }
        out_ += text;
        if (lazy)
            out_ += '?';
    }

    bool repetitionAhead()
    {
        const std::size_t at = at_;
        const bool counted = repetition().has_value();
        at_ = at;
        return counted;
    }

    // {n}, {n,} or {n,m} at the cursor, taken; anything else is a literal "{" to RE2.
    std::optional<std::string> repetition()
    {
        std::size_t end = at_ + 1;
        // RE2 takes no leading zeros: {02} is plain text to it.
        auto number = [&](long &value) {
            const std::size_t start = end;
            if (end + 1 < in_.size() && in_[end] == '0' && in_[end + 1] >= '0' && in_[end + 1] <= '9')
                return false;
            for (value = 0; end < in_.size() && in_[end] >= '0' && in_[end] <= '9' && end - start < 5; ++end)
                value = value * 10 + (in_[end] - '0');
            return end > start;
        };
        long low = 0, high = 0;
        if (!number(low))
            return std::nullopt;
        high = low;
        bool bounded = true;
        if (end < in_.size() && in_[end] == ',') {
            ++end;
            bounded = number(high);
        }
        if (end >= in_.size() || in_[end] != '}')
            return std::nullopt;
        // PostgreSQL counts to 255 at most, and only upwards.
        if (low > 255 || (bounded && (high > 255 || high < low)))
            throw Untranslatable{};
        std::string text = in_.substr(at_, end + 1 - at_);
        at_ = end + 1;
        return text;
    }

    void escape()
    {
        const char c = peek();
        lastWasAssertion_ = false;
        const bool negated = c == 'D' || c == 'S' || c == 'W';
        if (const auto contents = perlClass(negated ? static_cast<char>(c - 'A' + 'a') : c)) {
            ++at_;
            out_ += (negated ? "[^" : "[") + std::string(*contents) + "]";
            return;
        }
        switch (c) {
        // RE2's word boundary is between an ASCII word character and anything else.
        case 'b': ++at_; return assertion("(?:(?<=[0-9A-Za-z_])(?![0-9A-Za-z_])|(?<![0-9A-Za-z_])(?=[0-9A-Za-z_]))");
        case 'B': ++at_; return assertion("(?:(?<=[0-9A-Za-z_])(?=[0-9A-Za-z_])|(?<![0-9A-Za-z_])(?![0-9A-Za-z_]))");
        case 'A': ++at_; return assertion("\\A");
        case 'z': ++at_; return assertion("\\Z");
        case 'Q':
            for (++at_; more() && !(peek() == '\\' && peek(1) == 'E');)
                out_ += literal(next());
            at_ = std::min(at_ + 2, in_.size());
            return;
        default: break;
        }
        const auto character = escapedCharacter();
        if (!character)
            throw Untranslatable{}; // \p, \P, \C and the like
        out_ += literal(*character);
    }

    // One character, range or class of a bracket, added to its `contents`.
    void bracketItem(std::string &contents)
    {
        if (peek() == '[' && peek(1) == ':') {
            const auto close = in_.find(":]", at_ + 2);
            const std::string name = in_.substr(at_ + 2, close - at_ - 2);
            const auto named = posixClass(name);
            if (!named) // [:^alpha:]: a negated class inside a bracket
                throw Untranslatable{};
            contents += *named;
            at_ = close + 2;
            return;
        }
        char32_t character = 0;
        if (peek() == '\\') {
            ++at_;
            if (const auto perl = perlClass(peek())) {
                ++at_;
                contents += *perl;
                return;
            }
            const auto escaped = escapedCharacter();
            if (!escaped)
                throw Untranslatable{};
            character = *escaped;
        } else {
            character = next();
        }
        contents += literal(character);
        if (peek() == '-' && peek(1) != ']' && peek(1) != '\0') {
            ++at_;
            contents += '-';
            if (peek() == '\\') {
                ++at_;
                const auto escaped = escapedCharacter();
                if (!escaped)
                    throw Untranslatable{};
                contents += literal(*escaped);
            } else {
                contents += literal(next());
            }
        }
    }

    void bracket()
    {
        lastWasAssertion_ = false;
        std::string contents;
        out_ += '[';
        if (peek() == '^') {
            ++at_;
            out_ += '^';
        }
        // A "]" first is a character of the bracket.
        if (peek() == ']') {
            ++at_;
            contents += literal(']');
        }
        while (more() && peek() != ']')
            bracketItem(contents);
        ++at_;
        out_ += contents + ']';
    }

    // `afterQuantifier`: what came last was a repetition, which a (?flags) in between leaves so.
    void group(bool afterQuantifier)
    {
        const bool afterAssertion = std::exchange(lastWasAssertion_, false);
        groups_.push_back(flags_);
        if (peek() != '?') {
            out_ += '(';
            return;
        }
        ++at_;
        if (peek() == 'P' || peek() == '<') { // (?P<name>re), (?<name>re): a numbered group here
            at_ = in_.find('>', at_) + 1;
            out_ += '(';
            return;
        }
        // (?flags) or (?flags:re); RE2 knows i, m, s and U, each maybe after "-".
        bool on = true;
        Flags flags = flags_;
        for (; peek() != ')' && peek() != ':'; ++at_) {
            switch (peek()) {
            case '-': on = false; break;
            case 's': flags.dotAll = on; break;
            case 'm': flags.multiLine = on; break;
            case 'U': break;                 // greed chooses among matches, not whether there is one
            default: throw Untranslatable{}; // i: PostgreSQL folds case for the whole pattern only
            }
        }
        if (peek() == ')') { // for the rest of the enclosing group
            ++at_;
            groups_.pop_back();
            flags_ = flags;
            lastWasAssertion_ = afterAssertion;
            lastWasQuantifier_ = afterQuantifier;
            return;
        }
        ++at_;
        flags_ = flags;
        out_ += "(?:";
    }

    const std::string &in_;
    std::size_t at_ = 0;
    std::string out_;
    Flags flags_;
    std::vector<Flags> groups_; // the flags outside each open group
    bool lastWasAssertion_ = false;
    bool lastWasQuantifier_ = false;
    std::size_t assertionAt_ = 0; // where the last assertion starts in out_
};

} // namespace

std::optional<std::string> postgresPattern(const std::string &pattern)
{
    try {
        return Translator(pattern).run();
    } catch (const Untranslatable &) {
        return std::nullopt;
    }
}

} // namespace curavel::query
