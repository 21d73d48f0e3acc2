#pragma once

#include "query/filter.h"

#include <vector>

namespace curavel::query {

// Parts of `filter` every match must pass (the filter itself, or a part of it through $and) that
// the search index can answer with a superset of their matches: a regex test with an indexText, or
// an $or made only of such tests (the eight-field search).
std::vector<Filter *> searchParts(Filter &filter);

// The regex tests of a search part.
std::vector<const Condition *> searchTests(const Filter &part);

// True when the store reads some part of `filter` through the search index.
bool isNarrowed(const Filter &filter);

} // namespace curavel::query
