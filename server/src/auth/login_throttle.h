#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace curavel::auth {

// Slows down password guessing: after `maxFailures` failed attempts for one key (an address, or a
// camp account) within `window`, further attempts for that key are refused until the window has
// passed since the last failure. A success clears the key.
class LoginThrottle
{
public:
    using Clock = std::chrono::steady_clock;

    LoginThrottle(int maxFailures, Clock::duration window) : m_maxFailures(maxFailures), m_window(window) {}

    bool blocked(const std::string &key);
    void failed(const std::string &key);
    void succeeded(const std::string &key);

private:
    struct Record
    {
        int failures = 0;
        Clock::time_point last;
    };
    void forgetOld(Clock::time_point now);

    int m_maxFailures;
    Clock::duration m_window;
    std::mutex m_mutex;
    std::map<std::string, Record> m_records;
};

} // namespace curavel::auth
