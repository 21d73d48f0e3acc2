/*
 * Turns points in time into fixed-width texts and checks such texts when they come in. Checking
 * goes from shape to meaning: digitsAt proves the digits, number reads them, isCalendarDay judges
 * the date. isIsoTimestamp leaves its first ten characters to dayToTimestamp.
 */
#include "store/timestamps.h"

#include <cstdio>
#include <ctime>

namespace curavel::store {

namespace {

bool digitsAt(const std::string &text, std::size_t from, std::size_t count)
{
    for (std::size_t i = from; i < from + count; ++i)
        if (i >= text.size() || text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// Call only after digitsAt passed for the same span: std::stoi throws when it finds no digits.
int number(const std::string &text, std::size_t from, std::size_t count) { return std::stoi(text.substr(from, count)); }

bool isCalendarDay(int year, int month, int day)
{
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return false;
    // ok() knows month lengths and leap years: 2024-02-29 passes, 2023-02-29 does not.
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    return date.ok();
}

} // namespace

std::string isoTimestamp(std::chrono::system_clock::time_point when)
{
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    // 1500 ms splits into second 1 and remainder 500, giving 1970-01-01T00:00:01.500Z.
    const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(milliseconds % 1000));
    return text;
}

std::string campDay(std::chrono::system_clock::time_point when)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    // The local day can differ from the UTC one: 23:30 UTC on March 5 is already March 6 two hours
    // further east.
    localtime_r(&seconds, &parts);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
    return text;
}

std::optional<std::string> dayToTimestamp(const std::string &day)
{
    // The length is tested first, so every fixed position read after it exists.
    if (day.size() != 10 || !digitsAt(day, 0, 4) || day[4] != '-' || !digitsAt(day, 5, 2) || day[7] != '-' ||
        !digitsAt(day, 8, 2))
        return std::nullopt;
    if (!isCalendarDay(number(day, 0, 4), number(day, 5, 2), number(day, 8, 2)))
        return std::nullopt;
    return day + "T00:00:00.000Z";
}

bool isIsoTimestamp(const std::string &text)
{
    // Hour, minute and second are read last, once their digits are proven; hour 24 and second 60
    // are refused.
    return text.size() == 24 && dayToTimestamp(text.substr(0, 10)) && text[10] == 'T' && digitsAt(text, 11, 2) &&
        text[13] == ':' && digitsAt(text, 14, 2) && text[16] == ':' && digitsAt(text, 17, 2) && text[19] == '.' &&
        digitsAt(text, 20, 3) && text[23] == 'Z' && number(text, 11, 2) < 24 && number(text, 14, 2) < 60 &&
        number(text, 17, 2) < 60;
}

} // namespace curavel::store
