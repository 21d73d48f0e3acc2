/*
 * Checks the date and time conversions under time zones set by the test itself. Each table row
 * names a zone, an operation and its input; the slot switches the process to that zone, looks the
 * operation up by name and compares the text it gives. Stamps from the server keep their written
 * day and clock time whatever the zone, while the date hidden in a record id is shifted to local
 * time. Ages are checked against a given day, so the results do not depend on when the test runs,
 * except in ageText(), which uses today.
 */
#include "records/date_time_handler.h"

#include <QLocale>
#include <QtTest>

#include <ctime>
#include <functional>
#include <map>

namespace {

// The C library keeps the zone it has read, so changing TZ takes effect for certain only after
// tzset(). The zone stays set for later slots, and those that depend on one set it again.
void useTimeZone(const QByteArray &tz)
{
    qputenv("TZ", tz);
    tzset();
}

// The first eight hex digits of an object id are its creation time in seconds since 1970: 65e6f1a0
// is 1709633952.
const QString objectId = QStringLiteral("65e6f1a0c3b2a1f0e9d8c7b6"); // created 2024-03-05 10:19:12 UTC

} // namespace

class TestDateTimeHandler : public QObject
{
    Q_OBJECT

    QByteArray m_savedTz;

private slots:
    void initTestCase()
    {
        m_savedTz = qgetenv("TZ");
        // Month names stay English whatever the user's locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // Puts back the zone saved at the start. An empty value stands for a variable that was not
    // set, so it is removed rather than set to an empty string, which the C library can take to
    // mean UTC.
    void cleanupTestCase()
    {
        if (m_savedTz.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_savedTz);
        tzset();
    }

    // The operation column must match a key of the map in conversions(). An empty expected text
    // stands for input that cannot be read.
    void conversions_data()
    {
        QTest::addColumn<QByteArray>("tz");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        // POSIX zones: "ABC-13" is 13 hours ahead of UTC, "ABC+11" 11 hours behind.
        QTest::newRow("id, UTC") << QByteArray("UTC0") << "mongoIdDate" << objectId << "05-Mar-2024";
        QTest::newRow("id, 5:30 ahead") << QByteArray("ABC-5:30") << "mongoIdDate" << objectId << "05-Mar-2024";
        // 10:19:12 plus 13 hours is 23:19:12, still the same day.
        QTest::newRow("id, 13 ahead") << QByteArray("ABC-13") << "mongoIdDate" << objectId << "05-Mar-2024";
        // One hour more gives 00:19:12 on the 6th.
        QTest::newRow("id, 14 ahead") << QByteArray("ABC-14") << "mongoIdDate" << objectId << "06-Mar-2024";
        // Going back 10:19 leaves 00:00:12, twelve seconds into the 5th.
        QTest::newRow("id, 10:19 behind") << QByteArray("ABC+10:19") << "mongoIdDate" << objectId << "05-Mar-2024";
        // One minute further back is 23:59:12 on the 4th, so minutes of the offset count as well
        // as hours.
        QTest::newRow("id, 10:20 behind") << QByteArray("ABC+10:20") << "mongoIdDate" << objectId << "04-Mar-2024";
        QTest::newRow("id, 11 behind") << QByteArray("ABC+11") << "mongoIdDate" << objectId << "04-Mar-2024";
        QTest::newRow("id, not hex") << QByteArray("UTC0") << "mongoIdDate"
                                     << "zz65e6f1a0"
                                     << "";

        QTest::newRow("input date") << QByteArray("UTC0") << "myDateForInput"
                                    << "2024-03-05"
                                    << "2024-03-05";
        // The year is written without padding, so 0987 comes out as 987, while month and day keep
        // two digits.
        QTest::newRow("input date, short year") << QByteArray("UTC0") << "myDateForInput"
                                                << "0987-01-02"
                                                << "987-01-02";
        QTest::newRow("user date") << QByteArray("ABC-13") << "myNowDateForUser"
                                   << "2024-03-05"
                                   << "05-Mar-2024";
        QTest::newRow("user date of a UTC stamp") << QByteArray("ABC+11") << "myNowDateForUser"
                                                  << "2024-12-31T23:30:00.000Z"
                                                  << "31-Dec-2024";
        // Only the year-first form is read; a date with slashes gives an empty text and not a
        // guess at day and month.
        QTest::newRow("user date, unreadable") << QByteArray("UTC0") << "myNowDateForUser"
                                               << "05/03/2024"
                                               << "";
        QTest::newRow("filter date") << QByteArray("ABC+11") << "myNowDateForFilter"
                                     << "2024-03-05"
                                     << "2024-03-05";
        // The text has the right form but names no real day, so the result is an invalid QDate,
        // which prints as an empty string.
        QTest::newRow("filter date, no such day") << QByteArray("UTC0") << "myNowDateForFilter"
                                                  << "2024-02-30"
                                                  << "";
        QTest::newRow("afternoon") << QByteArray("UTC0") << "myNowOnlyTimeForUser"
                                   << "2024-03-05 17:08:00"
                                   << "5:08 PM";
        // Hour 0 is shown as 12 AM, with the minutes still padded to two digits.
        QTest::newRow("after midnight") << QByteArray("UTC0") << "myNowOnlyTimeForUser"
                                        << "2024-03-05 00:05:00"
                                        << "12:05 AM";
        // Hour 12 stays 12 and becomes PM. The 59 seconds are cut off, not rounded up to 12:01.
        QTest::newRow("noon") << QByteArray("UTC0") << "myNowOnlyTimeForUser"
                              << "2024-03-05 12:00:59"
                              << "12:00 PM";
        // A shift by 13 hours would show 10:30 PM; the clock time is taken as written despite the
        // Z.
        QTest::newRow("time of a UTC stamp, no shift") << QByteArray("ABC-13") << "myNowOnlyTimeForUser"
                                                       << "2024-03-05T09:30:00.000Z"
                                                       << "9:30 AM";
        QTest::newRow("year") << QByteArray("UTC0") << "myNowOnlyYearForUser"
                              << "2024-03-05"
                              << "2024";
        // German shortens December to Dez, so this row shows whether the default locale gets into
        // the month names.
        QTest::newRow("month") << QByteArray("UTC0") << "myNowOnlyMonthForUser"
                               << "2024-12-05"
                               << "Dec";
        QTest::newRow("day") << QByteArray("UTC0") << "myNowOnlyDateForUser"
                             << "2024-03-05"
                             << "05";
        // The digits stay at midnight and only their meaning changes: the Z is disregarded and the
        // time counts as local, 11 hours behind UTC, hence -39600 seconds.
        QTest::newRow("local date-time of a UTC stamp") << QByteArray("ABC+11") << "myNowDateTimeForInput"
                                                        << "1990-03-06 00:00:00.000Z"
                                                        << "1990-03-06 00:00:00 -39600";
        // This operation needs a time of day as well; a date alone gives an invalid value.
        QTest::newRow("local date-time, unreadable") << QByteArray("UTC0") << "myNowDateTimeForInput"
                                                     << "1990-03-06"
                                                     << "";
    }

    void conversions()
    {
        QFETCH(QByteArray, tz);
        QFETCH(QString, operation);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // The zone must be in place before the operation runs, as the conversion reads it then.
        useTimeZone(tz);

        // Operations that take or return something other than a QString are wrapped, so that the
        // rows can hold plain text throughout.
        const std::map<QString, std::function<QString(const QString &)>> operations = {
            {"mongoIdDate", &DateTimeHandler::mongoIdDate},
            {"myDateForInput",
             [](const QString &text) { return DateTimeHandler::myDateForInput(QDate::fromString(text, Qt::ISODate)); }},
            {"myNowDateForUser", &DateTimeHandler::myNowDateForUser},
            {"myNowDateForFilter",
             [](const QString &text) { return DateTimeHandler::myNowDateForFilter(text).toString(Qt::ISODate); }},
            {"myNowOnlyTimeForUser", &DateTimeHandler::myNowOnlyTimeForUser},
            {"myNowOnlyYearForUser", &DateTimeHandler::myNowOnlyYearForUser},
            {"myNowOnlyMonthForUser", &DateTimeHandler::myNowOnlyMonthForUser},
            {"myNowOnlyDateForUser", &DateTimeHandler::myNowOnlyDateForUser},
            {"myNowDateTimeForInput",
             [](const QString &text) {
                 // The offset is added to the text because the clock digits alone would not tell
                 // local time from UTC.
                 const QDateTime local = DateTimeHandler::myNowDateTimeForInput(text);
                 return local.isValid()
                     ? local.toString("yyyy-MM-dd HH:mm:ss ") + QString::number(local.offsetFromUtc())
                     : QString();
             }},
        };
        // at() throws for a name that is not in the map, so a misspelt row cannot pass unnoticed.
        QCOMPARE(operations.at(operation)(input), expected);
    }

    void todayIsTheLocalCalendarDay()
    {
        // In this zone the local day is already the next one from 11:00 UTC on, when a date taken
        // from UTC would differ.
        useTimeZone("ABC-13");
        QCOMPARE(DateTimeHandler::myTodayDate(), DateTimeHandler::myDateForInput(QDate::currentDate()));
    }

    void age_data()
    {
        QTest::addColumn<QByteArray>("tz");
        QTest::addColumn<QString>("dateOfBirth");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("years");

        const QString born = QStringLiteral("1990-03-06T00:00:00.000Z");
        // 2024 minus 1990 is 34, less one because the birthday on 6 March is still a day away.
        QTest::newRow("day before birthday") << QByteArray("UTC0") << born << QDate(2024, 3, 5) << 33;
        QTest::newRow("birthday") << QByteArray("UTC0") << born << QDate(2024, 3, 6) << 34;
        QTest::newRow("birthday, 11 behind") << QByteArray("ABC+11") << born << QDate(2024, 3, 6) << 34;
        QTest::newRow("day before, 13 ahead") << QByteArray("ABC-13") << born << QDate(2024, 3, 5) << 33;
        // In a year without 29 February the birthday counts from 1 March: still 22 on 28 February
        // 2023, then 23 the day after.
        QTest::newRow("leap-day birth, Feb 28")
            << QByteArray("UTC0") << "2000-02-29 00:00:00" << QDate(2023, 2, 28) << 22;
        QTest::newRow("leap-day birth, Mar 1")
            << QByteArray("UTC0") << "2000-02-29 00:00:00" << QDate(2023, 3, 1) << 23;
        QTest::newRow("plain date") << QByteArray("UTC0") << "1990-12-31" << QDate(2024, 12, 30) << 33;
    }

    void age()
    {
        QFETCH(QByteArray, tz);
        QFETCH(QString, dateOfBirth);
        QFETCH(QDate, today);
        QFETCH(int, years);
        useTimeZone(tz);
        // Compared as an optional, so an unreadable birth date fails the check instead of being
        // dereferenced.
        QCOMPARE(DateTimeHandler::ageInYears(dateOfBirth, today), std::optional<int>(years));
    }

    void ageText()
    {
        // Born 34 years ago to the day, so the birthday is today and already counts. On a 29
        // February addYears() falls back to the 28th, which gives 34 as well.
        const QString born = DateTimeHandler::myDateForInput(QDate::currentDate().addYears(-34));
        QCOMPARE(DateTimeHandler::ageText(born), QString("34 Yrs"));
        // An unknown birth date has no age at all, which is kept apart from an age of 0 and shown
        // as an empty text.
        QCOMPARE(DateTimeHandler::ageInYears("unknown", QDate(2024, 3, 5)), std::nullopt);
        QCOMPARE(DateTimeHandler::ageText("unknown"), QString());
    }
};

// No window is needed here, so a plain QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestDateTimeHandler)
#include "tst_date_time_handler.moc"
