/*
 * Turns date texts into QDate and QDateTime values and formats dates as short display texts. One
 * pattern reads the leading date, another demands a time as well, and the display functions send
 * the result through shared formatting helpers. An unreadable date text therefore travels as an
 * invalid date and ends as an empty text. Nothing is kept between calls except the compiled
 * patterns.
 */
#include "records/date_time_handler.h"

#include <QRegularExpression>

#include <array>

namespace {

const std::array<const char *, 12> monthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QDate readDate(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*(\d{4})-(\d{2})-(\d{2}))"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    // Digits that match but name no real day, such as 2024-02-30, give an invalid QDate, so a
    // match alone proves nothing about the result.
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

QString twoDigits(int number) { return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')); }

// The date must be valid: month() is 0 for an invalid QDate, and the cast of -1 to size_t would
// index far outside the table. Both callers test isValid() first.
QString monthName(QDate date) { return QString::fromLatin1(monthNames[static_cast<size_t>(date.month() - 1)]); }

} // namespace

QString DateTimeHandler::myTodayDate() { return myDateForInput(QDate::currentDate()); }

QString DateTimeHandler::myDateForInput(QDate date)
{
    if (!date.isValid())
        return {};
    return QString::number(date.year()) + QLatin1Char('-') + twoDigits(date.month()) + QLatin1Char('-') +
        twoDigits(date.day());
}

QDateTime DateTimeHandler::myNowDateTimeForInput(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d{4})-(\d{2})-(\d{2})[ T](\d{2}):(\d{2}):(\d{2}))"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::LocalTime);
}

QDate DateTimeHandler::myNowDateForFilter(const QString &text) { return readDate(text); }

QString DateTimeHandler::userDate(QDate date)
{
    if (!date.isValid())
        return {};
    return twoDigits(date.day()) + QLatin1Char('-') + monthName(date) + QLatin1Char('-') + QString::number(date.year());
}

QString DateTimeHandler::myNowDateForUser(const QString &text) { return userDate(readDate(text)); }

QString DateTimeHandler::myNowOnlyTimeForUser(const QString &text)
{
    const QDateTime moment = myNowDateTimeForInput(text);
    if (!moment.isValid())
        return {};
    const QTime time = moment.time();
    // Hours 0 and 12 both leave remainder 0 and must show as 12: 00:05 becomes "12:05 AM", 12:30
    // "12:30 PM" and 17:08 "5:08 PM".
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QString::number(hour) + QLatin1Char(':') + twoDigits(time.minute()) +
        (time.hour() < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

QString DateTimeHandler::myNowOnlyYearForUser(const QString &text)
{
    const QDate date = readDate(text);
    return date.isValid() ? QString::number(date.year()) : QString();
}

QString DateTimeHandler::myNowOnlyMonthForUser(const QString &text)
{
    const QDate date = readDate(text);
    return date.isValid() ? monthName(date) : QString();
}

QString DateTimeHandler::myNowOnlyDateForUser(const QString &text)
{
    const QDate date = readDate(text);
    return date.isValid() ? twoDigits(date.day()) : QString();
}

QString DateTimeHandler::mongoIdDate(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-fA-F]{8}"));
    if (!pattern.match(id).hasMatch())
        return {};
    // Eight hex digits reach 4294967295, too large for a signed 32-bit integer, hence qint64. For
    // example, 65000000 is 1694498816 seconds, which is 12-Sep-2023 in UTC; the day shown follows
    // the local zone.
    const qint64 seconds = id.left(8).toLongLong(nullptr, 16);
    return userDate(QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime).date());
}

std::optional<int> DateTimeHandler::ageInYears(const QString &dateOfBirth, QDate today)
{
    // Only the stored date digits count, so the day of birth is the same in every time zone.
    const QDate birth = readDate(dateOfBirth);
    if (!birth.isValid() || !today.isValid())
        return std::nullopt;
    int years = today.year() - birth.year();
    // Takes a year off while this year's birthday is still ahead: born 2000-03-05, the day
    // 2024-03-04 gives 24 - 1 = 23 and 2024-03-05 gives 24.
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
        --years;
    return years;
}

QString DateTimeHandler::ageText(const QString &dateOfBirth)
{
    const std::optional<int> years = ageInYears(dateOfBirth, QDate::currentDate());
    // Tests whether a value is present, not whether it is nonzero, so an infant shows "0 Yrs"
    // rather than an empty text.
    return years ? QString::number(*years) + QStringLiteral(" Yrs") : QString();
}

QString DateTimeHandler::ageParts(QDate from, QDate to)
{
    int years = to.year() - from.year();
    int months = to.month() - from.month();
    int days = to.day() - from.day();
    if (days < 0) {
        --months;
        days += QDate(to.year(), to.month(), 1).addMonths(-1).daysInMonth();
    }
    // Must run after the day step, which can itself take a month away. November to March gives 3 -
    // 11 = -8, which becomes 4 months with one year less.
    if (months < 0) {
        --years;
        months += 12;
    }
    return QStringLiteral("Years: %1, Months: %2, Days: %3").arg(years).arg(months).arg(days);
}
