#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace curavel::store {

// A value bound to a statement parameter. Booleans travel as 0/1 integers.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

// Raised for failures of the database itself (disk full, corrupt file, locked too long). These are
// the server's problem, not the caller's, and end as a 500 reply.
class DatabaseError : public std::runtime_error
{
public:
    DatabaseError(const std::string &what, int code) : std::runtime_error(what), code(code) {}
    int code;
};

class Statement
{
public:
    explicit Statement(sqlite3_stmt *statement) : statement_(statement) {}
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    // Resets and clears the bindings so the cached statement is ready for its next user.
    ~Statement();

    void bind(int index, const SqlValue &value);
    // True while a row is available.
    bool step();
    // Runs a statement that yields no rows.
    void run();

    int columnType(int column) const { return sqlite3_column_type(statement_, column); }
    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string text(int column) const;
    bool isNull(int column) const { return columnType(column) == SQLITE_NULL; }

private:
    sqlite3_stmt *statement_;
};

// One open database file, used by one thread at a time. Prepared statements are kept per SQL text,
// so the same query shape is compiled once per connection.
class Connection
{
public:
    explicit Connection(const std::filesystem::path &file);
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection();

    // A cached statement; only one Statement per SQL text may be alive at a time.
    Statement prepare(const std::string &sql);
    // Runs one or more statements without parameters (schema changes, pragmas).
    void execute(const std::string &sql);
    // The same for clean-up on a failure path: errors are ignored, the first failure is what counts.
    void executeQuietly(const std::string &sql) noexcept;
    std::int64_t changes() const { return sqlite3_changes64(db_); }
    sqlite3 *handle() const { return db_; }

    // Nesting depth of CampStore::transaction on this connection.
    int transactionDepth = 0;

private:
    [[noreturn]] void fail(const std::string &doing) const;

    sqlite3 *db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt *> statements_;
};

} // namespace curavel::store
