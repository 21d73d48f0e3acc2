#pragma once

#include "store/database.h"
#include "store/grouped_writes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace curavel::store {

// The connections the worker threads use for one camp's database: a thread holds one for each piece
// of work (a transaction, the reads of a reply), taken from a Source and given back after it. Also
// runs the transactions of a thread.
class ThreadConnections
{
public:
    // Where a thread's connection comes from.
    class Source
    {
    public:
        virtual ~Source() = default;
        virtual Connection &take() = 0;
        virtual void giveBack(Connection &connection) noexcept = 0;
    };
    using Opener = std::function<std::unique_ptr<Connection>()>;
    // Each thread its own connection, opened with `open` on first use and kept until the source
    // closes: what SQLite's files want.
    static std::unique_ptr<Source> ownPerThread(Opener open);

    // `groupedWriter`: set when the database is this process's alone: writes go through one
    // connection it opens, in turns, those that queue up committed together (GroupedWrites). Unset,
    // each thread writes on its own connection and the engine's lock taken by beginWriting orders
    // the writers (other processes may write the database too).
    explicit ThreadConnections(std::unique_ptr<Source> source, Opener groupedWriter = {});

    // Runs `work` with a connection held by this thread (the one it holds already, if any).
    template <typename Work>
    auto holding(Work &&work) -> decltype(work())
    {
        const Hold hold(*this);
        return work();
    }

    // The connection this thread holds; only inside `holding`, `transaction` or `reading`.
    Connection &current();
    // Whether this thread is inside a write transaction of this store.
    bool inTransaction();

    // Runs `work` in one write transaction, or in a savepoint of the thread's open one; undoes it
    // when `work` throws. Returns once the transaction is durably committed. While `work` runs,
    // current() is the connection that writes.
    void transaction(const std::function<void()> &work);
    // Told what each write transaction changed once it is committed. Set before the first write.
    void setCommitListener(CommitListener listener) { listener_ = std::move(listener); }

    // Runs the reads of one reply on one snapshot (inside the thread's transaction when there is one,
    // or inside the thread's outer `reading`, whose snapshot nested ones share).
    template <typename Work>
    auto reading(Work &&work) -> decltype(work())
    {
        const Hold hold(*this);
        Connection &connection = current();
        Held &mine = held();
        if (connection.transactionDepth > 0 || mine.reading)
            return work();
        connection.execute(connection.beginReading());
        const Reading outer(mine);
        try {
            auto result = work();
            connection.execute("COMMIT");
            return result;
        } catch (...) {
            connection.executeQuietly("ROLLBACK");
            throw;
        }
    }

    // Called first in the outer `reading`, before any other read: takes the transaction's snapshot
    // and tells how many write transactions it holds, when that is certain (no commit was under way
    // while it was taken); nested readings are told the same. None inside a write transaction, whose
    // reads see its own changes.
    std::optional<std::uint64_t> snapshotCommits();

private:
    // The thread's connection for the store, taken at the outermost hold, given back at its end.
    class Hold
    {
    public:
        explicit Hold(ThreadConnections &owner);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        ThreadConnections &owner_;
    };

    struct Held
    {
        Connection *connection = nullptr;
        int holds = 0;
        // Inside an outer `reading`; its snapshotCommits once taken.
        bool reading = false;
        std::optional<std::optional<std::uint64_t>> commits;
    };
    // Marks the outer `reading` for its duration.
    class Reading
    {
    public:
        explicit Reading(Held &held) : held_(held) { held_.reading = true; }
        ~Reading()
        {
            held_.reading = false;
            held_.commits.reset();
        }
        Reading(const Reading &) = delete;
        Reading &operator=(const Reading &) = delete;

    private:
        Held &held_;
    };
    Held &held();
    void commit(Connection &connection);

    const std::uint64_t serial_;
    const std::unique_ptr<Source> source_;
    // Set for a grouped writer.
    std::unique_ptr<GroupedWrites> grouped_;
    CommitListener listener_;
    // Commits of write transactions begun and done: counted around each COMMIT, so that a snapshot
    // taken while both stand still holds exactly `commitsDone_` of them.
    std::atomic<std::uint64_t> commitsBegun_{0};
    std::atomic<std::uint64_t> commitsDone_{0};
};

} // namespace curavel::store
