#include "store/postgres_db.h"

#include "errors/disk_full.h"
#include "errors/refusal.h"
#include "sql/fragment.h"
#include "sql/postgres_dialect.h"
#include "store/search_index.h"

#include <charconv>
#include <cstdio>

namespace curavel::store {

namespace {

// Prepared statements kept per connection (over all camps), the least recently used given up first.
constexpr std::size_t statementCacheLimit = 256;

// Bounds every statement, a regular expression's match above all: PostgreSQL's engine backtracks,
// so a pattern made to explode ends here (and so does a wait for the camp's write lock).
constexpr const char *statementTimeout = "10s";

// The SQLSTATE of a unique index broken by a write.
constexpr std::string_view uniqueViolation = "23505";
// The SQLSTATE of a prepared statement the server connection does not have.
constexpr std::string_view missingStatement = "26000";
// The SQLSTATE of a pattern PostgreSQL's regex engine refuses (too complex, say).
constexpr std::string_view invalidPattern = "2201B";
// The SQLSTATE of a statement stopped by statementTimeout.
constexpr std::string_view cancelledByTimeout = "57014";
// The SQLSTATE of a write the database server's disk has no room for.
constexpr std::string_view diskFull = "53100";

// How long a connection is waited for when the database does not answer (libpq waits for ever).
constexpr const char *connectTimeoutSeconds = "5";

std::string errorField(const PGresult *result, int field)
{
    const char *text = PQresultErrorField(result, field);
    return text ? text : "";
}

// The connection is lost, or the server is stopping or not yet ready (classes 08 and 57P): nothing
// wrong with the request, which may be tried again once the database is back.
bool lostTheDatabase(const PGresult *result, PGconn *connection)
{
    if (PQstatus(connection) == CONNECTION_BAD)
        return true;
    const std::string state = result ? errorField(result, PG_DIAG_SQLSTATE) : "";
    return state.starts_with("08") || state == "57P01" || state == "57P02" || state == "57P03";
}

// "Key (\"campSeries\", \"allocatedNo\")=(A, 7) already exists." names the columns of the index.
std::string duplicateColumns(const PGresult *result)
{
    const std::string table = errorField(result, PG_DIAG_TABLE_NAME);
    const std::string detail = errorField(result, PG_DIAG_MESSAGE_DETAIL);
    const auto open = detail.find("Key (");
    const auto close = detail.find(")=(");
    if (table.empty() || open == std::string::npos || close == std::string::npos || close < open)
        return table.empty() ? "" : table + ".";
    std::string columns;
    std::string column;
    auto flush = [&] {
        columns += (columns.empty() ? "" : ", ") + table + "." + column;
        column.clear();
    };
    for (const char c : std::string_view(detail).substr(open + 5, close - open - 5)) {
        if (c == ',')
            flush();
        else if (c != '"' && c != ' ')
            column += c;
    }
    flush();
    return columns;
}

[[noreturn]] void throwFor(PGresult *result, PGconn *connection, const std::string &doing)
{
    // A statement that ran out of time (a match that exploded, a long wait for the write lock) is a
    // busy server to the desk, which may try again, not a fault of the server.
    if (result && errorField(result, PG_DIAG_SQLSTATE) == cancelledByTimeout) {
        PQclear(result);
        throw Refusal(503, "NotAcceptableError: The Server Is Busy, Please Try Again", 1);
    }
    if (result && errorField(result, PG_DIAG_SQLSTATE) == invalidPattern) {
        PQclear(result);
        throw Refusal(406, "NotAcceptableError: Invalid Search Text");
    }
    const std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(connection);
    if (result && errorField(result, PG_DIAG_SQLSTATE) == diskFull) {
        PQclear(result);
        refuseDiskFull(doing + ": " + message);
    }
    if (lostTheDatabase(result, connection)) {
        PQclear(result);
        throw DatabaseUnavailable(doing + ": " + message);
    }
    // A prepared statement missing on the server connection: a pooler hands transactions around.
    const std::string hint = result && errorField(result, PG_DIAG_SQLSTATE) == missingStatement
        ? " (through a pooler in transaction mode, serve with --database-unprepared)"
        : "";
    DatabaseError error(doing + ": " + message + hint,
                        static_cast<int>(result ? PQresultStatus(result) : PGRES_FATAL_ERROR));
    if (result && errorField(result, PG_DIAG_SQLSTATE) == uniqueViolation)
        error.duplicateColumns = duplicateColumns(result);
    PQclear(result);
    throw error;
}

// A value in the text form PostgreSQL reads it in; none for NULL.
std::optional<std::string> textOf(const sql::Value &value)
{
    if (std::holds_alternative<std::nullptr_t>(value))
        return std::nullopt;
    if (const auto *integer = std::get_if<std::int64_t>(&value))
        return std::to_string(*integer);
    if (const auto *real = std::get_if<double>(&value)) {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", *real);
        return text;
    }
    return std::get<std::string>(value);
}

// Rows sent with COPY ... FROM STDIN in its text format, a buffer at a time: one statement for all
// of them instead of a round trip each.
class CopyWriter final : public RowWriter
{
public:
    CopyWriter(PGconn *raw, const std::string &table, const std::vector<std::string> &columns) : raw_(raw)
    {
        std::string list;
        for (const auto &column : columns)
            list += (list.empty() ? "" : ", ") + sql::quotedName(column);
        PGresult *started = PQexec(raw_, ("COPY " + sql::quotedName(table) + " (" + list + ") FROM STDIN").c_str());
        if (PQresultStatus(started) != PGRES_COPY_IN)
            throwFor(started, raw_, "copying rows into " + table);
        PQclear(started);
    }

