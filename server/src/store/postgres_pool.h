#pragma once

#include "store/postgres_db.h"
#include "store/thread_connections.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace curavel::store {

// The connections of one server process to its PostgreSQL database, at most `size` of them, shared
// by every camp and lent for one piece of work at a time. A connection found broken when it comes
// back (or before it is lent) is closed, and a new one opened when next needed, so the process
// serves again as soon as the database is back after a restart or a fail-over.
class PostgresPool
{
public:
    PostgresPool(std::string conninfo, std::size_t size, Statements statements = Statements::Prepared);
    PostgresPool(const PostgresPool &) = delete;
    PostgresPool &operator=(const PostgresPool &) = delete;

    // A connection for the caller alone until it is given back: an idle one, a new one while fewer
    // than `size` are open, else the first one given back within a few seconds. DatabaseUnavailable
    // when none comes in time or the database cannot be reached.
    PostgresConnection &checkout();
    void giveBack(PostgresConnection &connection) noexcept;

    std::size_t size() const { return size_; }

private:
    const std::string conninfo_;
    const std::size_t size_;
    const Statements statements_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<PostgresConnection>> idle_;
    // Lent (owned by their borrowers until given back), idle, and being opened.
    std::size_t open_ = 0;
};

// The pool of at most `size` connections to the PostgreSQL database `database`; none when it is
// empty (the camps on SQLite).
std::shared_ptr<PostgresPool> poolFor(const std::string &database, std::size_t size = 2,
                                      Statements statements = Statements::Prepared);

// The connections of one camp's store: lent by `pool` for each piece of work, working in the camp's
// schema `schema` (created when missing).
std::unique_ptr<ThreadConnections::Source> campConnections(std::shared_ptr<PostgresPool> pool, std::string schema);

// Runs `work` on a connection of `pool`, given back after it.
template <typename Work>
auto withPooledConnection(PostgresPool &pool, Work &&work) -> decltype(work(std::declval<PostgresConnection &>()))
{
    struct Lease
    {
        PostgresPool &pool;
        PostgresConnection &connection;
        ~Lease() { pool.giveBack(connection); }
    } lease{pool, pool.checkout()};
    return work(lease.connection);
}

} // namespace curavel::store
