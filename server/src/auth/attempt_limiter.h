#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace curavel::auth {

// Slows down guessing and flooding: after `maxAttempts` counted attempts for one key (an address, a
// camp account, a phone number) within `window`, the key is blocked until the window has passed
// since the last counted attempt. Clearing a key (a successful login) starts it afresh.
class AttemptLimiter
{
public:
    using Clock = std::chrono::steady_clock;

    AttemptLimiter(int maxAttempts, Clock::duration window) : m_maxAttempts(maxAttempts), m_window(window) {}

    bool blocked(const std::string &key);
    void count(const std::string &key);
    void clear(const std::string &key);

private:
    struct Record
    {
        int attempts = 0;
        Clock::time_point last;
    };
    void forgetOld(Clock::time_point now);

    int m_maxAttempts;
    Clock::duration m_window;
    std::mutex m_mutex;
    std::map<std::string, Record> m_records;
};

} // namespace curavel::auth
