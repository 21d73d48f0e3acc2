/*
 * Passes entries from the calling threads to one worker, which takes the whole queue as a batch
 * and writes it with the mutex released, so add() does not wait for a write. The queue, both
 * counters and the stop flag are touched only under the mutex.
 */
#include "store/audit_queue.h"

#include <chrono>
#include <cstdio>
#include <exception>

namespace curavel::store {

AuditQueue::AuditQueue(Append append) : m_append(std::move(append)) {}

AuditQueue::~AuditQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void AuditQueue::add(audit::Entry entry)
{
    {
        std::lock_guard lock(m_mutex);
        m_queued.push_back(std::move(entry));
        ++m_added;
        if (!m_thread.joinable())
            m_thread = std::thread([this] { work(); });
    }
    m_wake.notify_one();
}

void AuditQueue::flush()
{
    std::unique_lock lock(m_mutex);
    // A failed batch counts as tried and as added again: after 3 entries fail once, tried is 3 and
    // added is 6, so an earlier flush returns while a new one waits for the retry.
    const std::uint64_t target = m_added;
    m_tried.wait(lock, [&] { return m_triedCount >= target; });
}

void AuditQueue::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stopping || !m_queued.empty(); });
        // Stopping alone does not end the thread; queued entries get their attempt first.
        if (m_queued.empty())
            return;
        std::vector<audit::Entry> batch = std::move(m_queued);
        m_queued.clear();
        lock.unlock();
        bool written = true;
        try {
            m_append(batch);
        } catch (const std::exception &error) {
            written = false;
            std::fprintf(stderr, "could not write %zu audit entries of reads (tried again in a second): %s\n",
                         batch.size(), error.what());
        }
        lock.lock();
        m_triedCount += batch.size();
        if (!written) {
            // Back in front of what came meanwhile, counted as queued again.
            m_queued.insert(m_queued.begin(), std::make_move_iterator(batch.begin()),
                            std::make_move_iterator(batch.end()));
            m_added += batch.size();
        }
        m_tried.notify_all();
        // New entries do not shorten this pause, but stopping does, and the batch then gets one
        // last attempt.
        if (!written && !m_stopping)
            m_wake.wait_for(lock, std::chrono::seconds(1), [&] { return m_stopping; });
        else if (!written)
            return; // stopping: the last attempt has failed and was reported
    }
}

} // namespace curavel::store
