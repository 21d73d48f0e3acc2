#include "store/grouped_writes.h"

namespace curavel::store {

namespace {
// Bounds how long the first write of a group waits for the others under a steady stream of writers.
constexpr int largestGroup = 64;
} // namespace

GroupedWrites::GroupedWrites(Opener open, Commit commit) : m_open(std::move(open)), m_commit(std::move(commit)) {}

void GroupedWrites::run(const std::function<void(Connection &)> &work)
{
    m_turns.take();
    const std::exception_ptr failure = write(work);
    const std::shared_ptr<Group> mine = failure ? nullptr : m_group;
    // Writers in line join the open transaction; the last of them commits it for all.
    if (m_group && (m_groupSize >= largestGroup || !m_turns.othersWaiting()))
        finish();
    m_turns.pass();
    if (failure)
        std::rethrow_exception(failure);
    std::unique_lock lock(m_doneMutex);
    m_done.wait(lock, [&] { return mine->done; });
    if (mine->failure)
        std::rethrow_exception(mine->failure);
}

std::exception_ptr GroupedWrites::write(const std::function<void(Connection &)> &work)
{
    try {
        if (!m_connection)
            m_connection = m_open();
        if (!m_group) {
            m_connection->execute(std::string(m_connection->beginWriting()));
            m_group = std::make_shared<Group>();
            m_groupSize = 0;
        }
        m_connection->execute("SAVEPOINT write");
    } catch (...) {
        return std::current_exception();
    }
    Connection &connection = *m_connection;
    connection.transactionDepth = 1;
    try {
        work(connection);
        connection.transactionDepth = 0;
        connection.execute("RELEASE write");
        ++m_groupSize;
        return nullptr;
    } catch (...) {
        connection.transactionDepth = 0;
        const std::exception_ptr failure = std::current_exception();
        try {
            connection.execute("ROLLBACK TO write; RELEASE write");
        } catch (const DatabaseError &) {
            // Some failures (a full disk, an I/O error) make the engine drop the whole transaction,
            // and with it the group's earlier writes.
            connection.executeQuietly("ROLLBACK");
            finish(failure);
        }
        return failure;
    }
}

void GroupedWrites::finish(std::exception_ptr failure)
{
    const std::shared_ptr<Group> group = std::move(m_group);
    if (!failure) {
        try {
            m_commit(*m_connection);
        } catch (...) {
            failure = std::current_exception();
            m_connection->executeQuietly("ROLLBACK");
        }
    }
    // Nothing of a failed group was committed, so nothing of it is announced.
    if (failure)
        m_connection->pendingWrites.clear();
    {
        std::lock_guard lock(m_doneMutex);
        group->done = true;
        group->failure = failure;
    }
    m_done.notify_all();
}

} // namespace curavel::store
