#pragma once

#include "store/database.h"

#include <libpq-fe.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace curavel::store {

// One connection to a PostgreSQL database, working in one camp's schema. Statements are prepared
// on the server once per connection and text; values travel as parameters in text form, their
// types taken from where they stand, never spliced into the statement's text.
class PostgresConnection final : public Connection
{
public:
    // `conninfo`: a libpq connection string or URL. `schema`: the camp's schema, a name already
    // checked to be plain (lowercase letters, digits, "_").
    PostgresConnection(const std::string &conninfo, const std::string &schema);
    ~PostgresConnection() override;

    const sql::Dialect &dialect() const override;
    const SearchIndex &searchIndex() const override;
    Statement prepare(const std::string &sql) override;
    using Connection::prepare;
    void execute(const std::string &sql) override;
    void executeQuietly(const std::string &sql) noexcept override;
    std::int64_t changes() override { return changes_; }
    std::int64_t lastInsertId() override;
    // Writers of one camp take its lock in turn, so that a write reads what the one before it
    // committed, as with SQLite's single writer.
    std::string_view beginWriting() const override
    {
        return "BEGIN; SELECT pg_advisory_xact_lock(hashtext(current_schema()))";
    }
    std::string_view beginReading() const override { return "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"; }
    // Other server instances and commands may write the same database.
    bool takeSnapshot() override { return false; }
    int layoutVersion() override;
    void setLayoutVersion(int version) override;
    std::vector<std::string> columnsOf(std::string_view table) override;

    // Runs the statement `sql` with `values` (nullopt: NULL); the result is the caller's to clear.
    PGresult *run(const std::string &sql, const std::vector<std::optional<std::string>> &values);

private:
    // The name of the server-side statement of `sql`, prepared on first use.
    const std::string &statementFor(const std::string &sql);

    PGconn *connection_ = nullptr;
    std::unordered_map<std::string, std::string> statements_;
    std::int64_t changes_ = 0;
};

} // namespace curavel::store
