#include "http/work_pool.h"

#include <algorithm>

namespace curavel::http {

WorkPool::WorkPool(int threads, std::size_t queueLimit) : m_queueLimit(queueLimit)
{
    for (int i = 0; i < std::max(1, threads); ++i)
        m_threads.emplace_back([this] { work(); });
}

WorkPool::~WorkPool() { stop(); }

bool WorkPool::tryPost(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        // Threads still starting count as idle, so that a pool without a queue takes work at once.
        if (m_stopping || m_tasks.size() + m_busy >= m_threads.size() + m_queueLimit)
            return false;
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
    return true;
}

void WorkPool::stop()
{
    // Declared outside the lock's scope, so the dropped tasks are destroyed after the mutex is
    // released.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        dropped.swap(m_tasks);
    }
    m_wake.notify_all();
    // The joinable() test lets stop() run twice, as when the destructor follows an explicit call.
    for (auto &thread : m_threads)
        if (thread.joinable())
            thread.join();
}

void WorkPool::work()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
        if (m_stopping)
            return;
        auto task = std::move(m_tasks.front());
        m_tasks.pop_front();
        ++m_busy;
        lock.unlock();
        task();
        task = nullptr; // what the task holds goes before the lock is taken again
        lock.lock();
        --m_busy;
    }
}

} // namespace curavel::http
