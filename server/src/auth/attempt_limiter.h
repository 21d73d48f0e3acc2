#pragma once

#include "store/shared_state.h"

#include <chrono>
#include <string>
#include <vector>

namespace curavel::auth {

// Slows down guessing and flooding without locking anyone out: a key (an address, an account at an
// address, a phone number) has `freeAttempts` counted attempts; each further one must wait a delay
// that starts at `firstDelay` and doubles up to `maxDelay`, counted from the last attempt. A key
// untouched for `forgetAfter` starts afresh, as does a cleared one (a successful login). The counts
// live in the shared state, so a desk that reaches another instance of the server gets no fresh tries.
class AttemptLimiter
{
public:
    using Clock = std::chrono::system_clock;

    // `name` sets the limiter's keys apart from those of the others in the same shared state.
    AttemptLimiter(store::SharedState &state, std::string name, int freeAttempts, Clock::duration firstDelay,
                   Clock::duration maxDelay, Clock::duration forgetAfter)
        : m_state(state),
          m_name(std::move(name)),
          m_freeAttempts(freeAttempts),
          m_firstDelay(firstDelay),
          m_maxDelay(maxDelay),
          m_forgetAfter(forgetAfter)
    {}

    // How long `key` must still wait before its next attempt; zero when it may try now.
    Clock::duration wait(const std::string &key);
    void count(const std::string &key);
    void clear(const std::string &key);
    // The keys starting with `prefix` that have used up their free attempts and are not forgotten:
    // each of them waits before its next attempt, or will after its next failure.
    std::vector<std::string> heldKeys(const std::string &prefix);

private:
    Clock::duration delayAfter(int attempts) const;

    store::SharedState &m_state;
    std::string m_name;
    int m_freeAttempts;
    Clock::duration m_firstDelay;
    Clock::duration m_maxDelay;
    Clock::duration m_forgetAfter;
};

// Whole seconds of `wait`, rounded up, for a message that tells the user when to try again.
long long secondsToWait(AttemptLimiter::Clock::duration wait);

} // namespace curavel::auth
