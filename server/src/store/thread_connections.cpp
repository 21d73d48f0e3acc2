#include "store/thread_connections.h"

#include <atomic>
#include <unordered_map>

namespace curavel::store {

namespace {
// Distinguishes the stores a thread has connections for; never reused, so a connection of a store
// already closed is never looked up again.
std::atomic<std::uint64_t> nextSerial{1};
} // namespace

ThreadConnections::ThreadConnections(Opener open, Writers writers) : serial_(nextSerial++), open_(std::move(open))
{
    if (writers == Writers::Grouped)
        grouped_ = std::make_unique<GroupedWrites>(open_, [this](Connection &connection) { commit(connection); });
}

Connection *&ThreadConnections::slot()
{
    thread_local std::unordered_map<std::uint64_t, Connection *> mine;
    return mine[serial_];
}

Connection &ThreadConnections::current()
{
    Connection *&mine = slot();
    if (!mine) {
        auto connection = open_();
        std::lock_guard lock(mutex_);
        mine = connection.get();
        connections_.push_back(std::move(connection));
    }
    return *mine;
}

void ThreadConnections::transaction(const std::function<void()> &work)
{
    Connection &connection = current();
    if (connection.transactionDepth > 0) {
        connection.execute("SAVEPOINT nested");
        ++connection.transactionDepth;
        try {
            work();
            --connection.transactionDepth;
            connection.execute("RELEASE nested");
        } catch (...) {
            --connection.transactionDepth;
            connection.executeQuietly("ROLLBACK TO nested; RELEASE nested");
            throw;
        }
        return;
    }
    if (grouped_) {
        grouped_->run([&](Connection &writer) {
            // The store's calls from `work` find the writing connection as this thread's.
            struct Lent
            {
                Connection *&slot;
                Connection *own;
                ~Lent() { slot = own; }
            } lent{slot(), &connection};
            lent.slot = &writer;
            work();
        });
        return;
    }
    connection.execute(std::string(connection.beginWriting()));
    connection.transactionDepth = 1;
    try {
        work();
        connection.transactionDepth = 0;
        commit(connection);
    } catch (...) {
        connection.transactionDepth = 0;
        connection.executeQuietly("ROLLBACK");
        connection.pendingWrites.clear();
        throw;
    }
}

// Counted, so that snapshotCommits knows which state a snapshot holds; then the listener is told.
void ThreadConnections::commit(Connection &connection)
{
    ++commitsBegun_;
    struct Done
    {
        std::atomic<std::uint64_t> &done;
        ~Done() { ++done; }
    } done{commitsDone_};
    connection.execute("COMMIT");
    // Every write the transaction held (a whole group of them, when writes are grouped) is told at
    // once. A savepoint undone inside a committed transaction may leave its collections in the list:
    // that only costs a page read that finds nothing new.
    const CommittedWrites written = std::move(connection.pendingWrites);
    connection.pendingWrites.clear();
    if (listener_ && !written.empty())
        listener_(written);
}

std::optional<std::uint64_t> ThreadConnections::snapshotCommits()
{
    Connection &connection = current();
    if (connection.transactionDepth > 0)
        return std::nullopt;
    const std::uint64_t done = commitsDone_.load();
    const std::uint64_t begun = commitsBegun_.load();
    if (!connection.takeSnapshot() || begun != done || commitsBegun_.load() != begun)
        return std::nullopt;
    return done;
}

} // namespace curavel::store
