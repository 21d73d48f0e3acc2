#include "store/migration.h"

#include "schema/collections.h"
#include "sql/dialect.h"
#include "sql/fragment.h"
#include "store/audit_table.h"
#include "store/batch_summaries_step.h"
#include "store/database.h"
#include "store/layout_columns.h"
#include "store/name_keys_step.h"
#include "store/patient_keys_step.h"
#include "store/search_index.h"
#include "store/timestamps.h"

#include <algorithm>

#include <functional>
#include <stdexcept>
#include <vector>

namespace curavel::store {

using schema::collections;
using schema::Default;
using schema::Field;
using schema::Kind;

namespace {

std::string sqlName(std::string_view name) { return sql::quotedName(name); }

// Each step moves the file from version N to N+1; never edit a published step, add a new one.
// Columns and indexes are not steps: they follow the collection table (syncDeclaredLayout), so a
// new field needs no step as long as it only adds.
const std::vector<std::function<void(Connection &)>> &migrations()
{
    static const std::vector<std::function<void(Connection &)>> steps{
        // 1: one table per collection; seq is the insertion order ($natural), _id the record's id.
        [](Connection &connection) {
            for (const auto &collection : collections())
                connection.execute("CREATE TABLE " + sqlName(collection.name) + " (" +
                                   std::string(connection.dialect().sequenceColumn()) +
                                   ", \"_id\" TEXT NOT NULL UNIQUE, " + sqlName(schema::extraColumn) + " " +
                                   std::string(connection.dialect().objectColumnType()) + " NOT NULL DEFAULT '{}')");
        },
        // 2: the audit trail.
        createAuditTrail,
        // 3: the keys that keep user names and access level names unique (their indexes follow).
        fillNameKeys,
        // 4: the print batches' summaries for the side panel.
        fillBatchSummaries,
        // 5: the keys the duplicate check at registration looks patients up by (their indexes follow).
        fillPatientKeys,
    };
    return steps;
}

std::string sqlText(std::string_view text)
{
    // Quotes are doubled, so it's becomes 'it''s'. A DEFAULT clause is part of the schema text and
    // cannot take bound values.
    std::string literal = "'";
    for (char c : text)
        literal += c == '\'' ? std::string("''") : std::string(1, c);
    return literal + "'";
}

// The value rows written before the column existed read as: the field's plain default.
std::string columnDefault(const Field &field)
{
    // The declared fallback decides first. Any fallback not listed here leaves the choice to the
    // kind: an integer gets 0, a list '[]' and plain text ''.
    switch (field.fallback) {
    case Default::Null: return "NULL";
    case Default::One: return "1";
    case Default::Text: return sqlText(field.defaultText);
    default: break;
    }
    switch (field.kind) {
    case Kind::Integer:
    case Kind::Boolean: return "0";
    case Kind::Timestamp: return sqlText(epochTimestamp);
    case Kind::Map: return "'{}'";
    case Kind::List: return "'[]'";
    case Kind::Any:
    case Kind::Reference: return "NULL";
    default: return "''";
    }
}

void syncDeclaredLayout(Connection &connection)
{
    for (const auto &collection : collections()) {
        const auto columns = connection.columnsOf(collection.name);
        for (const auto &field : collection.fields)
            addColumnIfMissing(connection, columns, collection.name, field.name, field.kind, columnDefault(field));
        for (const auto &index : collection.indexes) {
            std::string name = std::string(collection.name) + (index.unique ? "_unique" : "_by");
            std::string list;
            for (const auto &column : index.columns) {
                name += "_" + std::string(column);
                list += (list.empty() ? "" : ", ") + sqlName(column);
            }
            connection.execute(std::string("CREATE ") + (index.unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " +
                               sqlName(name) + " ON " + sqlName(collection.name) + " (" + list + ")" +
                               (index.where.empty() ? "" : " WHERE " + std::string(index.where)));
        }
    }
}

} // namespace

void migrate(Connection &connection)
{
    connection.execute(std::string(connection.beginWriting()));
    try {
        const int version = connection.layoutVersion();
        const auto &steps = migrations();
        if (version > static_cast<int>(steps.size()))
            throw std::runtime_error("the camp database was written by a newer server (layout " +
                                     std::to_string(version) + ")");
        for (auto step = static_cast<std::size_t>(version); step < steps.size(); ++step)
            steps[step](connection);
        syncDeclaredLayout(connection);
        connection.searchIndex().sync(connection);
        connection.setLayoutVersion(static_cast<int>(steps.size()));
        connection.execute("COMMIT");
    } catch (...) {
        connection.execute("ROLLBACK");
        throw;
    }
}

} // namespace curavel::store
