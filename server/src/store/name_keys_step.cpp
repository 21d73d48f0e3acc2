/*
 * Fills a key column, derived from a name column, for the records already stored in two tables.
 * fillNameKeys hands each table to addKeys, which adds the column, reads the names in seq order to
 * decide which records get a key, and only then writes those keys back.
 */
#include "store/name_keys_step.h"

#include "schema/name_key.h"
#include "sql/dialect.h"
#include "sql/fragment.h"
#include "store/database.h"
#include "store/layout_columns.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace curavel::store {

namespace {

struct NamedTable
{
    std::string_view table;
    std::string_view name;
    std::string_view key;
};

// As the tables were when the step was written: a later layout adds its own step.
constexpr NamedTable namedTables[] = {{"AdminStaff", "staffContact", "userNameKey"},
                                      {"AccessLevel", "accessName", "accessNameKey"}};

void addKeys(Connection &connection, const NamedTable &named)
{
    const auto columns = connection.columnsOf(named.table);
    const auto has = [&](std::string_view column) {
        return std::find(columns.begin(), columns.end(), column) != columns.end();
    };
    const std::string table = sql::quotedName(named.table);
    const std::string key = sql::quotedName(named.key);
    addColumnIfMissing(connection, columns, named.table, named.key, schema::Kind::Text);
    // A table that has never held a record may not have its columns yet.
    if (!has(named.name) || !has("status"))
        return;

    // Collected first and written after the block below, so that the SELECT is closed before the
    // table it reads is updated.
    std::vector<std::pair<std::int64_t, std::string>> keys;
    {
        std::set<std::string> taken; // by the active records read so far
        auto rows = connection.prepare("SELECT seq, " + sql::quotedName(named.name) + ", status FROM " + table +
                                       " ORDER BY seq");
        while (rows.step()) {
            const std::string nameKey = rows.isNull(1) ? "" : schema::nameKey(rows.textView(1));
            const bool active = rows.integer(2) != 0;
            // Reading by seq lets the earliest active record win; an inactive one gets its key
            // without claiming it. With one name at seq 1 (active), 2 (inactive) and 3 (active),
            // rows 1 and 2 get the key and 3 is skipped.
            if (nameKey.empty() || (active && !taken.insert(nameKey).second))
                continue;
            keys.emplace_back(rows.integer(0), nameKey);
        }
    }
    const std::string update = "UPDATE " + table + " SET " + key + " = " + connection.dialect().placeholder(1) +
        " WHERE seq = " + connection.dialect().placeholder(2);
    for (const auto &[seq, nameKey] : keys) {
        auto statement = connection.prepare(update);
        statement.bind(1, nameKey);
        statement.bind(2, seq);
        statement.run();
    }
}

} // namespace

void fillNameKeys(Connection &connection)
{
    for (const NamedTable &named : namedTables)
        addKeys(connection, named);
}

} // namespace curavel::store
