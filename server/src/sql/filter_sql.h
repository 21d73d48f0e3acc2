#pragma once

#include "query/filter.h"
#include "query/sort.h"
#include "sql/dialect.h"
#include "sql/fragment.h"

#include <vector>

namespace curavel::sql {

// The search terms of a search part (query/search_parts.h).
std::vector<SearchTerm> searchTerms(const query::Filter &part);

// Appends the WHERE condition of `filter`.
void appendFilter(Fragment &out, const query::Filter &filter);

// Appends the ORDER BY list of `keys`; insertion order breaks ties, so paging is stable.
void appendOrder(Fragment &out, const std::vector<query::SortKey> &keys);

} // namespace curavel::sql
