#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

namespace curavel::store {

// Turns at writing, given in order of arrival: a writer that finds the turn taken sleeps until the
// one before it hands the turn over, without polling or timers.
class WriterTurns
{
public:
    // Returns once it is this thread's turn.
    void take();
    // Hands the turn to the writer that has waited longest, or frees it when none waits.
    void pass();
    // Whether writers wait behind the holder of the turn (asked by the holder).
    bool othersWaiting();

private:
    struct Waiter
    {
        std::condition_variable wake;
        bool given = false;
    };

    std::mutex m_mutex;
    bool m_taken = false;
    std::deque<Waiter *> m_line;
};

} // namespace curavel::store
