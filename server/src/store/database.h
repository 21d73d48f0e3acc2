#pragma once

#include "sql/value.h"
#include "store/committed_writes.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace curavel::sql {
class Dialect;
struct Fragment;
} // namespace curavel::sql

namespace curavel::store {

class SearchIndex;

// Raised for failures of the database itself (disk full, corrupt file, locked too long, the
// database server gone). These are the server's problem, not the caller's, and end as a 500 reply
// (but see DatabaseUnavailable).
class DatabaseError : public std::runtime_error
{
public:
    DatabaseError(const std::string &what, int code) : std::runtime_error(what), code(code) {}
    int code;
    // A write that would break a unique index names its columns here, each as "Table.column",
    // joined by ", " (empty for every other failure).
    std::string duplicateColumns;
};

// The database cannot be reached now: it is down or restarting, the connection to it was lost, or
// every connection the server may open is in use. Trying again later may well succeed, so a desk is
// answered 503 "The Server Is Busy, Please Try Again"; the message says what the operator can check.
class DatabaseUnavailable : public DatabaseError
{
public:
    explicit DatabaseUnavailable(const std::string &what) : DatabaseError(what, 0) {}
};

// A prepared statement of one engine while one caller runs it.
class Cursor
{
public:
    virtual ~Cursor() = default;
    virtual void bind(int index, const sql::Value &value) = 0;
    virtual bool step() = 0;
    virtual bool isNull(int column) const = 0;
    virtual std::int64_t integer(int column) const = 0;
    // Valid until the cursor moves on.
    virtual std::string_view textView(int column) const = 0;
};

// A statement being run: parameters are counted from 1, columns from 0.
class Statement
{
public:
    explicit Statement(std::unique_ptr<Cursor> cursor) : cursor_(std::move(cursor)) {}

    void bind(int index, const sql::Value &value) { cursor_->bind(index, value); }
    // True while a row is available.
    bool step() { return cursor_->step(); }
    // Runs a statement that yields no rows.
    void run()
    {
        while (step()) {}
    }

    bool isNull(int column) const { return cursor_->isNull(column); }
    std::int64_t integer(int column) const { return cursor_->integer(column); }
    std::string text(int column) const { return std::string(textView(column)); }
    // The same without a copy, valid until the statement moves on.
    std::string_view textView(int column) const { return cursor_->textView(column); }

private:
    std::unique_ptr<Cursor> cursor_;
};

// Rows added to one table in bulk, each with a value for every column named (in that order).
class RowWriter
{
public:
    virtual ~RowWriter() = default;
    virtual void add(const std::vector<sql::Value> &row) = 0;
    // Stores what was added; rows left unfinished are not stored.
    virtual void finish() = 0;
};

// One connection to a camp's database, used by one thread at a time. What the store needs from a
// database engine; what differs in the text of statements is the engine's dialect.
class Connection
{
public:
    Connection() = default;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    virtual ~Connection() = default;

    virtual const sql::Dialect &dialect() const = 0;
    // How this engine keeps the search text of searchable fields.
    virtual const SearchIndex &searchIndex() const = 0;

    // A statement of `sql`, prepared once per connection and text.
    virtual Statement prepare(const std::string &sql) = 0;
    // The statement of a built one, its values bound.
    Statement prepare(const sql::Fragment &built);
    // Runs one or more statements without parameters (schema changes, transaction control).
    virtual void execute(const std::string &sql) = 0;
    // The same for clean-up on a failure path: errors are ignored, the first failure is what counts.
    virtual void executeQuietly(const std::string &sql) noexcept = 0;
    // Adds rows to `table` as they are given, the sequence column too (copying a camp). One
    // INSERT per row unless the engine has a faster way.
    virtual std::unique_ptr<RowWriter> writeRows(const std::string &table, const std::vector<std::string> &columns);
    // Rows changed by the last INSERT, UPDATE or DELETE.
    virtual std::int64_t changes() = 0;
    // The seq of the record the last INSERT added.
    virtual std::int64_t lastInsertId() = 0;

    // The statements that open a write transaction (one writer at a time per camp) and a read-only
    // one (one snapshot for the reads of a reply).
    virtual std::string beginWriting() const = 0;
    virtual std::string beginReading() const = 0;
    // Inside a transaction begun by beginReading, fixes its snapshot now. False when other processes
    // may write the same database, so that what this process counted of its own commits cannot tell
    // which state the snapshot holds.
    virtual bool takeSnapshot() = 0;

    // The number of the last migration step applied, and recording a new one.
    virtual int layoutVersion() = 0;
    virtual void setLayoutVersion(int version) = 0;
    // The names of the columns of `table` in their order, none when there is no such table.
    virtual std::vector<std::string> columnsOf(std::string_view table) = 0;

    // Nesting depth of CampStore::transaction on this connection.
    int transactionDepth = 0;
    // What the open write transaction has changed so far, told to the store's listener at its commit.
    CommittedWrites pendingWrites;
};

} // namespace curavel::store
