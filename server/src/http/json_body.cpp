/*
 * Turns request text into a JSON object, checking its size before parsing and its depth while
 * parsing.
 */
#include "http/json_body.h"

namespace curavel::http {

store::Json readJsonBody(std::string_view text, std::size_t maxBytes, int maxDepth)
{
    using Json = store::Json;
    if (text.size() > maxBytes)
        throw Refusal(413, "NotAcceptableError: Request Too Large");
    bool tooDeep = false;
    const Json::parser_callback_t bounded = [&](int depth, Json::parse_event_t, Json &) {
        if (depth > maxDepth)
            tooDeep = true;
        return !tooDeep;
    };
    // The last argument turns exceptions off, so a syntax error comes back as a discarded value.
    Json body = Json::parse(text, bounded, false);
    // Tested before is_discarded(): once the depth limit is hit the callback rejects all further
    // events, and the remains could pass for invalid JSON.
    if (tooDeep)
        throw Refusal(400, "NotAcceptableError: The Request Is Nested Too Deeply");
    if (body.is_discarded())
        throw Refusal(400, "NotAcceptableError: The Request Is Not Valid JSON");
    if (!body.is_object())
        throw Refusal(400, "NotAcceptableError: The Request Must Be A JSON Object");
    return body;
}

} // namespace curavel::http
