/*
 * Keeps a count and the time of the last attempt per key, all under one mutex. Asking for the wait
 * does not count an attempt; the caller does that separately.
 */
#include "auth/attempt_limiter.h"

#include <algorithm>

namespace curavel::auth {

AttemptLimiter::Clock::duration AttemptLimiter::wait(const std::string &key)
{
    std::lock_guard lock(m_mutex);
    const Clock::time_point now = Clock::now();
    // Old records go before the lookup, so a stale key is already free in this call.
    forgetOld(now);
    const auto found = m_records.find(key);
    if (found == m_records.end())
        return Clock::duration::zero();
    const Clock::time_point free = found->second.last + delayAfter(found->second.attempts);
    return std::max(free - now, Clock::duration::zero());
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

// With 3 free attempts, a first delay of 1 s and a maximum of 10 s, counts 3, 4, 5 and 6 give 1,
// 2, 4 and 8 s; count 7 doubles to 16 and is cut to 10.
AttemptLimiter::Clock::duration AttemptLimiter::delayAfter(int attempts) const
{
    if (attempts < m_freeAttempts)
        return Clock::duration::zero();
    Clock::duration delay = m_firstDelay;
    for (int extra = attempts - m_freeAttempts; extra > 0 && delay < m_maxDelay; --extra)
        delay *= 2;
    return std::min(delay, m_maxDelay);
}

void AttemptLimiter::forgetOld(Clock::time_point now)
{
    // Bounded memory: records untouched for a while no longer matter.
    for (auto it = m_records.begin(); it != m_records.end();)
        it = now - it->second.last > m_forgetAfter ? m_records.erase(it) : std::next(it);
}

long long secondsToWait(AttemptLimiter::Clock::duration wait)
{
    return std::chrono::ceil<std::chrono::seconds>(wait).count();
}

} // namespace curavel::auth
