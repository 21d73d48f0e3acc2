#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace curavel::auth {

// Slows down guessing and flooding without locking anyone out: a key (an address, an account at an
// address, a phone number) has `freeAttempts` counted attempts; each further one must wait a delay
// that starts at `firstDelay` and doubles up to `maxDelay`, counted from the last attempt. A key
// untouched for `forgetAfter` starts afresh, as does a cleared one (a successful login).
class AttemptLimiter
{
public:
    using Clock = std::chrono::steady_clock;

    AttemptLimiter(int freeAttempts, Clock::duration firstDelay, Clock::duration maxDelay, Clock::duration forgetAfter)
        : m_freeAttempts(freeAttempts), m_firstDelay(firstDelay), m_maxDelay(maxDelay), m_forgetAfter(forgetAfter)
    {}

    // How long `key` must still wait before its next attempt; zero when it may try now.
    Clock::duration wait(const std::string &key);
    void count(const std::string &key);
    void clear(const std::string &key);

private:
    struct Record
    {
        int attempts = 0;
        Clock::time_point last;
    };
    Clock::duration delayAfter(int attempts) const;
    void forgetOld(Clock::time_point now);

    int m_freeAttempts;
    Clock::duration m_firstDelay;
    Clock::duration m_maxDelay;
    Clock::duration m_forgetAfter;
    std::mutex m_mutex;
    std::map<std::string, Record> m_records;
};

// Whole seconds of `wait`, rounded up, for a message that tells the user when to try again.
long long secondsToWait(AttemptLimiter::Clock::duration wait);

} // namespace curavel::auth
