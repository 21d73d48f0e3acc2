/*
 * Keeps attempt counts, sign-up tickets and audit tails in three SQL tables, through statements
 * that run on PostgreSQL and SQLite alike. Each public method hands withConnection a lambda, which
 * prepares one statement, binds its values by number and reads any result before the connection is
 * given up. No state is cached in memory, so every call sees what other instances wrote. Rules
 * that must hold between instances (counting up, taking a ticket once, never moving a tail back)
 * sit inside single statements, not in a read followed by a write.
 */
#include "store/shared_state.h"

#include "sql/dialect.h"
#include "store/postgres_pool.h"
#include "store/sqlite_db.h"

#include <chrono>

namespace curavel::store {

namespace {

// The primary keys do more than index: the upserts below name (limiter, key) and (camp) as their
// conflict targets, which needs a unique constraint on exactly those columns. Times are BIGINT
// because PostgreSQL's INTEGER has 32 bits, too few for milliseconds since 1970. A table that
// already exists is left as it is, so editing a column here does not change existing databases.
const char *const kTables =
    "CREATE TABLE IF NOT EXISTS attempt_counts (limiter TEXT NOT NULL, key TEXT NOT NULL, tries INTEGER "
    "NOT NULL, last_ms BIGINT NOT NULL, PRIMARY KEY (limiter, key)); "
    "CREATE TABLE IF NOT EXISTS sign_up_tickets (id TEXT PRIMARY KEY, country_code TEXT NOT "
    "NULL, contact TEXT NOT NULL, expires_ms BIGINT NOT NULL); "
    "CREATE TABLE IF NOT EXISTS audit_tails (camp TEXT PRIMARY KEY, seq BIGINT NOT NULL, hash TEXT NOT NULL)";

// "?N" stands for the engine's placeholder of the Nth value (SQLite's count in order, so each
// statement here names its values in the order of their numbers).
Statement prepare(Connection &connection, const std::string &sql)
{
    std::string text;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        // Only one digit is read after the "?", so a statement can number its values 1 to 9; "?10"
        // would become placeholder 1 followed by a "0". Every "?" before another character counts
        // as a placeholder, even within a quoted SQL text.
        if (sql[i] == '?' && i + 1 < sql.size()) {
            text += connection.dialect().placeholder(std::size_t(sql[++i] - '0'));
            continue;
        }
        text += sql[i];
    }
    return connection.prepare(text);
}

} // namespace

// Without a pool, the lock is held until `work` has returned, so the statements it makes are gone
// before the next caller uses the connection. The mutex is not recursive: `work` must not call
// another method of this class, or it would wait for itself.
template <typename Work>
auto SharedState::withConnection(Work &&work) -> decltype(work(std::declval<Connection &>()))
{
    if (m_pool)
        return withPooledConnection(*m_pool, [&](PostgresConnection &connection) { return work(connection); });
    std::lock_guard lock(m_mutex);
    return work(*m_connection);
}

// The initialiser tests m_pool, not `pool`, which has been moved from by then; this relies on
// m_pool being declared before m_connection. Just one of the two is set, and withConnection
// chooses by the same test.
SharedState::SharedState(const std::filesystem::path &dataFolder, std::shared_ptr<PostgresPool> pool)
    : m_pool(std::move(pool)),
      m_connection(m_pool ? nullptr : std::make_unique<SqliteConnection>(dataFolder / "server.sqlite"))
{
    withConnection([](Connection &connection) {
        try {
            // A second failure is not caught: it leaves the constructor, so no object exists
            // without its tables.
            connection.execute(kTables);
        } catch (const DatabaseError &) {
            // Instances starting together race to create the tables; the one that lost finds them made.
            connection.execute(kTables);
        }
    });
}

std::optional<SharedState::Attempts> SharedState::attempts(const std::string &limiter, const std::string &key)
{
    return withConnection([&](Connection &connection) -> std::optional<Attempts> {
        Statement statement =
            prepare(connection, "SELECT tries, last_ms FROM attempt_counts WHERE limiter = ?1 AND key = ?2");
        statement.bind(1, limiter);
        statement.bind(2, key);
        // No row means nothing was counted for this key since it was last cleared or forgotten.
        if (!statement.step())
            return std::nullopt;
        return Attempts{int(statement.integer(0)), statement.integer(1)};
    });
}

void SharedState::countAttempt(const std::string &limiter, const std::string &key, std::int64_t nowMs)
{
    // Insert and increment are one statement, so simultaneous attempts are not lost. Calls at 1000
    // and 1500 for a new key leave tries 2 and last_ms 1500. The old count is written
    // attempt_counts.tries because PostgreSQL rejects a bare "tries" here as ambiguous with
    // excluded.tries.
    withConnection([&](Connection &connection) {
        Statement statement =
            prepare(connection,
                    "INSERT INTO attempt_counts (limiter, key, tries, last_ms) VALUES (?1, ?2, 1, ?3) "
                    "ON CONFLICT (limiter, key) DO UPDATE SET tries = attempt_counts.tries + 1, "
                    "last_ms = excluded.last_ms");
        statement.bind(1, limiter);
        statement.bind(2, key);
        statement.bind(3, nowMs);
        statement.run();
    });
}

