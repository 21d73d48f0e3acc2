#include "store/thread_connections.h"

#include <atomic>
#include <unordered_map>

namespace curavel::store {

namespace {
// Distinguishes the stores a thread has connections for; never reused, so a connection of a store
// already closed is never looked up again.
std::atomic<std::uint64_t> nextSerial{1};
} // namespace

ThreadConnections::ThreadConnections(Opener open) : serial_(nextSerial++), open_(std::move(open)) {}

Connection &ThreadConnections::current()
{
    thread_local std::unordered_map<std::uint64_t, Connection *> mine;
    Connection *&slot = mine[serial_];
    if (!slot) {
        auto connection = open_();
        std::lock_guard lock(mutex_);
        slot = connection.get();
        connections_.push_back(std::move(connection));
    }
    return *slot;
}

void ThreadConnections::transaction(const std::function<void()> &work)
{
    Connection &connection = current();
    const int depth = connection.transactionDepth;
    const bool outer = depth == 0;
    connection.execute(outer ? std::string(connection.beginWriting()) : "SAVEPOINT nested");
    connection.transactionDepth = depth + 1;
    try {
        work();
        connection.transactionDepth = depth;
        if (outer) {
            ++commitsBegun_;
            struct Done
            {
                std::atomic<std::uint64_t> &done;
                ~Done() { ++done; }
            } done{commitsDone_};
            connection.execute("COMMIT");
        } else {
            connection.execute("RELEASE nested");
        }
    } catch (...) {
        connection.transactionDepth = depth;
        connection.executeQuietly(outer ? "ROLLBACK" : "ROLLBACK TO nested; RELEASE nested");
        if (outer)
            connection.pendingWrites.clear();
        throw;
    }
    // A savepoint undone inside a committed transaction may leave its collections in the list: that
    // only costs a page read that finds nothing new.
    if (outer) {
        const CommittedWrites written = std::move(connection.pendingWrites);
        connection.pendingWrites.clear();
        if (listener_ && !written.empty())
            listener_(written);
    }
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
