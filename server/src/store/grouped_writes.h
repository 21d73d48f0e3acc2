#pragma once

#include "store/database.h"
#include "store/writer_turns.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace curavel::store {

// The writes of many threads to a database that this process alone writes, all through one
// connection. Writers take turns in order of arrival; each write runs in a savepoint of the open
// transaction, and the writes that queued up while it ran join that transaction, so that one durable
// commit holds them all. A write returns only once the commit that holds it is done, and when that
// commit fails, every write it held fails with the same error.
class GroupedWrites
{
public:
    using Opener = std::function<std::unique_ptr<Connection>()>;
    // Ends the open transaction durably; throws when it cannot.
    using Commit = std::function<void(Connection &)>;
    GroupedWrites(Opener open, Commit commit);

    // Runs `work` as one write on the writing connection (opened on first use), which is inside a
    // transaction (transactionDepth 1) while `work` runs. Rethrows what `work` throws, its changes
    // undone and those of the others kept.
    void run(const std::function<void(Connection &)> &work);

private:
    struct Group
    {
        bool done = false;
        std::exception_ptr failure;
    };

    // This write in a savepoint of the open transaction (begun here when none is), in the turn.
    std::exception_ptr write(const std::function<void(Connection &)> &work);
    // Ends the open group: committed, or with `failure` when the engine already dropped its transaction.
    void finish(std::exception_ptr failure = nullptr);

    const Opener m_open;
    const Commit m_commit;
    WriterTurns m_turns;
    // Only the holder of the turn touches these.
    std::unique_ptr<Connection> m_connection;
    std::shared_ptr<Group> m_group; // the open transaction's writes; null when none is open
    int m_groupSize = 0;

    std::mutex m_doneMutex;
    std::condition_variable m_done;
};

} // namespace curavel::store
