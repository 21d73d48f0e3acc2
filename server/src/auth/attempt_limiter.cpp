#include "auth/attempt_limiter.h"

namespace curavel::auth {

bool AttemptLimiter::blocked(const std::string &key)
{
    std::lock_guard lock(m_mutex);
    forgetOld(Clock::now());
    const auto found = m_records.find(key);
    return found != m_records.end() && found->second.attempts >= m_maxAttempts;
}

void AttemptLimiter::count(const std::string &key)
{
    std::lock_guard lock(m_mutex);
    Record &record = m_records[key];
    ++record.attempts;
    record.last = Clock::now();
}

void AttemptLimiter::clear(const std::string &key)
{
    std::lock_guard lock(m_mutex);
    m_records.erase(key);
}

void AttemptLimiter::forgetOld(Clock::time_point now)
{
    // Bounded memory: records older than the window no longer matter.
    for (auto it = m_records.begin(); it != m_records.end();)
        it = now - it->second.last > m_window ? m_records.erase(it) : std::next(it);
}

} // namespace curavel::auth
