#pragma once

#include "store/database.h"

#include <libpq-fe.h>

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace curavel::store {

// How a connection sends its statements.
enum class Statements {
    // Prepared on the server once per connection, camp and text, their plans kept.
    Prepared,
    // Sent whole with each run and planned for its values: for a pooler in transaction mode that
    // keeps no prepared statements (PgBouncer before 1.21), where the next transaction may run on
    // another server connection.
    Unprepared,
};

// One connection to a PostgreSQL database. Each transaction names the camp schema it works in and
// sets what it needs for itself (SET LOCAL), so that the connection carries no state from one
// transaction to the next and works through a pooler in transaction mode (PgBouncer's
// pool_mode = transaction). Values travel as parameters in text form, their types taken from where
// they stand, never spliced into the statement's text.
class PostgresConnection final : public Connection
{
public:
    // `conninfo`: a libpq connection string or URL. Works in no camp until useSchema.
    explicit PostgresConnection(const std::string &conninfo, Statements statements = Statements::Prepared);
    // A connection of one camp, the schema `schema` (created when missing) also its session's search
    // path, for statements outside transactions (the operator's commands, the tests). `schema`: a
    // name already checked to be plain (lowercase letters, digits, "_").
    PostgresConnection(const std::string &conninfo, const std::string &schema);
    ~PostgresConnection() override;

    // Creates the camp schema `schema` when it is missing (and the trigram extension the searches use).
    void createSchema(const std::string &schema);
    // The camp schema that transactions begun from now on work in.
    void useSchema(const std::string &schema);
    // False once the connection is broken (the server gone, a transaction left open by a failure):
    // such a connection is closed, not used again. `afterIdling`: also reads what arrived meanwhile,
    // so that a connection the server has since closed shows as broken.
    bool usable(bool afterIdling);

    const sql::Dialect &dialect() const override;
    const SearchIndex &searchIndex() const override;
    Statement prepare(const std::string &sql) override;
    using Connection::prepare;
    void execute(const std::string &sql) override;
    void executeQuietly(const std::string &sql) noexcept override;
    // By COPY.
    std::unique_ptr<RowWriter> writeRows(const std::string &table, const std::vector<std::string> &columns) override;
    std::int64_t changes() override { return changes_; }
    std::int64_t lastInsertId() override;
    // Writers of one camp take its lock in turn, so that a write reads what the one before it
    // committed, as with SQLite's single writer.
    std::string beginWriting() const override;
    std::string beginReading() const override;
    // Other server instances and commands may write the same database.
    bool takeSnapshot() override { return false; }
    int layoutVersion() override;
    void setLayoutVersion(int version) override;
    std::vector<std::string> columnsOf(std::string_view table) override;

    // Runs the statement `sql` with `values` (nullopt: NULL); the result is the caller's to clear.
    PGresult *run(const std::string &sql, const std::vector<std::optional<std::string>> &values);

private:
    // What every transaction sets first: the camp's schema and the time-out of its statements.
    std::string transactionSettings() const;
    // The name of the server's statement of `sql` in the current camp, prepared on first use.
    std::string statementFor(const std::string &sql);

    PGconn *connection_ = nullptr;
    const Statements statements_;
    std::string schema_;
    std::int64_t changes_ = 0;
    // The prepared statements by camp and text, the most recently used first.
    std::list<std::pair<std::string, std::string>> recent_;
    std::unordered_map<std::string, std::list<std::pair<std::string, std::string>>::iterator> prepared_;
    std::uint64_t nextStatement_ = 0;
};

} // namespace curavel::store
