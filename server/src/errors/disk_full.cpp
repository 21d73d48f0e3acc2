/*
 * Recognises the system errors of a full disk or quota and turns them into a 507 refusal. The
 * refusal is thrown on each call; only the log line is held back.
 */
#include "errors/disk_full.h"

#include "errors/refusal.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>

namespace curavel {

namespace {

// Whether this refusal is the first of its minute, the one logged.
bool firstOfTheMinute()
{
    // Shared by all threads, hence the lock. Suppressed calls leave lastLogged alone: after a line
    // at 0 s, a call at 59 s is silent and one at 60 s logs again.
    static std::mutex mutex;
    static std::optional<std::chrono::steady_clock::time_point> lastLogged;
    const std::lock_guard lock(mutex);
    const auto now = std::chrono::steady_clock::now();
    if (lastLogged && now - *lastLogged < std::chrono::minutes(1))
        return false;
    lastLogged = now;
    return true;
}

} // namespace

void refuseDiskFull(const std::string &doing)
{
    if (firstOfTheMinute())
        std::fprintf(stderr, "the disk is full (%s): writes are refused until space is freed\n", doing.c_str());
    throw Refusal(507, "NotAcceptableError: The Camp Server's Disk Is Full");
}

bool isDiskFull(int error) { return error == ENOSPC || error == EDQUOT; }

} // namespace curavel
