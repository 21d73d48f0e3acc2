/*
 * Reads text fields out of a JSON body and refuses unusable ones with 406. requiredText builds on
 * optionalText, so an absent, null or empty field is refused alike.
 */
#include "http/body_fields.h"

#include "store/camp_store.h"

namespace curavel::http {

std::string optionalText(const nlohmann::ordered_json &body, const char *key, std::size_t maxLength)
{
    if (!body.contains(key) || body[key].is_null())
        return "";
    if (!body[key].is_string())
        throw store::Refusal(406, std::string("NotAcceptableError: ") + key + " Must Be Text");
    const std::string value = body[key];
    // Counts bytes, not characters: with maxLength 4, "éé" in UTF-8 passes and "ééé", 6 bytes, is
    // refused.
    if (value.size() > maxLength)
        throw store::Refusal(406, std::string("NotAcceptableError: ") + key + " Is Too Long");
    return value;
}

std::string requiredText(const nlohmann::ordered_json &body, const char *key, std::size_t maxLength)
{
    std::string value = optionalText(body, key, maxLength);
    if (value.empty())
        throw store::Refusal(406, std::string("NotAcceptableError: ") + key + " Required");
    return value;
}

} // namespace curavel::http
