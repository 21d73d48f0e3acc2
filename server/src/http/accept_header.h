#pragma once

#include <string_view>

namespace curavel::http {

// Whether an Accept header names `mediaType` itself (letter case aside) with a quality above 0.
// Wildcards do not count: a caller that takes anything gets the reply form every caller reads.
bool namesMediaType(std::string_view accept, std::string_view mediaType);

} // namespace curavel::http
