#pragma once

#include "store/camp_store.h"

#include <string>
#include <string_view>

namespace curavel::store {

// Refuses the request with 406 and a reason a person can act on.
[[noreturn]] inline void notAcceptable(const std::string &reason)
{
    throw Refusal(406, "NotAcceptableError: " + reason);
}

// A name taken from a request, shortened and quoted for a refusal message.
inline std::string quotedInput(std::string_view text)
{
    constexpr std::size_t shown = 40;
    return "\"" + std::string(text.substr(0, shown)) + (text.size() > shown ? "…\"" : "\"");
}

} // namespace curavel::store
