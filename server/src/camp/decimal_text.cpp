/*
 * Reads whole numbers strictly: JSON integers are turned into text and pass the same digit check
 * as strings. Thus 1000000000000, with 13 digits, is refused in both forms.
 */
#include "camp/decimal_text.h"

#include <algorithm>
#include <cctype>

namespace curavel::camp {

std::optional<long long> decimalText(std::string_view digits)
{
    // Twelve digits fit a long long, so the loop below cannot overflow. Leading zeros count
    // towards the limit.
    constexpr std::size_t maxDigits = 12;
    if (digits.empty() || digits.size() > maxDigits ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    long long number = 0;
    for (char digit : digits)
        number = number * 10 + (digit - '0');
    return number;
}

std::optional<long long> decimalNumber(const nlohmann::ordered_json &value)
{
    if (value.is_string())
        return decimalText(value.get_ref<const std::string &>());
    if (value.is_number_integer() && value.get<long long>() >= 0)
        return decimalText(std::to_string(value.get<long long>()));
    return std::nullopt;
}

} // namespace curavel::camp
