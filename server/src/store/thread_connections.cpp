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
        connection.execute(outer ? "COMMIT" : "RELEASE nested");
    } catch (...) {
        connection.transactionDepth = depth;
        connection.executeQuietly(outer ? "ROLLBACK" : "ROLLBACK TO nested; RELEASE nested");
        throw;
    }
}

} // namespace curavel::store
