/*
 * Folds texts into keys that compare equal when two names count as the same. Both forms lower only
 * A to Z, so other letters keep their case.
 */
#include "schema/name_key.h"

#include <algorithm>
#include <cctype>

namespace curavel::schema {

std::string nameKey(std::string_view name)
{
    const bool digitsOnly =
        !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digitsOnly) {
        // Without leading zeros "007" gives "7", while "000" has no other digit and gives "0", not
        // an empty key.
        const std::size_t first = name.find_first_not_of('0');
        return first == std::string_view::npos ? "0" : std::string(name.substr(first));
    }
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; });
    return key;
}

std::string matchKey(std::string_view text)
{
    std::string key;
    // isspace is undefined for negative values, hence the unsigned cast.
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            key += c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
    return key;
}

std::string keyIn(KeyForm form, std::string_view text)
{
    return form == KeyForm::Name ? nameKey(text) : matchKey(text);
}

} // namespace curavel::schema
