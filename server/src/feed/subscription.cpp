/*
 * Gathers what is due to one stream under a mutex and wakes the stream to fetch it. `announce` and
 * `end` merge into `m_due`, then `signal` wakes at most once until `take` empties it and allows
 * the next wake.
 */
#include "feed/subscription.h"

namespace curavel::feed {

void Subscription::attach(std::function<void()> wake)
{
    std::unique_lock lock(m_mutex);
    m_wake = std::move(wake);
    if (!m_due.empty())
        signal(lock);
}

void Subscription::detach()
{
    std::lock_guard lock(m_mutex);
    m_wake = nullptr;
}

Subscription::Due Subscription::take()
{
    std::lock_guard lock(m_mutex);
    Due due = std::move(m_due);
    m_due = {};
    m_signalled = false;
    return due;
}

void Subscription::announce(const Announcement &announcement)
{
    std::unique_lock lock(m_mutex);
    const Announcement told = announcement.readableBy(m_desk.readable);
    if (told.empty())
        return;
    m_due.announcement |= told;
    signal(lock);
}

void Subscription::end(const std::string &message)
{
    std::unique_lock lock(m_mutex);
    // The first message stays; later ones are dropped.
    if (m_due.endMessage)
        return;
    m_due.endMessage = message;
    signal(lock);
}

void Subscription::update(const Desk &desk)
{
    std::lock_guard lock(m_mutex);
    m_desk = desk;
}

Desk Subscription::desk() const
{
    std::lock_guard lock(m_mutex);
    return m_desk;
}

// Calls a copy of `wake` with the lock released, so that `wake` may call back into this object
// without deadlock. The caller's lock is no longer held afterwards.
void Subscription::signal(std::unique_lock<std::mutex> &lock)
{
    if (m_signalled || !m_wake)
        return;
    m_signalled = true;
    const auto wake = m_wake;
    lock.unlock();
    wake();
}

} // namespace curavel::feed
