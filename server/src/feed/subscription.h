#pragma once

#include "feed/announcement.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace curavel::feed {

// Whose stream it is: the login it was opened with and what that login may read.
struct Desk
{
    std::string camp; // newDbName
    std::string staffId;
    std::string sessionId;
    std::string levelId;
    std::string authorization;  // the request's header, to verify the login again when it may have ended
    std::uint32_t readable = 0; // collection bits (announcement.h)
    std::int64_t expiresAt = 0; // seconds since 1970
};

// One desk's stream as the feed sees it: announcements gather here until the stream takes them, so
// a slow desk costs one merged announcement, never a queue. Shared by the feed (any thread) and the
// stream (its own strand).
class Subscription
{
public:
    explicit Subscription(Desk desk) : m_desk(std::move(desk)) {}

    // `wake` is called, from any thread, when something is due; it must only schedule the stream
    // to take it. Called at once when something is already due.
    void attach(std::function<void()> wake);
    // The stream is gone: nothing is woken any more.
    void detach();

    struct Due
    {
        Announcement announcement;
        std::optional<std::string> endMessage; // set: end the stream with this message
        bool empty() const { return announcement.empty() && !endMessage; }
    };
    // What is due since the last take, cleared.
    Due take();

    // Adds what this desk may read of `announcement`.
    void announce(const Announcement &announcement);
    // The stream is to end, telling the desk `message`.
    void end(const std::string &message);
    // The login was verified again: what it may read now.
    void update(const Desk &desk);

    Desk desk() const;

private:
    void signal(std::unique_lock<std::mutex> &lock);

    mutable std::mutex m_mutex;
    Desk m_desk;
    Due m_due;
    bool m_signalled = false;
    std::function<void()> m_wake;
};

} // namespace curavel::feed
