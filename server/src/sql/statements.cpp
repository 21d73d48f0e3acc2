/*
 * Builds the SQL for reading, counting, adding and changing records, and runs none of it: each
 * function returns a Fragment for the caller to prepare. Text and bound values are appended to the
 * same Fragment from left to right, so the order of the calls is the order of the parameters. The
 * values callers pass are bound, while table and column names are written into the text. The
 * filter goes through appendFilter, and what differs between engines comes from the dialect.
 */
#include "sql/statements.h"

#include "query/search_parts.h"
#include "sql/dialect.h"
#include "sql/filter_sql.h"

namespace curavel::sql {

std::string storedColumns(const schema::Collection &collection)
{
    // The extra column closes the list, so each field can carry its own comma and a collection
    // without fields still gives a valid list.
    std::string columns;
    for (const auto &field : collection.fields)
        columns += quotedName(field.name) + ", ";
    return columns + quotedName(schema::extraColumn);
}

Fragment selectStored(const Dialect &dialect, const schema::Collection &collection, const query::Filter &filter,
                      const std::vector<query::SortKey> &sort, std::int64_t limit, std::int64_t offset)
{
    Fragment out(dialect);
    out << "SELECT " << storedColumns(collection) << " FROM ";
    dialect.appendSource(out, collection.name, query::isNarrowed(filter));
    out << " WHERE ";
    appendFilter(out, filter);
    out << " ORDER BY ";
    appendOrder(out, sort);
    out << " LIMIT ";
    out.bind(limit) << " OFFSET ";
    out.bind(offset);
    return out;
}

Fragment selectPage(const Dialect &dialect, const query::FindQuery &query, const query::Paging &paging)
{
    // With a page size of 20 this asks for 21 rows; the 21st tells the caller that a further page
    // exists.
    return selectStored(dialect, *query.collection, query.filter, query.sort, paging.size + 1, paging.offset());
}

Fragment selectDistinct(const Dialect &dialect, const schema::Collection &collection, const schema::Field &field,
                        const query::Filter &filter, std::int64_t limit)
{
    const std::string column = quotedName(field.name);
    Fragment out(dialect);
    out << "SELECT DISTINCT " << column << " FROM ";
    dialect.appendSource(out, collection.name, query::isNarrowed(filter));
    out << " WHERE ";
    appendFilter(out, filter);
    // The text goes on with AND, so appendFilter must have written a complete condition, even for
    // a filter that matches everything. A NULL value drops out too, since NULL <> '' is not true
    // in SQL.
    out << " AND status = 1 AND " << column << " <> '' ORDER BY " << column << " LIMIT ";
    out.bind(limit);
    return out;
}

Fragment countCandidates(const Dialect &dialect, const schema::Collection &collection, const query::Filter &part,
                         std::int64_t after, std::int64_t limit)
{
    Fragment out(dialect);
    // The LIMIT sits inside the counted subquery, so counting stops early: with a limit of 1000
    // and 5000 candidates the result is 1000, which means "at least 1000".
    out << "SELECT count(*) FROM (SELECT seq FROM (";
    dialect.appendSearchCandidates(out, collection.name, searchTerms(part));
    out << ") AS found WHERE seq > ";
    out.bind(after) << " LIMIT ";
    out.bind(limit) << ") AS candidates";
    return out;
}

Fragment selectSequences(const Dialect &dialect, const schema::Collection &collection, const query::Filter &filter)
{
    Fragment out(dialect);
    out << "SELECT seq FROM ";
    out.name(collection.name) << " WHERE ";
    appendFilter(out, filter);
    return out;
}

Fragment countActiveNaming(const Dialect &dialect, const schema::Collection &collection, const schema::Field &field,
                           const std::string &id)
{
    Fragment out(dialect);
    out << "SELECT count(*) FROM ";
    out.name(collection.name) << " WHERE ";
    out.name(field.name) << " = ";
    // Counts every status other than 0, where selectDistinct takes 1 alone.
    out.bind(id) << " AND status <> 0";
    return out;
}

Fragment insertStored(const Dialect &dialect, const schema::Collection &collection, const Json &record,
                      const Json &extra)
{
    Fragment out(dialect);
    out << "INSERT INTO ";
    out.name(collection.name) << " (" << storedColumns(collection) << ") VALUES (";
    for (const auto &field : collection.fields) {
        // Values follow the same loop order as storedColumns, and the two must change together.
        // The record must hold every declared field, because operator[] on a const Json does not
        // add a missing key.
        out.bind(toSql(field, record[std::string(field.name)]));
        out << ", ";
    }
    out.bind(extra.dump()) << ")";
    return out;
}

Fragment updateMatches(const Dialect &dialect, const schema::Collection &collection, const query::Filter &filter,
                       const Json &values, const Json &extra)
{
    Fragment out(dialect);
    out << "UPDATE ";
    out.name(collection.name) << " SET ";
    bool first = true;
    for (const auto &item : values.items()) {
        out << (first ? "" : ", ");
        first = false;
        out.name(item.key()) << " = ";
        // The key must name a declared field, since the looked-up field is dereferenced; other
        // keys belong in extra.
        out.bind(toSql(*collection.field(item.key()), item.value()));
    }
    if (!extra.empty()) {
        const std::string column = quotedName(schema::extraColumn);
        // Without declared values this is the first assignment and takes no comma. At least one of
        // values and extra must hold a key, because SET needs an assignment.
        out << (first ? "" : ", ") << column << " = ";
        dialect.appendJsonWith(out, column, extra);
    }
    out << " WHERE ";
    appendFilter(out, filter);
    return out;
}

} // namespace curavel::sql
