#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace curavel::http {

// A fixed set of threads for blocking work. Beyond the idle threads at most `queueLimit` tasks
// wait; past that a task is turned away at once, so a flood is refused instead of piling up.
class WorkPool
{
public:
    WorkPool(int threads, std::size_t queueLimit);
    ~WorkPool();
    WorkPool(const WorkPool &) = delete;
    WorkPool &operator=(const WorkPool &) = delete;

    // False when the queue is full (or the pool stopped): the task was not taken.
    bool tryPost(std::function<void()> task);
    // Lets the running tasks finish, drops the waiting ones and joins the threads.
    void stop();

private:
    void work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    std::size_t m_queueLimit;
    std::size_t m_busy = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace curavel::http
