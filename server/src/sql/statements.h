#pragma once

#include "query/query_document.h"
#include "sql/fragment.h"

#include <cstdint>
#include <string>
#include <vector>

namespace curavel::sql {

// The statements of a camp store, built once for every engine; `dialect` supplies what differs.

// The stored columns in the order rows are read: every declared field, then the extra keys.
std::string storedColumns(const schema::Collection &collection);

// The stored columns of the matches of `filter` in `sort` order: `limit` of them after `offset`.
Fragment selectStored(const Dialect &dialect, const schema::Collection &collection, const query::Filter &filter,
                      const std::vector<query::SortKey> &sort, std::int64_t limit, std::int64_t offset);

// One page of the matches of a client's query, and one row more when more follow it.
Fragment selectPage(const Dialect &dialect, const query::FindQuery &query, const query::Paging &paging);

// The distinct non-empty values of `field` among the active matches of `filter`, sorted, at most `limit`.
Fragment selectDistinct(const Dialect &dialect, const schema::Collection &collection, const schema::Field &field,
                        const query::Filter &filter, std::int64_t limit);

// How many candidates the search index gives for the search part `part` among the records whose seq
// is above `after`, counting at most `limit`.
Fragment countCandidates(const Dialect &dialect, const schema::Collection &collection, const query::Filter &part,
                         std::int64_t after, std::int64_t limit);

// The seq of every match of `filter`.
Fragment selectSequences(const Dialect &dialect, const schema::Collection &collection, const query::Filter &filter);

// How many active records of `collection` name `id` in `field`.
Fragment countActiveNaming(const Dialect &dialect, const schema::Collection &collection, const schema::Field &field,
                           const std::string &id);

// Adds a record: `record` holds every declared field, `extra` the keys beyond them.
Fragment insertStored(const Dialect &dialect, const schema::Collection &collection, const Json &record,
                      const Json &extra);

// Sets the declared `values` and the `extra` keys on every match of `filter`.
Fragment updateMatches(const Dialect &dialect, const schema::Collection &collection, const query::Filter &filter,
                       const Json &values, const Json &extra);

} // namespace curavel::sql
