/*
 * Adds a column to an existing table, with the column type taken from the connection's dialect.
 */
#include "store/layout_columns.h"

#include "sql/dialect.h"
#include "sql/fragment.h"
#include "store/database.h"

#include <algorithm>

namespace curavel::store {

void addColumnIfMissing(Connection &connection, const std::vector<std::string> &columns, std::string_view table,
                        std::string_view column, schema::Kind kind, std::string_view fallback)
{
    // Makes a repeated call harmless, provided `columns` is up to date: adding a column that
    // exists would fail.
    if (std::find(columns.begin(), columns.end(), column) != columns.end())
        return;
    connection.execute("ALTER TABLE " + sql::quotedName(table) + " ADD COLUMN " + sql::quotedName(column) + " " +
                       std::string(connection.dialect().columnType(kind)) + " DEFAULT " + std::string(fallback));
}

} // namespace curavel::store
