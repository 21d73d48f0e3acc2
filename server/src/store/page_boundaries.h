#pragma once

#include "query/query_document.h"
#include "sql/value.h"
#include "store/database.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace curavel::store {

// Where the pages of a query end, for one database state: per query (filter and sort), the order
// values (sql/page_seek.h) of the row before each page served, so that the same page or the next
// one seeks to it instead of walking every row before it, and where the result ends (no values), so
// that pages past it are known empty. Each entry belongs to the state after a
// number of commits (ThreadConnections::snapshotCommits) and counts for that state alone, so any
// write forgets them all. Used by every worker thread of a store.
class PageBoundaries
{
public:
    // The values of the row before the row at `offset`; none: no row is at `offset` or after it.
    using Row = std::vector<sql::Value>;

    struct Known
    {
        std::int64_t offset;
        Row before;
    };

    // The nearest boundary at or before `offset` of `query` in the state after `commits` commits.
    std::optional<Known> nearest(const std::string &query, std::uint64_t commits, std::int64_t offset);
    void remember(const std::string &query, std::uint64_t commits, std::int64_t offset, Row before);

    // Which search parts of a query (query::searchParts, in their order) its pages read through the
    // search index: weighed once per query and state (narrowSearches) for all of its pages.
    using Narrowing = std::vector<bool>;
    std::optional<Narrowing> narrowing(const std::string &query, std::uint64_t commits);
    void rememberNarrowing(const std::string &query, std::uint64_t commits, Narrowing narrowing);

private:
    struct Kept
    {
        std::map<std::int64_t, Row> boundaries;
        std::optional<Narrowing> narrowing;
    };
    // The entry of `query` in the state after `commits` commits, the older state forgotten; null
    // for a state older than the one kept. Called with the mutex held.
    Kept *keptFor(const std::string &query, std::uint64_t commits);

    std::mutex mutex_;
    std::uint64_t commits_ = 0;
    std::size_t count_ = 0;
    std::unordered_map<std::string, Kept> queries_;
};

// The rows of one page of a client's query (and the row after it, when there is one), read from
// the nearest boundary `boundaries` knows and teaching it the boundaries of this page. `commits`:
// the snapshot's count of commits, none when it is not certain (nothing is then looked up or kept).
class PageRows
{
public:
    PageRows(Connection &connection, PageBoundaries &boundaries, const query::FindQuery &query,
             const query::Paging &paging, std::optional<std::uint64_t> commits);

    // True while a row of the page, or the one after it, is available.
    bool step();
    // The current row: the stored columns, then seq.
    const Statement &row() const { return *statement_; }

private:
    // Marks the search parts read through the index for a walk of `rows` rows.
    void narrow(std::int64_t rows);
    bool readRow();
    void nextPart();
    const std::string &key();
    void rememberCurrent(std::int64_t offset);

    Connection &connection_;
    PageBoundaries &boundaries_;
    const query::FindQuery &query_;
    const std::optional<std::uint64_t> commits_;
    std::string key_;
    query::FindQuery narrowed_;
    PageBoundaries::Row after_; // the boundary the parts of sql::selectPagePart start from
    std::size_t part_ = 0;      // parts still to read
    std::int64_t left_ = 0;     // rows still to read
    std::int64_t next_ = 0;     // offset of the row the next step reads
    std::int64_t end_ = 0;      // offset of the page's last row
    std::optional<Statement> statement_;
};

} // namespace curavel::store
