#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace curavel::camp {

// A whole number the client sends as decimal text ("31") or as a JSON integer: its value when it
// is 0 to 999,999,999,999 written with digits only, nullopt otherwise (signs, spaces, fractions,
// other kinds).
std::optional<long long> decimalNumber(const nlohmann::ordered_json &value);
std::optional<long long> decimalText(std::string_view digits);

} // namespace curavel::camp
