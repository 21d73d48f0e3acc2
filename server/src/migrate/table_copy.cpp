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

std::int64_t copyTable(store::Connection &from, store::Connection &to, const std::string &table)
{
    const auto columns = from.columnsOf(table);
    auto targetColumns = to.columnsOf(table);
    auto sourceColumns = columns;
    std::sort(sourceColumns.begin(), sourceColumns.end());
    std::sort(targetColumns.begin(), targetColumns.end());
    if (sourceColumns != targetColumns)
        throw std::runtime_error("the table " + table + " has other columns on the target than on the source");

    std::string list, values;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        list += (i ? ", " : "") + sql::quotedName(columns[i]);
        values += (i ? ", " : "") + to.dialect().placeholder(i + 1);
    }
    auto read = from.prepare("SELECT " + list + " FROM " + sql::quotedName(table) + " ORDER BY seq");
    const std::string insert = "INSERT INTO " + sql::quotedName(table) + " (" + list + ") " +
        std::string(to.dialect().givenSequence()) + " VALUES (" + values + ")";
    std::vector<bool> integers;
    for (const auto &column : columns)
        integers.push_back(holdsIntegers(table, column));

    std::int64_t rows = 0;
    while (read.step()) {
        auto write = to.prepare(insert);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const int column = static_cast<int>(i);
            if (read.isNull(column))
                write.bind(column + 1, nullptr);
            else if (integers[i])
                write.bind(column + 1, read.integer(column));
            else
                write.bind(column + 1, read.text(column));
        }
        write.run();
        ++rows;
    }
    if (const std::string catchUp = to.dialect().sequenceAfterCopy(table); !catchUp.empty())
        to.prepare(catchUp).run();
    return rows;
}

// The search index entries of the copied records, as the store's own inserts would have made them.
void indexCopiedRecords(store::Connection &to)
{
    for (const auto &collection : schema::collections()) {
        if (collection.searchable.empty())
            continue;
        std::vector<std::int64_t> seqs;
        auto read = to.prepare("SELECT seq FROM " + sql::quotedName(collection.name));
        while (read.step())
            seqs.push_back(read.integer(0));
        to.searchIndex().refresh(to, collection, seqs);
    }
}

} // namespace

RowCounts copyTables(store::Connection &from, store::Connection &to)
{
    RowCounts copied;
    for (const auto &table : tableNames())
        copied[table] = copyTable(from, to, table);
    indexCopiedRecords(to);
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
