#pragma once

#include "sql/value.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace curavel::sql {
struct Fragment;
}

namespace curavel::store {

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
    // `inUse` is the flag of the connection's cache entry, cleared when this statement is done with;
    // without one the statement belongs to this object alone and is finalized with it.
    Statement(sqlite3_stmt *statement, bool *inUse) : statement_(statement), inUse_(inUse) {}
    Statement(Statement &&other) noexcept
        : statement_(std::exchange(other.statement_, nullptr)), inUse_(std::exchange(other.inUse_, nullptr))
    {}
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    // Resets and clears the bindings so the cached statement is ready for its next user.
    ~Statement();

    void bind(int index, const sql::Value &value);
    // True while a row is available.
    bool step();
    // Runs a statement that yields no rows.
    void run();

    int columnType(int column) const { return sqlite3_column_type(statement_, column); }
    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string text(int column) const;
    // The same without a copy, valid until the statement moves on.
    std::string_view textView(int column) const;
    bool isNull(int column) const { return columnType(column) == SQLITE_NULL; }

private:
    sqlite3_stmt *statement_;
    bool *inUse_;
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

    // A cached statement. While it is alive, preparing the same text again gives a statement of
    // its own, and the cache never finalizes it.
    Statement prepare(const std::string &sql);
    // The cached statement of a built one, its values bound.
    Statement prepare(const sql::Fragment &built);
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

    struct Cached
    {
        std::string sql;
        sqlite3_stmt *statement = nullptr;
        bool inUse = false;
    };

    sqlite3_stmt *compile(const std::string &sql);
    void evictIdle();

    sqlite3 *db_ = nullptr;
    // Most recently used first; the map finds an entry by its SQL text.
    std::list<Cached> recent_;
    std::unordered_map<std::string_view, std::list<Cached>::iterator> statements_;
};

} // namespace curavel::store
