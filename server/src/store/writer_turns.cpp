#include "store/writer_turns.h"

namespace curavel::store {

void WriterTurns::take()
{
    std::unique_lock lock(m_mutex);
    if (!m_taken) {
        m_taken = true;
        return;
    }
    Waiter me;
    m_line.push_back(&me);
    me.wake.wait(lock, [&] { return me.given; });
}

void WriterTurns::pass()
{
    std::lock_guard lock(m_mutex);
    if (m_line.empty()) {
        m_taken = false;
        return;
    }
    // The turn goes straight to the next writer, so no newcomer can take it in between.
    Waiter *next = m_line.front();
    m_line.pop_front();
    next->given = true;
    next->wake.notify_one();
}

bool WriterTurns::othersWaiting()
{
    std::lock_guard lock(m_mutex);
    return !m_line.empty();
}

} // namespace curavel::store
