#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace curavel {

// A request refused because of what the caller sent or may do. The HTTP layer answers it with
// `status` and the message; the message is shown to camp staff as it stands, so it is written for a
// person (for example 406 "NotAcceptableError: Unknown field \"foo\" in Patient"). A refusal that
// passes with time (429) says after how many seconds, for the reply's Retry-After.
class Refusal : public std::runtime_error
{
public:
    Refusal(int status, const std::string &message, long long retryAfterSeconds = 0)
        : std::runtime_error(message), status(status), retryAfterSeconds(retryAfterSeconds)
    {}
    int status;
    long long retryAfterSeconds;
};

// Refuses the request with 406 and a reason a person can act on.
[[noreturn]] inline void notAcceptable(const std::string &reason)
{
    throw Refusal(406, "NotAcceptableError: " + reason);
}

// The refusal of everything an account's access level does not allow, worded as the client's own
// notice.
[[noreturn]] inline void limitedAccess() { notAcceptable("Limited Access!"); }

// A name taken from a request, shortened and quoted for a refusal message.
inline std::string quotedInput(std::string_view text)
{
    constexpr std::size_t shown = 40;
    if (text.size() <= shown)
        return "\"" + std::string(text) + "\"";
    std::size_t cut = shown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // never split a character: the message must stay valid UTF-8 for the JSON reply
    return "\"" + std::string(text.substr(0, cut)) + "…\"";
}

} // namespace curavel
