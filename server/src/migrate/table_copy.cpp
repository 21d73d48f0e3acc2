/*
 * Moves a camp's rows from one connection to another table by table, and reads the figures by
 * which two camps can be compared. Copying and counting take their tables from the same list, so
 * both results have the same keys.
 */
#include "migrate/table_copy.h"

#include "schema/collections.h"
#include "sql/dialect.h"
#include "sql/fragment.h"
#include "store/search_index.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace curavel::migrate {

namespace {

constexpr std::string_view auditTable = "AuditTrail";

std::vector<std::string> tableNames()
{
    std::vector<std::string> names;
    for (const auto &collection : schema::collections())
        names.emplace_back(collection.name);
    // The audit trail is added by hand because it is not taken from the schema's collections.
    names.emplace_back(auditTable);
    return names;
}

// Columns of whole numbers are bound as numbers, every other as the text stored, so that each engine
// keeps them in its own column type.
bool holdsIntegers(std::string_view table, const std::string &column)
{
    if (column == "seq")
        return true;
    if (table == auditTable)
        return false;
    for (const auto &field : schema::collectionNamed(table).fields)
        if (field.name == column)
            return field.kind == schema::Kind::Integer || field.kind == schema::Kind::Boolean;
    return false;
}

// Streams one table row by row, so only a single row is held here at a time. The source's column
// order serves both the SELECT and the writer, which keeps each value under its own name even when
// the target orders its columns differently.
std::int64_t copyTable(store::Connection &from, store::Connection &to, const std::string &table)
{
    const auto columns = from.columnsOf(table);
    auto targetColumns = to.columnsOf(table);
    auto sourceColumns = columns;
    // Sorted copies are compared, so a different order passes while a missing or additional column
    // is refused before any row is read.
    std::sort(sourceColumns.begin(), sourceColumns.end());
    std::sort(targetColumns.begin(), targetColumns.end());
    if (sourceColumns != targetColumns)
        throw std::runtime_error("the table " + table + " has other columns on the target than on the source");

    std::string list;
    for (std::size_t i = 0; i < columns.size(); ++i)
        list += (i ? ", " : "") + sql::quotedName(columns[i]);
    auto read = from.prepare("SELECT " + list + " FROM " + sql::quotedName(table) + " ORDER BY seq");
    const auto write = to.writeRows(table, columns);
    // Worked out once per column, as the answer is the same for every row.
    std::vector<bool> integers;
    for (const auto &column : columns)
        integers.push_back(holdsIntegers(table, column));

    std::int64_t rows = 0;
    std::vector<sql::Value> row(columns.size());
    while (read.step()) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const int column = static_cast<int>(i);
            // Null is tested first so that it stays null and is not read as a number or a text.
            if (read.isNull(column))
                row[i] = nullptr;
            else if (integers[i])
                row[i] = read.integer(column);
            else
                row[i] = read.text(column);
        }
        write->add(row);
        ++rows;
    }
    write->finish();
    // Runs after finish(), when the rows have been handed over; a dialect that needs no such step
    // returns an empty statement.
    if (const std::string catchUp = to.dialect().sequenceAfterCopy(table); !catchUp.empty())
        to.prepare(catchUp).run();
    return rows;
}

} // namespace

RowCounts copyTables(store::Connection &from, store::Connection &to)
{
    RowCounts copied;
    // The tables are filled inside the callback, so that the target's search index can treat them
    // as one bulk load.
    to.searchIndex().bulkCopy(to, [&] {
        for (const auto &table : tableNames())
            copied[table] = copyTable(from, to, table);
    });
    return copied;
}

RowCounts countRows(store::Connection &connection)
{
    RowCounts counts;
    for (const auto &table : tableNames()) {
        auto count = connection.prepare("SELECT count(*) FROM " + sql::quotedName(table));
        count.step();
        counts[table] = count.integer(0);
    }
    return counts;
}

std::int64_t lastAuditNumber(store::Connection &connection)
{
    auto last = connection.prepare(std::string(connection.dialect().lastAuditNumber()));
    last.step();
    return last.integer(0);
}

} // namespace curavel::migrate