    ~CopyWriter() override
    {
        if (!finished_)
            end("the copy was given up"); // the transaction's rollback undoes what arrived
    }

    void add(const std::vector<sql::Value> &row) override
    {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i)
                buffer_ += '\t';
            const auto text = textOf(row[i]);
            if (!text) {
                buffer_ += "\\N";
                continue;
            }
            for (const char c : *text) {
                switch (c) {
                case '\\': buffer_ += "\\\\"; break;
                case '\n': buffer_ += "\\n"; break;
                case '\r': buffer_ += "\\r"; break;
                case '\t': buffer_ += "\\t"; break;
                default: buffer_ += c;
                }
            }
        }
        buffer_ += '\n';
        if (buffer_.size() >= flushBytes)
            flush();
    }

    void finish() override
    {
        flush();
        finished_ = true;
        end(nullptr);
    }

private:
    static constexpr std::size_t flushBytes = 1 << 16;

    void flush()
    {
        if (!buffer_.empty() && PQputCopyData(raw_, buffer_.data(), static_cast<int>(buffer_.size())) != 1)
            throwFor(nullptr, raw_, "copying rows");
        buffer_.clear();
    }

    // Ends the copy, as given up with `failure` (when not null); raises what the server refused
    // unless giving up.
    void end(const char *failure)
    {
        PQputCopyEnd(raw_, failure);
        PGresult *result = PQgetResult(raw_);
        const bool stored = PQresultStatus(result) == PGRES_COMMAND_OK;
        for (PGresult *more = PQgetResult(raw_); more; more = PQgetResult(raw_))
            PQclear(more);
        if (stored || failure) {
            PQclear(result);
            return;
        }
        throwFor(result, raw_, "copying rows");
    }

    PGconn *raw_;
    std::string buffer_;
    bool finished_ = false;
};

// The rows of one run of a prepared statement, fetched whole when it is first stepped.
class PostgresCursor final : public Cursor
{
public:
    PostgresCursor(PostgresConnection &connection, std::string sql) : connection_(connection), sql_(std::move(sql)) {}
    PostgresCursor(const PostgresCursor &) = delete;
    PostgresCursor &operator=(const PostgresCursor &) = delete;
    ~PostgresCursor() override { PQclear(result_); }

    void bind(int index, const sql::Value &value) override
    {
        if (values_.size() < static_cast<std::size_t>(index))
            values_.resize(static_cast<std::size_t>(index));
        values_[static_cast<std::size_t>(index) - 1] = textOf(value);
    }

    bool step() override
    {
        if (!result_) {
            result_ = connection_.run(sql_, values_);
            row_ = -1;
        }
        return ++row_ < PQntuples(result_);
    }

    bool isNull(int column) const override { return PQgetisnull(result_, row_, column) != 0; }

    std::int64_t integer(int column) const override
    {
        const std::string_view text = textView(column);
        std::int64_t value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }

    std::string_view textView(int column) const override
    {
        return {PQgetvalue(result_, row_, column), static_cast<std::size_t>(PQgetlength(result_, row_, column))};
    }

private:
    PostgresConnection &connection_;
    const std::string sql_;
    std::vector<std::optional<std::string>> values_;
    PGresult *result_ = nullptr;
    int row_ = -1;
};

} // namespace

PostgresConnection::PostgresConnection(const std::string &conninfo, Statements statements) : statements_(statements)
{
    // The defaults come first, so that what the connection string sets wins; the encoding is a
    // setting of the connection's start, which poolers keep for it.
    const char *keywords[] = {"connect_timeout", "client_encoding", "dbname", nullptr};
    const char *values[] = {connectTimeoutSeconds, "UTF8", conninfo.c_str(), nullptr};
    connection_ = PQconnectdbParams(keywords, values, 1);
    if (PQstatus(connection_) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(connection_);
        PQfinish(connection_);
        throw DatabaseUnavailable("connecting to the PostgreSQL database: " + message);
    }
    // Notices ("already exists, skipping") are of no use to anyone.
    PQsetNoticeProcessor(
        connection_, [](void *, const char *) {}, nullptr);
}

PostgresConnection::PostgresConnection(const std::string &conninfo, const std::string &schema)
    : PostgresConnection(conninfo)
{
    createSchema(schema);
    useSchema(schema);
    execute("SET search_path = " + sql::quotedName(schema) + ", public; SET statement_timeout = '" + statementTimeout +
            "'");
}

PostgresConnection::~PostgresConnection() { PQfinish(connection_); }

