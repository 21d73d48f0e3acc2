#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace curavel::camp {

// A text member of a request body; 406 "NotAcceptableError: <key> Required" when it is missing, not
// text or empty, and 406 when it is longer than `maxLength`.
std::string requiredText(const nlohmann::ordered_json &body, const char *key, std::size_t maxLength = 200);
// Like requiredText, but absent or empty gives "".
std::string optionalText(const nlohmann::ordered_json &body, const char *key, std::size_t maxLength = 200);

} // namespace curavel::camp
