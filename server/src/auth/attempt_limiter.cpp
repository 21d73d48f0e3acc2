/*
 * Turns a key's count of attempts and the time of its last one, both held in the shared state,
 * into a delay: callers ask wait() before an attempt, then count() a failure or clear() the key on
 * success.
 */
#include "auth/attempt_limiter.h"

#include <algorithm>

namespace curavel::auth {

AttemptLimiter::Clock::duration AttemptLimiter::wait(const std::string &key)
{
    const auto found = m_state.attempts(m_name, key);
    const std::int64_t nowMs = store::nowMilliseconds();
    if (!found || nowMs - found->lastMs > std::chrono::duration_cast<std::chrono::milliseconds>(m_forgetAfter).count())
        return Clock::duration::zero();
    const std::chrono::milliseconds since(nowMs - found->lastMs);
    // The difference turns negative once the delay has passed, hence the floor at zero.
    return std::max(delayAfter(found->tries) - std::chrono::duration_cast<Clock::duration>(since),
                    Clock::duration::zero());
}

void AttemptLimiter::count(const std::string &key)
{
    const std::int64_t nowMs = store::nowMilliseconds();
    // Bounded storage: counts untouched for a while no longer matter.
    m_state.forgetAttempts(m_name,
                           nowMs - std::chrono::duration_cast<std::chrono::milliseconds>(m_forgetAfter).count());
    m_state.countAttempt(m_name, key, nowMs);
}

void AttemptLimiter::clear(const std::string &key) { m_state.clearAttempts(m_name, key); }

std::vector<std::string> AttemptLimiter::heldKeys(const std::string &prefix)
{
    const std::int64_t since =
        store::nowMilliseconds() - std::chrono::duration_cast<std::chrono::milliseconds>(m_forgetAfter).count();
    std::vector<std::string> held;
    for (std::string &key : m_state.keysWithAttempts(m_name, m_freeAttempts, since))
        if (key.starts_with(prefix))
            held.push_back(std::move(key));
    return held;
}

AttemptLimiter::Clock::duration AttemptLimiter::delayAfter(int attempts) const
{
    if (attempts < m_freeAttempts)
        return Clock::duration::zero();
    Clock::duration delay = m_firstDelay;
    // With 3 free attempts, 2 s at first and 60 s at most, 3 tries give 2 s, 4 give 4 s, 7 give 32
    // s, and 8 reach 64 s, cut to 60 s. Stopping at the maximum also keeps high counts from
    // overflowing the duration.
    for (int extra = attempts - m_freeAttempts; extra > 0 && delay < m_maxDelay; --extra)
        delay *= 2;
    return std::min(delay, m_maxDelay);
}

long long secondsToWait(AttemptLimiter::Clock::duration wait)
{
    return std::chrono::ceil<std::chrono::seconds>(wait).count();
}

} // namespace curavel::auth
