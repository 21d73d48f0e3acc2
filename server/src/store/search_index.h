#pragma once

#include "query/filter.h"
#include "schema/collections.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace curavel::store {

class Connection;

// The search index of the collections with searchable fields: how an engine finds the records whose
// searchable text contains a piece of text (letter case folded) without walking every record. The
// store's writes keep it in their own transaction; reads narrow regex searches of plain texts
// through it (the dialect's search candidates).
class SearchIndex
{
public:
    virtual ~SearchIndex() = default;

    // Creates every search index that is missing, or that covers other fields than the collection
    // declares, and fills it from the stored records: a camp written before the index existed is
    // indexed once, when it is opened.
    virtual void sync(Connection &connection) const = 0;

    // The seq of the matches of `filter` whose indexed text a write of `values` changes (none when
    // `values` sets no searchable field, or when the engine indexes the records' own columns). Read
    // before the write, refreshed after it.
    virtual std::vector<std::int64_t> textChanges(Connection &connection, const schema::Collection &collection,
                                                  const query::Filter &filter, const query::Json &values) const = 0;

    // Brings the index entries of the records `seqs` up to their stored text.
    virtual void refresh(Connection &connection, const schema::Collection &collection,
                         const std::vector<std::int64_t> &seqs) const = 0;

    // Runs `copy`, which adds records in bulk to empty collections (a camp being moved in) without
    // minding the index, and leaves the index as if the store had written each of them.
    virtual void bulkCopy(Connection &connection, const std::function<void()> &copy) const = 0;
};

// SQLite's: a full-text table of trigrams (FTS5) of the searchable fields, one row per record under
// its seq.
const SearchIndex &fullTextSearchIndex();

// PostgreSQL's: a trigram GIN index (pg_trgm) on each searchable column, kept by the engine itself.
const SearchIndex &trigramSearchIndex();

// `filter` with its search parts marked for narrowing where reading the index's candidates costs
// less than walking the records until `rows` matches are found: when the candidates are few next
// to the records walked, about sqrt(rows x records). In a large camp that bound is judged from the
// candidates among the latest records, counted to a few hundred at most, so a common text costs
// little to rule out; a text that is common only among older records may then be read through the
// index, at the cost of its candidates, with the same results.
query::Filter narrowSearches(Connection &connection, const schema::Collection &collection, query::Filter filter,
                             std::int64_t rows);

} // namespace curavel::store
