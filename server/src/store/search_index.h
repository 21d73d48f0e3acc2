#pragma once

#include "query/filter.h"
#include "schema/collections.h"

#include <cstdint>
#include <vector>

namespace curavel::store {

class Connection;

// The search index of a collection with searchable fields: a full-text table of trigrams (letter
// case folded) of those fields, one row per record under its seq. The store's writes keep it in
// their own transaction; reads narrow regex searches of plain texts through it.

// Creates every search index that is missing, or that holds other fields than the collection
// declares, and fills it from the stored records with progress on stderr: a camp written before
// the index existed is indexed once, when it is opened.
void syncSearchIndexes(Connection &connection);

// The seq of the matches of `filter` whose indexed text a write of `values` changes (none when
// `values` sets no searchable field). Read before the write, refreshed after it.
std::vector<std::int64_t> searchTextChanges(Connection &connection, const schema::Collection &collection,
                                            const query::Filter &filter, const query::Json &values);

// Brings the index entries of the records `seqs` up to their stored text.
void refreshSearchText(Connection &connection, const schema::Collection &collection,
                       const std::vector<std::int64_t> &seqs);

// `filter` with its search parts marked for narrowing where reading the index's candidates costs
// less than walking the records until `rows` matches are found: when the candidates are few next
// to the records walked, about sqrt(rows x records). Counting stops at that bound, so a common text
// costs little to rule out.
query::Filter narrowSearches(Connection &connection, const schema::Collection &collection, query::Filter filter,
                             std::int64_t rows);

} // namespace curavel::store
