/*
 * Converts between ISO-8601 text, QDateTime and a 64-bit count of microseconds since
 * 1970-01-01T00:00. Timestamp::parse walks the text once with IsoReader, turns the date into a day
 * count and adds the time of day; toIso goes back through civilFromDays. Text with an offset is
 * shifted to UTC and flagged so, while text without a zone keeps its wall-clock reading unshifted.
 */
#include "records/timestamp.h"

#include <QTimeZone>

namespace {

constexpr qint64 usecPerSecond = 1000000;
constexpr qint64 usecPerDay = 86400 * usecPerSecond;
// Years beyond this would overflow microseconds in 64 bits.
constexpr int maxYear = 99999;
// QDate counts Julian days; subtracting this gives days since 1970-01-01.
constexpr qint64 julianDayOf1970 = 2440588;

// Days since 1970-01-01 of a proleptic Gregorian date (year 0 is 1 BC, as in ISO 8601).
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    // Years are counted from March, so January and February belong to the year before and the leap
    // day comes last. 2024-03-05 gives era 5, yoe 24, doy 4 and doe 8770, hence 5 * 146097 + 8770
    // - 719468 = 19787.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are moved down first: -1 gives era -1 and
    // yoe 399, keeping yoe within 0 to 399.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

struct CivilDate
{
    qint64 year;
    unsigned month;
    unsigned day;
};

// The inverse of daysFromCivil: 19787 becomes 739255, then era 5, doe 8770, yoe 24 and doy 4,
// which is 2024-03-05. The year goes up by one again for January and February.
CivilDate civilFromDays(qint64 z)
{
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {qint64(yoe) + era * 400 + (m <= 2), m, d};
}

bool isLeap(qint64 y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned daysInMonth(qint64 y, unsigned m)
{
    static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Rounds down where plain division rounds toward zero: one microsecond before 1970 belongs to day
// -1, not day 0. The remainder callers work out from it is therefore never negative.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Reads ISO-8601 text left to right; every step says whether it found what it wanted.
class IsoReader
{
public:
    explicit IsoReader(QByteArrayView text) : m_text(text) {}

    bool atEnd() const { return m_pos == m_text.size(); }
    // Moves on only when the character matches, so alternatives can be tried one after another at
    // the same position.
    bool next(char c)
    {
        if (atEnd() || m_text[m_pos] != c)
            return false;
        ++m_pos;
        return true;
    }
    bool nextIsDigit() const { return !atEnd() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9'; }
    // Needs exactly `count` digits. On failure some may already be consumed, so callers give up on
    // the whole text.
    bool digits(int count, int &value)
    {
        value = 0;
        for (int i = 0; i < count; ++i) {
            if (!nextIsDigit())
                return false;
            value = value * 10 + (m_text[m_pos++] - '0');
        }
        return true;
    }
    // Up to six digits of a fraction of a second, as microseconds; further digits are dropped.
    bool fraction(qint64 &microseconds)
    {
        if (!nextIsDigit())
            return false;
        microseconds = 0;
        int count = 0;
        for (; nextIsDigit(); ++m_pos, ++count) {
            if (count < 6)
                microseconds = microseconds * 10 + (m_text[m_pos] - '0');
        }
        // Pads short fractions to microseconds: "5" becomes 500000, while "1234567" has already
        // been cut to 123456.
        for (; count < 6; ++count)
            microseconds *= 10;
        return true;
    }

private:
    QByteArrayView m_text;
    qsizetype m_pos = 0;
};

// Pads with zeros on the left, so 5 at width 3 is "005". The value must not be negative, and
// digits beyond the width are lost.
void appendDigits(QByteArray &out, qint64 value, int width)
{
    char buffer[20];
    for (int i = width - 1; i >= 0; --i, value /= 10)
        buffer[i] = char('0' + value % 10);
    out.append(buffer, width);
}

} // namespace

std::optional<Timestamp> Timestamp::parse(QByteArrayView text)
{
    IsoReader in(text);
    int year = 0, month = 0, day = 0;
    const bool negative = in.next('-');
    // A signed year has exactly six digits and an unsigned one exactly four.
    if (negative || in.next('+')) {
        if (!in.digits(6, year) || year > maxYear)
            return std::nullopt;
        if (negative)
            year = -year;
    } else if (!in.digits(4, year)) {
        return std::nullopt;
    }
    // A hyphen after the year makes the second one compulsory, so "2024-0305" is refused.
    const bool extended = in.next('-');
    if (!in.digits(2, month) || (extended && !in.next('-')) || !in.digits(2, day))
        return std::nullopt;
    // The month is checked before daysInMonth uses it as an array index.
    if (month < 1 || month > 12 || day < 1 || unsigned(day) > daysInMonth(year, unsigned(month)))
        return std::nullopt;
    const qint64 midnight = daysFromCivil(year, unsigned(month), unsigned(day)) * usecPerDay;
    if (in.atEnd())
        return Timestamp(midnight, false);

    if (!in.next('T') && !in.next('t') && !in.next(' '))
        return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    qint64 fraction = 0;
    if (!in.digits(2, hour))
        return std::nullopt;
    const bool extendedTime = in.next(':');
    if (extendedTime || in.nextIsDigit()) {
        if (!in.digits(2, minute))
            return std::nullopt;
        // Seconds must follow the style of the minutes: "10:1912" stops after the minutes and is
        // then refused, as no zone begins with a digit.
        if (extendedTime ? in.next(':') : in.nextIsDigit()) {
            if (!in.digits(2, second))
                return std::nullopt;
            if ((in.next('.') || in.next(',')) && !in.fraction(fraction))
                return std::nullopt;
        }
    }
    // 24:00 is the midnight that ends the day.
    const bool endOfDay = hour == 24 && minute == 0 && second == 0 && fraction == 0;
    if ((hour > 23 && !endOfDay) || minute > 59 || second > 59)
        return std::nullopt;
    // Hour 24 needs no special step: 2024-03-05T24:00 adds a full day and becomes
    // 2024-03-06T00:00.
    qint64 value = midnight + ((hour * 60 + minute) * 60 + second) * usecPerSecond + fraction;

    if (in.atEnd())
        return Timestamp(value, false);
    if (in.next('Z') || in.next('z'))
        return in.atEnd() ? std::optional(Timestamp(value, true)) : std::nullopt;
    const bool behind = in.next('-');
    if (!behind && !in.next('+'))
        return std::nullopt;
    int offsetHours = 0, offsetMinutes = 0;
    if (!in.digits(2, offsetHours))
        return std::nullopt;
    const bool colon = in.next(':');
    // Offset minutes may be missing only if the text ends right after the hours; a colon demands
    // them.
    if ((colon || !in.atEnd()) && !in.digits(2, offsetMinutes))
        return std::nullopt;
    if (!in.atEnd() || offsetHours > 23 || offsetMinutes > 59)
        return std::nullopt;
    const qint64 offset = (offsetHours * 60 + offsetMinutes) * 60 * usecPerSecond;
    // Zones ahead of UTC are subtracted: 10:19+05:30 is stored as 04:49 UTC.
    value += behind ? offset : -offset;
    return Timestamp(value, true);
}

Timestamp Timestamp::fromDateTime(const QDateTime &dateTime)
{
    // Local times are taken from the displayed date and time, so the machine's zone does not enter
    // the count; other kinds are stored as UTC instants.
    if (dateTime.timeSpec() == Qt::LocalTime) {
        const qint64 days = dateTime.date().toJulianDay() - julianDayOf1970;
        return Timestamp(days * usecPerDay + qint64(dateTime.time().msecsSinceStartOfDay()) * 1000, false);
    }
    return Timestamp(dateTime.toMSecsSinceEpoch() * 1000, true);
}

Timestamp Timestamp::fromUtcMicroseconds(qint64 microsecondsSinceEpoch)
{
    return Timestamp(microsecondsSinceEpoch, true);
}

QByteArray Timestamp::toIso() const
{
    const qint64 days = floorDiv(m_microseconds, usecPerDay);
    const qint64 ofDay = m_microseconds - days * usecPerDay;
    const CivilDate date = civilFromDays(days);
    QByteArray out;
    out.reserve(28);
    // Years outside 0 to 9999 get a sign and six digits, the form parse expects for them.
    if (date.year >= 0 && date.year <= 9999) {
        appendDigits(out, date.year, 4);
    } else {
        out.append(date.year < 0 ? '-' : '+');
        appendDigits(out, date.year < 0 ? -date.year : date.year, 6);
    }
    out.append('-');
    appendDigits(out, date.month, 2);
    out.append('-');
    appendDigits(out, date.day, 2);
    out.append('T');
    const qint64 seconds = ofDay / usecPerSecond;
    appendDigits(out, seconds / 3600, 2);
    out.append(':');
    appendDigits(out, seconds / 60 % 60, 2);
    out.append(':');
    appendDigits(out, seconds % 60, 2);
    out.append('.');
    const qint64 micros = ofDay % usecPerSecond;
    appendDigits(out, micros / 1000, 3);
    if (micros % 1000 != 0)
        appendDigits(out, micros % 1000, 3);
    if (m_utc)
        out.append('Z');
    return out;
}

QDateTime Timestamp::toDateTime() const
{
    // QDateTime holds milliseconds, so finer digits are dropped here, rounding down also before
    // 1970.
    const qint64 milliseconds = floorDiv(m_microseconds, 1000);
    if (m_utc)
        return QDateTime::fromMSecsSinceEpoch(milliseconds, QTimeZone::utc());
    // Rebuilds the wall-clock date and time directly; treating the count as an instant would shift
    // it by the zone's offset.
    const qint64 days = floorDiv(milliseconds, 86400000);
    return QDateTime(QDate::fromJulianDay(days + julianDayOf1970),
                     QTime::fromMSecsSinceStartOfDay(int(milliseconds - days * 86400000)), Qt::LocalTime);
}
