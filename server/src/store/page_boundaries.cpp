/*
 * Serves pages of a sorted query by seeking from a remembered row rather than walking all the
 * earlier ones. PageRows asks PageBoundaries for the closest known boundary, builds its statement
 * from there, and while rows are read hands back the boundaries of this page and the next.
 * PageBoundaries is shared, so its public methods lock the mutex, and it keeps entries for a
 * single commit count. Without a commit count PageRows neither looks up nor stores anything.
 */
#include "store/page_boundaries.h"

#include "query/search_parts.h"
#include "sql/dialect.h"
#include "sql/page_seek.h"
#include "store/search_index.h"

#include <limits>

namespace curavel::store {

namespace {

// Enough for every list a hall has open many pages deep; past it the oldest state is let go.
constexpr std::size_t maxBoundaries = 4096;

// The key of a query: its statement without the page's limit and offset, and the bound values.
std::string queryKey(const sql::Dialect &dialect, const query::FindQuery &query)
{
    const sql::Fragment built = sql::selectPageAfter(dialect, query, nullptr, 0, 0);
    std::string key = built.sql;
    for (const auto &value : built.params) {
        key += '\x1f';
        // The type index keeps values of equal text apart: integer 1 and text "1" give different
        // keys, and NULL adds its index alone.
        key += std::to_string(value.index());
        key += ':';
        if (const auto *text = std::get_if<std::string>(&value))
            key += *text;
        else if (const auto *number = std::get_if<std::int64_t>(&value))
            key += std::to_string(*number);
        else if (const auto *real = std::get_if<double>(&value))
            key += std::to_string(*real);
    }
    return key;
}

// Adds without overflow by stopping at the largest value; b must not be negative, or max - b would
// itself overflow.
std::int64_t plus(std::int64_t a, std::int64_t b)
{
    return a > std::numeric_limits<std::int64_t>::max() - b ? std::numeric_limits<std::int64_t>::max() : a + b;
}

} // namespace

std::optional<PageBoundaries::Known> PageBoundaries::nearest(const std::string &query, std::uint64_t commits,
                                                             std::int64_t offset)
{
    std::lock_guard lock(mutex_);
    if (commits != commits_)
        return std::nullopt;
    const auto found = queries_.find(query);
    if (found == queries_.end())
        return std::nullopt;
    const auto &boundaries = found->second.boundaries;
    // upper_bound finds the first boundary past offset, so the one before it is the nearest
    // usable. With boundaries at 20 and 40, offset 50 gives 40 and offset 10 gives none.
    auto at = boundaries.upper_bound(offset);
    if (at == boundaries.begin())
        return std::nullopt;
    --at;
    return Known{at->first, at->second};
}

void PageBoundaries::remember(const std::string &query, std::uint64_t commits, std::int64_t offset, Row before)
{
    std::lock_guard lock(mutex_);
    if (Kept *kept = keptFor(query, commits))
        if (kept->boundaries.insert_or_assign(offset, std::move(before)).second)
            ++count_;
}

std::optional<PageBoundaries::Narrowing> PageBoundaries::narrowing(const std::string &query, std::uint64_t commits)
{
    std::lock_guard lock(mutex_);
    if (commits != commits_)
        return std::nullopt;
    const auto found = queries_.find(query);
    return found == queries_.end() ? std::nullopt : found->second.narrowing;
}

void PageBoundaries::rememberNarrowing(const std::string &query, std::uint64_t commits, Narrowing narrowing)
{
    std::lock_guard lock(mutex_);
    if (Kept *kept = keptFor(query, commits)) {
        if (!kept->narrowing)
            ++count_;
        kept->narrowing = std::move(narrowing);
    }
}

PageBoundaries::Kept *PageBoundaries::keptFor(const std::string &query, std::uint64_t commits)
{
    if (commits < commits_)
        return nullptr;
    // A newer state or a full store empties everything, for all queries; the caller then adds its
    // entry to the fresh map.
    if (commits > commits_ || count_ >= maxBoundaries) {
        queries_.clear();
        count_ = 0;
        commits_ = commits;
    }
    return &queries_[query];
}

PageRows::PageRows(Connection &connection, PageBoundaries &boundaries, const query::FindQuery &query,
                   const query::Paging &paging, std::optional<std::uint64_t> commits)
    : connection_(connection), boundaries_(boundaries), query_(query), commits_(commits), narrowed_(query)
{
    const std::int64_t offset = paging.offset();
    end_ = plus(offset, paging.size - 1);
    std::optional<PageBoundaries::Known> known;
    if (commits_ && offset > 0)
        known = boundaries_.nearest(key(), *commits_, offset);
    next_ = known ? known->offset : 0;
    // An empty row marks the end of the result at or before this offset, so no statement is made
    // and step() returns false at once.
    if (known && known->before.empty())
        return;
    // The row before the page comes too, when the page is not where the known boundary is: its
    // values are this page's boundary the next time it is asked for.
    const bool before = commits_ && offset > next_;
    // For offset 40, size 20 and a boundary at 20: 19 rows are skipped, next_ becomes 39 and left_
    // 22, which covers row 39, the page's rows 40 to 59, and row 60 after it.
    const std::int64_t skip = offset - next_ - (before ? 1 : 0);
    next_ += skip;
    left_ = plus(paging.size, before ? 2 : 1);
    // Must come before the statements below, which are built from narrowed_.
    narrow(plus(left_, skip));
    if (known && !before) {
        after_ = std::move(known->before);
        part_ = after_.size();
        nextPart();
    } else {
        statement_.emplace(connection.prepare(
            sql::selectPageAfter(connection.dialect(), narrowed_, known ? &known->before : nullptr, left_, skip)));
    }
    if (before && readRow()) {
        rememberCurrent(offset);
        ++next_;
    }
}

bool PageRows::step()
{
    if (!readRow())
        return false;
    // The last row of this page is the row before the next page, so it is stored as the boundary
    // of end_ + 1 while it is still current.
    if (next_ == end_)
        rememberCurrent(plus(end_, 1));
    ++next_;
    return true;
}

void PageRows::narrow(std::int64_t rows)
{
    std::vector<query::Filter *> parts = query::searchParts(narrowed_.filter);
    if (parts.empty())
        return;
    if (commits_)
        if (const auto known = boundaries_.narrowing(key(), *commits_)) {
            for (std::size_t i = 0; i < parts.size() && i < known->size(); ++i)
                if ((*known)[i])
                    parts[i]->narrowedBy = query_.collection;
            return;
        }
    narrowed_.filter = narrowSearches(connection_, *query_.collection, query_.filter, rows);
    if (!commits_)
        return;
    PageBoundaries::Narrowing narrowing;
    // Assigning the filter replaced what the pointers in parts led to, so the parts are collected
    // again.
    for (const query::Filter *part : query::searchParts(narrowed_.filter))
        narrowing.push_back(part->narrowedBy != nullptr);
    boundaries_.rememberNarrowing(key(), *commits_, std::move(narrowing));
}

bool PageRows::readRow()
{
    // Stopping at left_ == 0 before stepping keeps a used-up limit from being taken for the end of
    // the result in the loop below.
    if (!statement_ || left_ == 0)
        return false;
    while (!statement_->step()) {
        // With no part left the result itself has ended, and an empty row stored at next_ tells
        // later pages so.
        if (part_ == 0) {
            statement_.reset();
            if (commits_)
                boundaries_.remember(key(), *commits_, next_, {});
            return false;
        }
        nextPart();
    }
    --left_;
    return true;
}

void PageRows::nextPart()
{
    --part_;
    statement_.emplace(
        connection_.prepare(sql::selectPagePart(connection_.dialect(), narrowed_, after_, part_, left_)));
}

const std::string &PageRows::key()
{
    if (key_.empty())
        key_ = queryKey(connection_.dialect(), query_);
    return key_;
}

// The current row's order values, read as their fields' kinds, as the boundary of the row at
// `offset`. Fields kept as JSON text are not compared; a row sorted by one is not remembered.
void PageRows::rememberCurrent(std::int64_t offset)
{
    if (!commits_)
        return;
    // One column lies between the fields and seq: with 12 fields, they are columns 0 to 11 and seq
    // is 13.
    const int seqColumn = static_cast<int>(query_.collection->fields.size()) + 1;
    PageBoundaries::Row values;
    for (const schema::Field *field : sql::orderColumns(query_.sort)) {
        // A field's position in the collection's array is its column number; a null field stands
        // for seq.
        const int column = field ? static_cast<int>(field - query_.collection->fields.data()) : seqColumn;
        if (statement_->isNull(column))
            values.emplace_back(nullptr);
        else if (!field || field->kind == schema::Kind::Integer || field->kind == schema::Kind::Boolean)
            values.emplace_back(statement_->integer(column));
        else if (!field->storedAsJson())
            values.emplace_back(statement_->text(column));
        else
            return;
    }
    boundaries_.remember(key(), *commits_, offset, std::move(values));
}

} // namespace curavel::store
