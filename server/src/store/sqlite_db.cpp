#include "store/sqlite_db.h"

#include "query/regex_function.h"

namespace curavel::store {

namespace {

// Distinct query shapes stay few (one per screen and filter combination); the bound keeps a hostile
// stream of odd shapes from growing the cache without end.
constexpr std::size_t statementCacheLimit = 256;

[[noreturn]] void throwFor(sqlite3 *db, int code, const std::string &doing)
{
    throw DatabaseError(doing + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code)), code);
}

} // namespace

Statement::~Statement()
{
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

void Statement::bind(int index, const SqlValue &value)
{
    int code = SQLITE_OK;
    if (std::holds_alternative<std::nullptr_t>(value))
        code = sqlite3_bind_null(statement_, index);
    else if (const auto *integer = std::get_if<std::int64_t>(&value))
        code = sqlite3_bind_int64(statement_, index, *integer);
    else if (const auto *real = std::get_if<double>(&value))
        code = sqlite3_bind_double(statement_, index, *real);
    else {
        const auto &text = std::get<std::string>(value);
        code = sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    if (code != SQLITE_OK)
        throwFor(sqlite3_db_handle(statement_), code, "binding a query parameter");
}

bool Statement::step()
{
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    throwFor(sqlite3_db_handle(statement_), code, "running a query");
}

void Statement::run()
{
    while (step()) {
    }
}

std::string Statement::text(int column) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
    return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
}

Connection::Connection(const std::filesystem::path &file)
{
    const int code = sqlite3_open_v2(file.c_str(), &db_,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        const std::string message = "opening the camp database " + file.string() + ": " +
                                    (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
        sqlite3_close_v2(db_);
        throw DatabaseError(message, code);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Writers wait for each other instead of failing at once; every write runs in BEGIN IMMEDIATE.
    sqlite3_busy_timeout(db_, 10000);
    // Memory-mapped reads share the operating system's page cache between the worker threads'
    // connections instead of copying pages into each one.
    execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF; "
            "PRAGMA trusted_schema=OFF; PRAGMA mmap_size=268435456; PRAGMA cache_size=-8192;");
    query::registerRegexFunction(db_);
}

Connection::~Connection()
{
    for (auto &[sql, statement] : statements_)
        sqlite3_finalize(statement);
    sqlite3_close_v2(db_);
}

Statement Connection::prepare(const std::string &sql)
{
    if (auto found = statements_.find(sql); found != statements_.end())
        return Statement(found->second);
    if (statements_.size() >= statementCacheLimit) {
        for (auto &[text, statement] : statements_)
            sqlite3_finalize(statement);
        statements_.clear();
    }
    sqlite3_stmt *statement = nullptr;
    const int code = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()) + 1,
                                        SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (code != SQLITE_OK)
        fail("preparing a query");
    statements_.emplace(sql, statement);
    return Statement(statement);
}

void Connection::execute(const std::string &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("changing the camp database: " + message, sqlite3_errcode(db_));
    }
}

void Connection::executeQuietly(const std::string &sql) noexcept
{
    sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
}

void Connection::fail(const std::string &doing) const
{
    throwFor(db_, sqlite3_errcode(db_), doing);
}

} // namespace curavel::store
