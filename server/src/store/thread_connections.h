#pragma once

#include "store/sqlite_db.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace curavel::store {

// The connections of the worker threads to one database file: each thread gets its own on first
// use, and all of them close with this object. Also runs the transactions of a thread.
class ThreadConnections
{
public:
    explicit ThreadConnections(std::filesystem::path file);

    // This thread's connection, opened on first use.
    Connection &current();

    // Runs `work` in one write transaction (BEGIN IMMEDIATE), or in a savepoint of the thread's open
    // one; undoes it when `work` throws.
    void transaction(const std::function<void()> &work);

    // Runs the reads of one reply on one snapshot (inside the thread's transaction when there is one).
    template <typename Work>
    auto reading(Work &&work) -> decltype(work())
    {
        Connection &connection = current();
        if (connection.transactionDepth > 0)
            return work();
        connection.execute("BEGIN");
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
    const std::filesystem::path file_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> connections_;
};

} // namespace curavel::store
