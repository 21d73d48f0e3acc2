#pragma once

#include "store/database.h"
#include "store/grouped_writes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace curavel::store {

// The connections of the worker threads to one camp's database: each thread gets its own on first
// use, and all of them close with this object. Also runs the transactions of a thread.
class ThreadConnections
{
public:
    using Opener = std::function<std::unique_ptr<Connection>()>;
    // How the write transactions of the threads reach the database.
    enum class Writers {
        // The database is this process's alone: writes go through one connection in turns, those
        // that queue up committed together (GroupedWrites).
        Grouped,
        // Other processes may write it too: each thread writes on its own connection, and the
        // engine's lock taken by beginWriting orders the writers.
        EachOnItsOwn,
    };
    ThreadConnections(Opener open, Writers writers);

    // This thread's connection, opened on first use.
    Connection &current();

    // Runs `work` in one write transaction, or in a savepoint of the thread's open one; undoes it
    // when `work` throws. Returns once the transaction is durably committed. While `work` runs,
    // current() is the connection that writes.
    void transaction(const std::function<void()> &work);
    // Told what each write transaction changed once it is committed. Set before the first write.
    void setCommitListener(CommitListener listener) { listener_ = std::move(listener); }

    // Runs the reads of one reply on one snapshot (inside the thread's transaction when there is one).
    template <typename Work>
    auto reading(Work &&work) -> decltype(work())
    {
        Connection &connection = current();
        if (connection.transactionDepth > 0)
            return work();
        connection.execute(std::string(connection.beginReading()));
        try {
            auto result = work();
            connection.execute("COMMIT");
            return result;
        } catch (...) {
            connection.executeQuietly("ROLLBACK");
            throw;
        }
    }

    // Called first in `reading`, before any other read: takes the transaction's snapshot and tells
    // how many write transactions it holds, when that is certain (no commit was under way while it
    // was taken). None inside a write transaction, whose reads see its own changes.
    std::optional<std::uint64_t> snapshotCommits();

private:
    // This thread's connection to this store (null until opened), which a write may stand in for.
    Connection *&slot();
    void commit(Connection &connection);

    const std::uint64_t serial_;
    const Opener open_;
    // Set for Writers::Grouped.
    std::unique_ptr<GroupedWrites> grouped_;
    CommitListener listener_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> connections_;
    // Commits of write transactions begun and done: counted around each COMMIT, so that a snapshot
    // taken while both stand still holds exactly `commitsDone_` of them.
    std::atomic<std::uint64_t> commitsBegun_{0};
    std::atomic<std::uint64_t> commitsDone_{0};
};

} // namespace curavel::store
