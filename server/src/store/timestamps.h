#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace curavel::store {

// Stage times not reached yet: sorts before every real time, so "newest first" lists end with them.
inline constexpr const char *epochTimestamp = "1970-01-01T00:00:00.000Z";

// ISO-8601 UTC with milliseconds, e.g. "2024-03-05T10:19:12.000Z".
std::string isoTimestamp(std::chrono::system_clock::time_point when);

// The calendar day (yyyy-MM-dd) of `when` in the server's time zone (TZ, else the system's): the
// day the camp's desks see on their clocks, which UTC is not for a camp east or west of it.
std::string campDay(std::chrono::system_clock::time_point when);

// "2024-03-05" -> "2024-03-05T00:00:00.000Z" (that calendar day at UTC midnight, so it reads as the
// same day in every time zone); nullopt unless the text is a real calendar day as yyyy-MM-dd.
std::optional<std::string> dayToTimestamp(const std::string &day);

// True for the texts isoTimestamp produces.
bool isIsoTimestamp(const std::string &text);

} // namespace curavel::store
