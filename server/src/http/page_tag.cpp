/*
 * Makes and compares the entity tags of page reads. A tag is a hash of the request and the staff
 * id, followed by the camp's change number in plain digits, so it changes whenever that number
 * does.
 */
#include "http/page_tag.h"

#include <sodium.h>

#include <array>

namespace curavel::http {

bool isPageRead(std::string_view endpoint)
{
    return endpoint == "common/getAll" || endpoint == "common/getMultipleAll" || endpoint == "custom/getWindowsData" ||
        endpoint == "custom/getHallWaiting";
}

std::string pageTag(std::string_view endpoint, const nlohmann::ordered_json &body, const std::string &staffId,
                    std::int64_t changeNumber)
{
    // The newlines keep the fields apart. The body is an ordered_json, so its keys stay in the
    // order they came: the same request with its keys swapped gets another tag, which costs a
    // rebuilt page but does not show a wrong one.
    const std::string request = std::string(endpoint) + '\n' + staffId + '\n' + body.dump();
    std::array<unsigned char, 12> digest{};
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char *>(request.data()),
                       request.size(), nullptr, 0);
    // Twelve bytes make 24 hex digits, plus the closing zero that sodium_bin2hex writes.
    std::array<char, 2 * 12 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    // The quotes belong to the tag, as HTTP writes it; at change number 42 it ends in -42 and a
    // quote.
    return "\"" + std::string(hex.data()) + "-" + std::to_string(changeNumber) + "\"";
}

bool tagMatches(std::string_view ifNoneMatch, std::string_view tag)
{
    while (!ifNoneMatch.empty()) {
        // Without a further comma, substr takes all that is left and the npos check below ends the
        // loop.
        const std::size_t comma = ifNoneMatch.find(',');
        std::string_view one = ifNoneMatch.substr(0, comma);
        while (!one.empty() && (one.front() == ' ' || one.front() == '\t'))
            one.remove_prefix(1);
        while (!one.empty() && (one.back() == ' ' || one.back() == '\t'))
            one.remove_suffix(1);
        // If-None-Match is compared weakly, so a tag that was marked weak on its way still
        // matches.
        if (one.starts_with("W/"))
            one.remove_prefix(2);
        if (one == "*" || one == tag)
            return true;
        if (comma == std::string_view::npos)
            break;
        ifNoneMatch.remove_prefix(comma + 1);
    }
    return false;
}

} // namespace curavel::http
