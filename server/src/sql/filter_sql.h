#pragma once

#include "query/filter.h"
#include "query/sort.h"
#include "sql/fragment.h"

#include <vector>

namespace curavel::sql {

// Appends the WHERE condition of `filter`.
void appendFilter(Fragment &out, const query::Filter &filter);

// Appends the ORDER BY list of `keys`; insertion order breaks ties, so paging is stable.
void appendOrder(Fragment &out, const std::vector<query::SortKey> &keys);

} // namespace curavel::sql
