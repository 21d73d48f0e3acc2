/*
 * Gives a thread its database connection for the length of a piece of work and runs write
 * transactions on it. Hold takes a connection from the Source at the outermost level and gives it
 * back there; current finds it through a per-thread table keyed by the store's serial. Write
 * transactions run either on that connection or on a shared writer lent to the thread, and both
 * routes end in commit, which counts the commit and tells the listener. snapshotCommits compares
 * those counts to say which state a reader sees.
 */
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

// The threads' tables hold plain pointers while connections_ owns the connections, so a connection
// outlives its thread and closes with the source. The mutex guards just that list; a slot belongs
// to one thread and needs no lock.
class OwnPerThread final : public ThreadConnections::Source
{
public:
    explicit OwnPerThread(ThreadConnections::Opener open) : open_(std::move(open)) {}

    Connection &take() override
    {
        // One table per thread serves all sources of this class, hence the serial as key.
        thread_local std::unordered_map<std::uint64_t, Connection *> mine;
        Connection *&slot = mine[serial_];
        if (!slot) {
            // Opened before the lock is taken, so a slow open does not hold up other threads. If
            // it throws, the slot stays null and the next take tries again.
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

ThreadConnections::ThreadConnections(std::unique_ptr<Source> source, Opener groupedWriter)
    : serial_(nextSerial++), source_(std::move(source))
{
    // Grouped writes finish through the same commit, so they are counted and announced like the
    // others.
    if (groupedWriter)
        grouped_ = std::make_unique<GroupedWrites>(std::move(groupedWriter),
                                                   [this](Connection &connection) { commit(connection); });
}

ThreadConnections::Held &ThreadConnections::held()
{
    thread_local std::unordered_map<std::uint64_t, Held> mine;
    // Adding entries to an unordered_map does not move existing ones, so callers may keep this
    // reference while other stores add theirs.
    return mine[serial_];
}

ThreadConnections::Hold::Hold(ThreadConnections &owner) : owner_(owner)
{
    Held &held = owner_.held();
    // Nested holds reuse the connection. If take throws, the count is still 0 and the next hold
    // starts afresh.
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

bool ThreadConnections::inTransaction()
{
    const Connection *connection = held().connection;
    return connection && connection->transactionDepth > 0;
}

void ThreadConnections::transaction(const std::function<void()> &work)
{
    const Hold hold(*this);
    Connection &connection = current();
    if (connection.transactionDepth > 0) {
        // Deeper levels can share the name, since SQLite resolves it to the innermost savepoint.
        connection.execute("SAVEPOINT nested");
        ++connection.transactionDepth;
        try {
            work();
            --connection.transactionDepth;
            connection.execute("RELEASE nested");
        } catch (...) {
            --connection.transactionDepth;
            // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE then removes
            // it.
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
            } lent{held().connection, &connection};
            // Lent puts the thread's own connection back even when work throws; otherwise Hold
            // would give the shared writer back to the source.
            lent.slot = &writer;
            work();
        });
        return;
    }
    // Outside the try: if the transaction cannot begin, the depth is still 0 and there is nothing
    // to roll back.
    connection.execute(connection.beginWriting());
    connection.transactionDepth = 1;
    try {
        work();
        connection.transactionDepth = 0;
        commit(connection);
    } catch (...) {
        connection.transactionDepth = 0;
        connection.executeQuietly("ROLLBACK");
        // Left in place, the undone writes would be announced by the next commit on this
        // connection.
        connection.pendingWrites.clear();
        throw;
    }
}

// Counted, so that snapshotCommits knows which state a snapshot holds; then the listener is told.
void ThreadConnections::commit(Connection &connection)
{
    // Raised before COMMIT, so begun is ahead of done while one is under way. Done counts a failed
    // COMMIT too; otherwise the two would never meet again and later snapshots would stay
    // uncertain.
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
    Held &mine = held();
    // The outer optional says whether the question was already asked, the inner one holds the
    // answer, so an uncertain result is remembered as well.
    if (mine.commits)
        return *mine.commits;
    const std::uint64_t done = commitsDone_.load();
    const std::uint64_t begun = commitsBegun_.load();
    // The order matters: counts first, then the snapshot, then begun again. With 7 done and 7
    // begun, a second look that still finds 7 proves the snapshot holds state 7; finding 8 means a
    // commit may have slipped in, and the answer is none.
    const bool certain = connection.takeSnapshot() && begun == done && commitsBegun_.load() == begun;
    mine.commits = certain ? std::optional<std::uint64_t>(done) : std::nullopt;
    return *mine.commits;
}

} // namespace curavel::store
