/*
 * Lends a bounded set of PostgreSQL connections, each to one borrower at a time. checkout reuses
 * an idle connection, opens one while a slot is free, or waits; giveBack keeps the connection or
 * drops a broken one, then wakes a waiter. The mutex guards idle_ and open_ but is not held during
 * network work. CampConnections points each borrowed connection at its camp's schema.
 */
#include "store/postgres_pool.h"

namespace curavel::store {

namespace {

// Long enough for the longest piece of work (a statement stops at 10 s), short enough that a desk
// hears the server is busy rather than waiting on.
constexpr auto checkoutWait = std::chrono::seconds(5);

class CampConnections final : public ThreadConnections::Source
{
public:
    CampConnections(std::shared_ptr<PostgresPool> pool, std::string schema)
        : pool_(std::move(pool)), schema_(std::move(schema))
    {
        withPooledConnection(*pool_, [&](PostgresConnection &connection) { connection.createSchema(schema_); });
    }

    Connection &take() override
    {
        PostgresConnection &connection = pool_->checkout();
        // Set on every loan, because the connection may last have served another camp sharing the
        // pool.
        connection.useSchema(schema_);
        return connection;
    }

    void giveBack(Connection &connection) noexcept override
    {
        pool_->giveBack(static_cast<PostgresConnection &>(connection));
    }

private:
    const std::shared_ptr<PostgresPool> pool_;
    const std::string schema_;
};

} // namespace

// A size of 0 is raised to 1, since with no slot at all every checkout would wait out its time and
// fail.
PostgresPool::PostgresPool(std::string conninfo, std::size_t size, Statements statements)
    : conninfo_(std::move(conninfo)), size_(std::max<std::size_t>(size, 1)), statements_(statements)
{}

PostgresConnection &PostgresPool::checkout()
{
    // Fixed once before the loop, so a wake-up that finds the connection already taken by another
    // thread does not restart the wait.
    const auto deadline = std::chrono::steady_clock::now() + checkoutWait;
    for (;;) {
        std::unique_ptr<PostgresConnection> connection;
        {
            std::unique_lock lock(mutex_);
            while (idle_.empty() && open_ >= size_)
                if (returned_.wait_until(lock, deadline) == std::cv_status::timeout && idle_.empty() && open_ >= size_)
                    throw DatabaseUnavailable("no connection to the PostgreSQL database came free within " +
                                              std::to_string(checkoutWait.count()) + " s (all " +
                                              std::to_string(size_) + " of --database-pool are in use)");
            if (idle_.empty()) {
                // Reserves the slot before the connection exists: with size_ 2 and open_ 1, the
                // first of two callers makes it 2 and the second waits.
                ++open_;
            } else {
                connection = std::move(idle_.back());
                idle_.pop_back();
            }
        }
        // Checked and opened outside the lock: both wait on the network.
        if (connection) {
            if (connection->usable(true))
                return *connection.release(); // the borrower's until giveBack
            connection.reset();               // closed by the database while idle (a restart): replaced
            std::lock_guard lock(mutex_);
            --open_;
            continue;
        }
        try {
            return *std::make_unique<PostgresConnection>(conninfo_, statements_).release();
        } catch (...) {
            std::lock_guard lock(mutex_);
            --open_;
            returned_.notify_one();
            throw;
        }
    }
}

void PostgresPool::giveBack(PostgresConnection &connection) noexcept
{
    // Takes back the ownership that checkout released, so each loan must be returned exactly once.
    std::unique_ptr<PostgresConnection> owned(&connection);
    const bool usable = owned->usable(false);
    if (!usable)
        owned.reset(); // broken: closed here, outside the lock
    {
        std::lock_guard lock(mutex_);
        if (usable)
            idle_.push_back(std::move(owned));
        else
            --open_;
    }
    // Also after a broken connection, as the freed slot lets a waiter open a new one.
    returned_.notify_one();
}

std::shared_ptr<PostgresPool> poolFor(const std::string &database, std::size_t size, Statements statements)
{
    return database.empty() ? nullptr : std::make_shared<PostgresPool>(database, size, statements);
}

std::unique_ptr<ThreadConnections::Source> campConnections(std::shared_ptr<PostgresPool> pool, std::string schema)
{
    return std::make_unique<CampConnections>(std::move(pool), std::move(schema));
}

} // namespace curavel::store
