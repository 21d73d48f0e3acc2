#pragma once

#include "store/camp_store.h"

#include <cstddef>
#include <string_view>

namespace curavel::http {

// A request body read as one JSON object. Nesting is bounded while reading: a deeper value is
// dropped on the spot, so no deep document is ever built, copied or destroyed by recursion. Throws
// a Refusal (413 or 400) that says what is wrong.
store::Json readJsonBody(std::string_view text, std::size_t maxBytes, int maxDepth);

} // namespace curavel::http
