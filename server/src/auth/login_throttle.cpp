/*
 * Counts failures per key under one mutex. A key's block ends through a success or when its record
 * is dropped as too old.
 */
#include "auth/login_throttle.h"

namespace curavel::auth {

bool LoginThrottle::blocked(const std::string &key)
{
    std::lock_guard lock(m_mutex);
    // Dropping old records must come before the lookup, since the check below looks at the count
    // alone, not at its age.
    forgetOld(Clock::now());
    const auto found = m_records.find(key);
    return found != m_records.end() && found->second.failures >= m_maxFailures;
}

void LoginThrottle::failed(const std::string &key)
{
    std::lock_guard lock(m_mutex);
    Record &record = m_records[key];
    ++record.failures;
    record.last = Clock::now();
}

void LoginThrottle::succeeded(const std::string &key)
{
    std::lock_guard lock(m_mutex);
    m_records.erase(key);
}

void LoginThrottle::forgetOld(Clock::time_point now)
{
    // Bounded memory: records older than the window no longer matter.
    for (auto it = m_records.begin(); it != m_records.end();)
        it = now - it->second.last > m_window ? m_records.erase(it) : std::next(it);
}

} // namespace curavel::auth
