#pragma once

#include "query/query_document.h"
#include "sql/fragment.h"

#include <cstdint>
#include <vector>

namespace curavel::sql {

// The full order of a page's rows: the sort keys of `sort`, then seq (unique) unless the sort
// already ends at it. Null fields stand for seq.
std::vector<const schema::Field *> orderColumns(const std::vector<query::SortKey> &sort);

// The stored columns and seq of the matches of `query` in its order, `limit` of them after skipping
// `offset`; with `after` (the values of orderColumns of one row), only the rows that follow that row.
// Seeking from the row ends where an earlier page did costs what the first page costs, however deep.
Fragment selectPageAfter(const Dialect &dialect, const query::FindQuery &query, const std::vector<Value> *after,
                         std::int64_t limit, std::int64_t offset);

} // namespace curavel::sql
