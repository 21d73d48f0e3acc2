#include "sql/page_seek.h"

#include "query/search_parts.h"
#include "sql/dialect.h"
#include "sql/filter_sql.h"
#include "sql/statements.h"

namespace curavel::sql {

namespace {

void appendColumn(Fragment &out, const schema::Field *field)
{
    if (field)
        out.name(field->name);
    else
        out << "seq";
}

// Rows whose `column` comes after `value` in the direction given. Nulls sort first, so ascending
// everything non-null follows a null, and descending a null follows everything else (seq, the
// null column, is never null).
void appendAfter(Fragment &out, const schema::Field *column, bool descending, const Value &value)
{
    if (std::holds_alternative<std::nullptr_t>(value)) {
        if (descending) {
            out << "0";
            return;
        }
        appendColumn(out, column);
        out << " IS NOT NULL";
        return;
    }
    out << "(";
    appendColumn(out, column);
    out << (descending ? " < " : " > ");
    out.bind(value);
    if (descending && column) {
        out << " OR ";
        appendColumn(out, column);
        out << " IS NULL";
    }
    out << ")";
}

// Rows after `after` in the order of `columns`: equal on the first keys and after on the next one.
// The leading key also gets a plain range the sort index can seek to, where the rows after hold
// no nulls of it: ascending, or descending by seq. (Descending by a field, the nulls at the end
// leave the walk to start at the first row and stop at the page.)
void appendFollowing(Fragment &out, const std::vector<const schema::Field *> &columns,
                     const std::vector<query::SortKey> &sort, const std::vector<Value> &after)
{
    const auto descending = [&](std::size_t i) { return i < sort.size() && sort[i].descending; };
    if ((!descending(0) || !columns[0]) && !std::holds_alternative<std::nullptr_t>(after[0])) {
        appendColumn(out, columns[0]);
        out << (descending(0) ? " <= " : " >= ");
        out.bind(after[0]) << " AND ";
    }
    out << "(";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        out << (i == 0 ? "(" : " OR (");
        for (std::size_t j = 0; j < i; ++j) {
            appendColumn(out, columns[j]);
            out << " IS ";
            out.bind(after[j]) << " AND ";
        }
        appendAfter(out, columns[i], descending(i), after[i]);
        out << ")";
    }
    out << ")";
}

void appendSelect(Fragment &out, const query::FindQuery &query)
{
    out << "SELECT " << storedColumns(*query.collection) << ", seq FROM ";
    out.dialect->appendSource(out, query.collection->name, query::isNarrowed(query.filter));
    out << " WHERE ";
}

void appendRest(Fragment &out, const query::FindQuery &query, std::int64_t limit, std::int64_t offset)
{
    out << " ORDER BY ";
    appendOrder(out, query.sort);
    out << " LIMIT ";
    out.bind(limit) << " OFFSET ";
    out.bind(offset);
}

} // namespace

std::vector<const schema::Field *> orderColumns(const std::vector<query::SortKey> &sort)
{
    std::vector<const schema::Field *> columns;
    for (const auto &key : sort) {
        columns.push_back(key.field);
        if (!key.field)
            return columns;
    }
    columns.push_back(nullptr);
    return columns;
}

Fragment selectPageAfter(const Dialect &dialect, const query::FindQuery &query, const std::vector<Value> *after,
                         std::int64_t limit, std::int64_t offset)
{
    Fragment out(dialect);
    appendSelect(out, query);
    if (after) {
        out << "(";
        appendFilter(out, query.filter);
        out << ") AND ";
        appendFollowing(out, orderColumns(query.sort), query.sort, *after);
    } else {
        appendFilter(out, query.filter);
    }
    appendRest(out, query, limit, offset);
    return out;
}

Fragment selectPagePart(const Dialect &dialect, const query::FindQuery &query, const std::vector<Value> &after,
                        std::size_t equal, std::int64_t limit)
{
    const auto columns = orderColumns(query.sort);
    Fragment out(dialect);
    appendSelect(out, query);
    out << "(";
    appendFilter(out, query.filter);
    out << ") AND ";
    for (std::size_t i = 0; i < equal; ++i) {
        appendColumn(out, columns[i]);
        out << " IS ";
        out.bind(after[i]) << " AND ";
    }
    appendAfter(out, columns[equal], equal < query.sort.size() && query.sort[equal].descending, after[equal]);
    appendRest(out, query, limit, 0);
    return out;
}

} // namespace curavel::sql
