#include "store/thread_connections.h"

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace curavel::store {

namespace {

// Distinguishes stores (and sources) in the threads' tables; never reused, so an entry of one
// already closed is never looked up again.
std::atomic<std::uint64_t> nextSerial{1};

class OwnPerThread final : public ThreadConnections::Source
{
public:
    explicit OwnPerThread(ThreadConnections::Opener open) : open_(std::move(open)) {}

    Connection &take() override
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

    void giveBack(Connection &) noexcept override {}

private:
    const std::uint64_t serial_ = nextSerial++;
    const ThreadConnections::Opener open_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> connections_;
};

} // namespace

std::unique_ptr<ThreadConnections::Source> ThreadConnections::ownPerThread(Opener open)
{
    return std::make_unique<OwnPerThread>(std::move(open));
}

ThreadConnections::ThreadConnections(std::unique_ptr<Source> source) : serial_(nextSerial++), source_(std::move(source))
{}

ThreadConnections::Held &ThreadConnections::held()
{
    thread_local std::unordered_map<std::uint64_t, Held> mine;
    return mine[serial_];
}

ThreadConnections::Hold::Hold(ThreadConnections &owner) : owner_(owner)
{
    Held &held = owner_.held();
    if (held.holds == 0)
        held.connection = &owner_.source_->take();
    ++held.holds;
}

ThreadConnections::Hold::~Hold()
{
    Held &held = owner_.held();
    if (--held.holds == 0) {
        owner_.source_->giveBack(*held.connection);
        held.connection = nullptr;
    }
}

Connection &ThreadConnections::current()
{
    Connection *connection = held().connection;
    if (!connection)
        throw std::logic_error("a camp database was used outside of a transaction or a read");
    return *connection;
}

void ThreadConnections::transaction(const std::function<void()> &work)
{
    const Hold hold(*this);
    Connection &connection = current();
    const int depth = connection.transactionDepth;
    const bool outer = depth == 0;
    connection.execute(outer ? connection.beginWriting() : "SAVEPOINT nested");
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
        throw;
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