void PostgresConnection::createSchema(const std::string &schema)
{
    // Connections of several servers may set up the same camp at once: one at a time, under a lock
    // of the whole database.
    execute("BEGIN; SELECT pg_advisory_xact_lock(hashtext('curavel camp schemas')); "
            "CREATE EXTENSION IF NOT EXISTS pg_trgm SCHEMA public; CREATE SCHEMA IF NOT EXISTS " +
            sql::quotedName(schema) + "; COMMIT");
}

void PostgresConnection::useSchema(const std::string &schema) { schema_ = schema; }

bool PostgresConnection::usable(bool afterIdling)
{
    if (afterIdling)
        PQconsumeInput(connection_);
    return PQstatus(connection_) == CONNECTION_OK && PQtransactionStatus(connection_) == PQTRANS_IDLE;
}

std::string PostgresConnection::transactionSettings() const
{
    return "; SET LOCAL search_path = " + sql::quotedName(schema_) + ", public; SET LOCAL statement_timeout = '" +
        statementTimeout + "'";
}

std::string PostgresConnection::beginWriting() const
{
    // The name's hash, as current_schema()'s inside the transaction.
    std::string literal = "'" + schema_ + "'";
    return "BEGIN" + transactionSettings() + "; SELECT pg_advisory_xact_lock(hashtext(" + literal + "))";
}

std::string PostgresConnection::beginReading() const
{
    return "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY" + transactionSettings();
}

const sql::Dialect &PostgresConnection::dialect() const { return sql::postgresDialect(); }

const SearchIndex &PostgresConnection::searchIndex() const { return trigramSearchIndex(); }

Statement PostgresConnection::prepare(const std::string &sql)
{
    return Statement(std::make_unique<PostgresCursor>(*this, sql));
}

std::string PostgresConnection::statementFor(const std::string &sql)
{
    // The tables a statement names are those of the search path it was prepared under.
    const std::string key = schema_ + '\0' + sql;
    if (const auto found = prepared_.find(key); found != prepared_.end()) {
        recent_.splice(recent_.begin(), recent_, found->second);
        return found->second->second;
    }
    if (prepared_.size() >= statementCacheLimit) {
        execute("DEALLOCATE " + recent_.back().second);
        prepared_.erase(recent_.back().first);
        recent_.pop_back();
    }
    std::string name = "s" + std::to_string(nextStatement_++);
    PGresult *prepared = PQprepare(connection_, name.c_str(), sql.c_str(), 0, nullptr);
    if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
        throwFor(prepared, connection_, "preparing a query");
    PQclear(prepared);
    recent_.emplace_front(key, name);
    prepared_.emplace(key, recent_.begin());
    return name;
}

PGresult *PostgresConnection::run(const std::string &sql, const std::vector<std::optional<std::string>> &values)
{
    std::vector<const char *> texts;
    texts.reserve(values.size());
    for (const auto &value : values)
        texts.push_back(value ? value->c_str() : nullptr);
    const int count = static_cast<int>(texts.size());
    PGresult *result = statements_ == Statements::Prepared
        ? PQexecPrepared(connection_, statementFor(sql).c_str(), count, texts.data(), nullptr, nullptr, 0)
        : PQexecParams(connection_, sql.c_str(), count, nullptr, texts.data(), nullptr, nullptr, 0);
    const auto status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        throwFor(result, connection_, "running a query");
    const char *changed = PQcmdTuples(result);
    changes_ = changed && *changed ? std::stoll(changed) : 0;
    return result;
}

void PostgresConnection::execute(const std::string &sql)
{
    PGresult *result = PQexec(connection_, sql.c_str());
    const auto status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        throwFor(result, connection_, "changing the camp database");
    PQclear(result);
}

void PostgresConnection::executeQuietly(const std::string &sql) noexcept { PQclear(PQexec(connection_, sql.c_str())); }

std::unique_ptr<RowWriter> PostgresConnection::writeRows(const std::string &table,
                                                         const std::vector<std::string> &columns)
{
    return std::make_unique<CopyWriter>(connection_, table, columns);
}

std::int64_t PostgresConnection::lastInsertId()
{
    auto statement = prepare("SELECT lastval()");
    statement.step();
    return statement.integer(0);
}

int PostgresConnection::layoutVersion()
{
    execute(R"(CREATE TABLE IF NOT EXISTS "CampLayout" ("version" INTEGER NOT NULL))");
    auto statement = prepare(R"(SELECT coalesce(max("version"), 0) FROM "CampLayout")");
    statement.step();
    return static_cast<int>(statement.integer(0));
}

void PostgresConnection::setLayoutVersion(int version)
{
    execute(R"(DELETE FROM "CampLayout"; INSERT INTO "CampLayout" VALUES ()" + std::to_string(version) + ")");
}

std::vector<std::string> PostgresConnection::columnsOf(std::string_view table)
{
    std::vector<std::string> names;
    sql::Fragment query(dialect());
    query << "SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() AND "
             "table_name = ";
    query.bind(std::string(table)) << " ORDER BY ordinal_position";
    auto statement = Connection::prepare(query);
    while (statement.step())
        names.push_back(statement.text(0));
    return names;
}

} // namespace curavel::store