void SharedState::clearAttempts(const std::string &limiter, const std::string &key)
{
    withConnection([&](Connection &connection) {
        Statement statement = prepare(connection, "DELETE FROM attempt_counts WHERE limiter = ?1 AND key = ?2");
        statement.bind(1, limiter);
        statement.bind(2, key);
        statement.run();
    });
}

std::vector<std::string> SharedState::keysWithAttempts(const std::string &limiter, int tries, std::int64_t sinceMs)
{
    // Both bounds are inclusive: with `tries` 5 and `sinceMs` 1000, a row of 5 tries last touched
    // at 1000 is listed, one of 4 tries is not.
    return withConnection([&](Connection &connection) {
        Statement statement =
            prepare(connection,
                    "SELECT key FROM attempt_counts WHERE limiter = ?1 AND tries >= ?2 AND last_ms >= ?3 ORDER BY key");
        statement.bind(1, limiter);
        statement.bind(2, std::int64_t(tries));
        statement.bind(3, sinceMs);
        std::vector<std::string> keys;
        while (statement.step())
            keys.push_back(statement.text(0));
        return keys;
    });
}

void SharedState::forgetAttempts(const std::string &limiter, std::int64_t beforeMs)
{
    // A count last touched exactly at `beforeMs` stays, so forgetting up to a time never drops a
    // key that keysWithAttempts would list from that same time.
    withConnection([&](Connection &connection) {
        Statement statement = prepare(connection, "DELETE FROM attempt_counts WHERE limiter = ?1 AND last_ms < ?2");
        statement.bind(1, limiter);
        statement.bind(2, beforeMs);
        statement.run();
    });
}

void SharedState::addTicket(const std::string &id, const Ticket &ticket)
{
    // A plain INSERT: an id already in the table breaks the primary key and fails, rather than
    // replacing the open ticket.
    withConnection([&](Connection &connection) {
        Statement statement = prepare(
            connection, "INSERT INTO sign_up_tickets (id, country_code, contact, expires_ms) VALUES (?1, ?2, ?3, ?4)");
        statement.bind(1, id);
        statement.bind(2, ticket.countryCode);
        statement.bind(3, ticket.contact);
        statement.bind(4, ticket.expiresMs);
        statement.run();
    });
}

std::optional<SharedState::Ticket> SharedState::takeTicket(const std::string &id)
{
    // DELETE with RETURNING finds, removes and reads the row in one step; a SELECT first would let
    // two instances read the same ticket. The expiry is not compared here, so the caller has to
    // look at expiresMs.
    return withConnection([&](Connection &connection) -> std::optional<Ticket> {
        Statement statement = prepare(
            connection, "DELETE FROM sign_up_tickets WHERE id = ?1 RETURNING country_code, contact, expires_ms");
        statement.bind(1, id);
        if (!statement.step())
            return std::nullopt;
        // The values are copied out while the statement still stands on its row, before run()
        // takes it further.
        Ticket ticket{statement.text(0), statement.text(1), statement.integer(2)};
        statement.run();
        return ticket;
    });
}

void SharedState::forgetTickets(std::int64_t expiredBeforeMs)
{
    withConnection([&](Connection &connection) {
        Statement statement = prepare(connection, "DELETE FROM sign_up_tickets WHERE expires_ms < ?1");
        statement.bind(1, expiredBeforeMs);
        statement.run();
    });
}

void SharedState::keepAuditTail(const std::string &camp, const audit::Tail &tail)
{
    // The WHERE of the upsert makes the order of arrival irrelevant: with 7 kept, a late 5 changes
    // nothing and a 9 replaces it. An equal number keeps the stored hash too.
    withConnection([&](Connection &connection) {
        Statement statement = prepare(connection,
                                      "INSERT INTO audit_tails (camp, seq, hash) VALUES (?1, ?2, ?3) "
                                      "ON CONFLICT (camp) DO UPDATE SET seq = excluded.seq, hash = excluded.hash "
                                      "WHERE excluded.seq > audit_tails.seq");
        statement.bind(1, camp);
        statement.bind(2, tail.seq);
        statement.bind(3, tail.hash);
        statement.run();
    });
}

std::optional<audit::Tail> SharedState::auditTail(const std::string &camp)
{
    return withConnection([&](Connection &connection) -> std::optional<audit::Tail> {
        Statement statement = prepare(connection, "SELECT seq, hash FROM audit_tails WHERE camp = ?1");
        statement.bind(1, camp);
        // A camp whose tail was never kept gives no value, which differs from a tail with number
        // 0.
        if (!statement.step())
            return std::nullopt;
        return audit::Tail{statement.integer(0), statement.text(1)};
    });
}

std::int64_t nowMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace curavel::store
