#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>

#include <optional>

// A point in time as the camp server writes it: ISO-8601 text with up to microsecond precision,
// either a UTC instant (text with "Z" or an offset) or a local wall-clock time (text without).
// QDateTime keeps milliseconds only, so the value is held here and converted for display.
class Timestamp
{
public:
    // 1970-01-01T00:00:00.000Z
    Timestamp() = default;

    // Accepts calendar dates in extended or basic form ("2024-03-05", "20240305", "+012024-03-05"),
    // optionally followed by "T" (or a space) and a time "hh", "hh:mm", "hh:mm:ss" or the basic
    // "hhmm", "hhmmss", with a fraction of a second after "." or ",", then "Z" or an offset
    // "+hh", "+hh:mm", "+hhmm". A date alone is local midnight. Anything else gives nothing.
    static std::optional<Timestamp> parse(QByteArrayView text);
    static Timestamp fromDateTime(const QDateTime &dateTime);
    static Timestamp fromUtcMicroseconds(qint64 microsecondsSinceEpoch);

    // "2024-03-05T10:19:12.000Z": milliseconds always, microseconds only when there are any,
    // "Z" for a UTC instant, nothing for local time.
    QByteArray toIso() const;
    QDateTime toDateTime() const;

    bool isUtc() const { return m_utc; }

    bool operator==(const Timestamp &) const = default;

private:
    Timestamp(qint64 microseconds, bool utc) : m_microseconds(microseconds), m_utc(utc) {}

    qint64 m_microseconds = 0; // since 1970-01-01T00:00 on the UTC or on the local wall clock
    bool m_utc = true;
};
