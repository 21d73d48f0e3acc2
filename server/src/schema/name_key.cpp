#include "schema/name_key.h"

#include <algorithm>

namespace curavel::schema {

std::string nameKey(std::string_view name)
{
    const bool digitsOnly =
        !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digitsOnly) {
        const std::size_t first = name.find_first_not_of('0');
        return first == std::string_view::npos ? "0" : std::string(name.substr(first));
    }
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; });
    return key;
}

} // namespace curavel::schema
