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
Fragment selectPageAfter(const Dialect &dialect, const query::FindQuery &query, const std::vector<Value> *after,
                         std::int64_t limit, std::int64_t offset);

// The same rows in parts the sort index seeks to, for a page that starts right after `after`: part
// `equal` holds the matches equal to `after` on its first `equal` order columns and after it on the
// next one, and the parts from orderColumns().size() - 1 down to 0, read in turn, are the rows after
// it in order. One statement would walk every tie of the leading key before the first row wanted.
Fragment selectPagePart(const Dialect &dialect, const query::FindQuery &query, const std::vector<Value> &after,
                        std::size_t equal, std::int64_t limit);

} // namespace curavel::sql
