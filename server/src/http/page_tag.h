#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace curavel::http {

// Page reads (the list endpoints) answer with an entity tag of what they show: the request, who
// asks, and the camp's change number read before the page. A desk that sends the tag back in
// If-None-Match while nothing was committed since is answered 304 without the page being built.
bool isPageRead(std::string_view endpoint);

std::string pageTag(std::string_view endpoint, const nlohmann::ordered_json &body, const std::string &staffId,
                    std::int64_t changeNumber);

// Whether an If-None-Match header (one tag, a list of them, weak ones, or "*") names `tag`.
bool tagMatches(std::string_view ifNoneMatch, std::string_view tag);

} // namespace curavel::http
