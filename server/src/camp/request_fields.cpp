/*
 * Reads text members from a request body and refuses bad ones with a message naming the key.
 */
#include "camp/request_fields.h"

#include "errors/refusal.h"

namespace curavel::camp {

std::string optionalText(const nlohmann::ordered_json &body, const char *key, std::size_t maxLength)
{
    // Missing and null are treated alike, so requiredText refuses both through its empty check.
    if (!body.contains(key) || body[key].is_null())
        return "";
    if (!body[key].is_string())
        notAcceptable(std::string() + key + " Must Be Text");
    const std::string value = body[key];
    // The size is counted in bytes, so an accented letter in UTF-8 uses two or more of the limit.
    if (value.size() > maxLength)
        notAcceptable(std::string() + key + " Is Too Long");
    return value;
}

std::string requiredText(const nlohmann::ordered_json &body, const char *key, std::size_t maxLength)
{
    std::string value = optionalText(body, key, maxLength);
    if (value.empty())
        notAcceptable(std::string() + key + " Required");
    return value;
}

} // namespace curavel::camp
