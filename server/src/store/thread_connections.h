#pragma once

#include "store/database.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace curavel::store {

// The connections of the worker threads to one camp's database: each thread gets its own on first
// use, and all of them close with this object. Also runs the transactions of a thread.
class ThreadConnections
{
public:
    using Opener = std::function<std::unique_ptr<Connection>()>;
    explicit ThreadConnections(Opener open);

    // This thread's connection, opened on first use.
    Connection &current();

    // Runs `work` in one write transaction, or in a savepoint of the thread's open
    // one; undoes it when `work` throws.
    void transaction(const std::function<void()> &work);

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

private:
    const std::uint64_t serial_;
    const Opener open_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> connections_;
};

} // namespace curavel::store
