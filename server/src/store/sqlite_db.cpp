#include "store/sqlite_db.h"

#include "errors/disk_full.h"
#include "sql/fragment.h"
#include "sql/sqlite_dialect.h"
#include "store/search_index.h"
#include "store/sqlite_regex.h"

namespace curavel::store {

namespace {

// Distinct query shapes stay few (one per screen and filter combination); the bound keeps a hostile
// stream of odd shapes from growing the cache without end.
constexpr std::size_t statementCacheLimit = 256;

// A passive checkpoint every 1000 pages of journal, as SQLite does by default. Readers that always
// overlap keep such a journal from ever starting over, so past 4000 pages (16 MB) the committing
// writer waits for the readers of the moment to end their short reads and empties the journal.
// A checkpoint that cannot finish is tried again after the next commit.
constexpr int passiveCheckpointPages = 1000;
constexpr int truncatingCheckpointPages = 4000;

int checkpointAfterCommit(void *, sqlite3 *db, const char *schema, int journalPages)
{
    if (journalPages >= truncatingCheckpointPages)
        sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    else if (journalPages >= passiveCheckpointPages)
        sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

// A broken unique index names its columns: "UNIQUE constraint failed: Patient.campSeries, Patient.allocatedNo".
[[noreturn]] void throwFor(sqlite3 *db, int code, const std::string &doing)
{
    if ((code & 0xff) == SQLITE_FULL)
        refuseDiskFull(doing);
    const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    DatabaseError error(doing + ": " + message, code);
    const std::string marker = "UNIQUE constraint failed: ";
    if (code == SQLITE_CONSTRAINT_UNIQUE && message.starts_with(marker))
        error.duplicateColumns = message.substr(marker.size());
    throw error;
}

// SQLite's memory statistics take one process-wide mutex at every allocation, on which the worker
// threads' connections queue; nothing here reads them. The setting is taken only before SQLite
// starts, so the first connection makes it (where something else started SQLite first, it stays on
// and only costs that time).
void leaveOutMemoryStatistics() { [[maybe_unused]] static const int once = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); }

// A statement of the connection's cache (`inUse` is its entry's flag, cleared when this cursor is
// done with) or, without a flag, one of its own, finalized with it.
class SqliteCursor final : public Cursor
{
public:
    SqliteCursor(sqlite3_stmt *statement, bool *inUse) : statement_(statement), inUse_(inUse) {}
    SqliteCursor(const SqliteCursor &) = delete;
    SqliteCursor &operator=(const SqliteCursor &) = delete;
    // Resets and clears the bindings so the cached statement is ready for its next user.
    ~SqliteCursor() override
    {
        if (!inUse_) {
            sqlite3_finalize(statement_);
            return;
        }
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        *inUse_ = false;
    }

    void bind(int index, const sql::Value &value) override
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

    bool step() override
    {
        const int code = sqlite3_step(statement_);
        if (code == SQLITE_ROW)
            return true;
        if (code == SQLITE_DONE)
            return false;
        throwFor(sqlite3_db_handle(statement_), code, "running a query");
    }

    bool isNull(int column) const override { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    std::int64_t integer(int column) const override { return sqlite3_column_int64(statement_, column); }
    std::string_view textView(int column) const override
    {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
        return bytes ? std::string_view(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                     : std::string_view();
    }

private:
    sqlite3_stmt *statement_;
    bool *inUse_;
};

} // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path &file)
{
    leaveOutMemoryStatistics();
    const int code =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        const std::string message =
            "opening the camp database " + file.string() + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
        sqlite3_close_v2(db_);
        throw DatabaseError(message, code);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Plans never depend on bound values. Otherwise a filter value compared with a partial index's
    // condition marks the cached statement to be parsed and planned again at every new binding,
    // which cost a list page more than reading its rows.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_QPSG, 1, nullptr);
    // The server's own writers take turns before they begin (GroupedWrites) and never wait here;
    // this covers other processes reading the file (a backup) and checkpoints waiting for readers.
    sqlite3_busy_timeout(db_, 10000);
    // Memory-mapped reads share the operating system's page cache between the worker threads'
    // connections instead of copying pages into each one.
    execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF; "
            "PRAGMA trusted_schema=OFF; PRAGMA mmap_size=268435456; PRAGMA cache_size=-8192; "
            "PRAGMA journal_size_limit=67108864;");
    sqlite3_wal_hook(db_, checkpointAfterCommit, nullptr);
    registerRegexFunction(db_);
}

SqliteConnection::~SqliteConnection()
{
    for (auto &entry : recent_)
        sqlite3_finalize(entry.statement);
    sqlite3_close_v2(db_);
}

Statement SqliteConnection::prepare(const std::string &sql)
{
    if (auto found = statements_.find(sql); found != statements_.end()) {
        Cached &entry = *found->second;
        if (entry.inUse) // the same query nested in itself: a statement of its own, not shared
            return Statement(std::make_unique<SqliteCursor>(compile(sql), nullptr));
        recent_.splice(recent_.begin(), recent_, found->second);
        entry.inUse = true;
        return Statement(std::make_unique<SqliteCursor>(entry.statement, &entry.inUse));
    }
    if (statements_.size() >= statementCacheLimit)
        evictIdle();
    Cached &entry = recent_.emplace_front(Cached{sql, compile(sql), true});
    statements_.emplace(entry.sql, recent_.begin());
    return Statement(std::make_unique<SqliteCursor>(entry.statement, &entry.inUse));
}

sqlite3_stmt *SqliteConnection::compile(const std::string &sql)
{
    sqlite3_stmt *statement = nullptr;
    const int code = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()) + 1, SQLITE_PREPARE_PERSISTENT,
                                        &statement, nullptr);
    if (code != SQLITE_OK)
        fail("preparing a query");
    return statement;
}

// Finalizes the least recently used statement nobody is running; when all are running (never in
// practice), the cache grows past its bound for a while rather than pull one from under its user.
void SqliteConnection::evictIdle()
{
    for (auto entry = recent_.rbegin(); entry != recent_.rend(); ++entry) {
        if (entry->inUse)
            continue;
        sqlite3_finalize(entry->statement);
        statements_.erase(entry->sql);
        recent_.erase(std::next(entry).base());
        return;
    }
}

void SqliteConnection::execute(const std::string &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        if ((sqlite3_extended_errcode(db_) & 0xff) == SQLITE_FULL)
            refuseDiskFull("changing the camp database: " + message);
        throw DatabaseError("changing the camp database: " + message, sqlite3_errcode(db_));
    }
}

void SqliteConnection::executeQuietly(const std::string &sql) noexcept
{
    sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
}

void SqliteConnection::fail(const std::string &doing) const { throwFor(db_, sqlite3_errcode(db_), doing); }

const sql::Dialect &SqliteConnection::dialect() const { return sql::sqliteDialect(); }

const SearchIndex &SqliteConnection::searchIndex() const { return fullTextSearchIndex(); }

int SqliteConnection::layoutVersion()
{
    auto statement = prepare("PRAGMA user_version");
    statement.step();
    return static_cast<int>(statement.integer(0));
}

void SqliteConnection::setLayoutVersion(int version) { execute("PRAGMA user_version = " + std::to_string(version)); }

std::vector<std::string> SqliteConnection::columnsOf(std::string_view table)
{
    std::vector<std::string> names;
    auto statement = prepare("SELECT name FROM pragma_table_info(?)");
    statement.bind(1, std::string(table));
    while (statement.step())
        names.push_back(statement.text(0));
    return names;
}

} // namespace curavel::store
