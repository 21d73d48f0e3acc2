/*
 * Checks how timestamps are read from ISO-8601 text, written back in one standard form and
 * exchanged with QDateTime. Text with a zone is converted to UTC and written with a Z, while text
 * without one stays local time and is written without it. Two tables list the accepted texts with
 * their standard form and the refused texts. The remaining tests cover the step to QDateTime and
 * back, where digits below a millisecond are lost.
 */
#include "records/timestamp.h"

#include <QtTest>

class TestRecordsTimestamp : public QObject
{
    Q_OBJECT

private slots:
    void parsesAndWritesBack_data();
    void parsesAndWritesBack();
    void refuses_data();
    void refuses();
    void convertsToDateTime();
    void keepsLocalTimeLocal();
};

void TestRecordsTimestamp::parsesAndWritesBack_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("written");

    // The standard form has at least three fraction digits, so this text comes back unchanged,
    // while "12Z" gains ".000" and "12.5" becomes "12.500".
    QTest::newRow("utc with milliseconds")
        << QByteArray("2024-03-05T10:19:12.000Z") << QByteArray("2024-03-05T10:19:12.000Z");
    QTest::newRow("no fraction") << QByteArray("2024-03-05T10:19:12Z") << QByteArray("2024-03-05T10:19:12.000Z");
    QTest::newRow("microseconds kept") << QByteArray("2024-03-05T10:19:12.123456Z")
                                       << QByteArray("2024-03-05T10:19:12.123456Z");
    QTest::newRow("fraction padded") << QByteArray("2024-03-05T10:19:12.5Z") << QByteArray("2024-03-05T10:19:12.500Z");
    // Digits after the sixth are cut off, not rounded: .1234567 gives .123456, where rounding
    // would give .123457.
    QTest::newRow("beyond microseconds dropped")
        << QByteArray("2024-03-05T10:19:12.1234567Z") << QByteArray("2024-03-05T10:19:12.123456Z");
    QTest::newRow("comma fraction") << QByteArray("2024-03-05T10:19:12,25Z") << QByteArray("2024-03-05T10:19:12.250Z");
    // The offset is subtracted to reach UTC: 10:19 less 5:30 is 04:49. A negative offset adds
    // instead, so 22:00-0300 becomes 01:00 on the next day.
    QTest::newRow("positive offset to utc")
        << QByteArray("2024-03-05T10:19:12+05:30") << QByteArray("2024-03-05T04:49:12.000Z");
    QTest::newRow("negative offset crosses midnight")
        << QByteArray("2024-03-05T22:00:00-0300") << QByteArray("2024-03-06T01:00:00.000Z");
    QTest::newRow("hour-only offset") << QByteArray("2024-03-05T10:00:00+01") << QByteArray("2024-03-05T09:00:00.000Z");
    QTest::newRow("offset into the previous year")
        << QByteArray("2024-01-01T01:00:00+02:00") << QByteArray("2023-12-31T23:00:00.000Z");
    // No zone is given, so the result has no Z; turning it into UTC would make it depend on the
    // machine's time zone.
    QTest::newRow("date only is local midnight") << QByteArray("2024-03-05") << QByteArray("2024-03-05T00:00:00.000");
    QTest::newRow("basic date and time") << QByteArray("20240305T101912Z") << QByteArray("2024-03-05T10:19:12.000Z");
    QTest::newRow("hours and minutes") << QByteArray("2024-03-05T10:19") << QByteArray("2024-03-05T10:19:00.000");
    QTest::newRow("space separator") << QByteArray("2024-03-05 10:19:12z") << QByteArray("2024-03-05T10:19:12.000Z");
    QTest::newRow("leap day") << QByteArray("2024-02-29T00:00:00Z") << QByteArray("2024-02-29T00:00:00.000Z");
    // Hour 24 is accepted only as the exact end of a day and becomes midnight of the next;
    // "24:00:01" is among the refused texts.
    QTest::newRow("end of day") << QByteArray("2024-03-05T24:00:00Z") << QByteArray("2024-03-06T00:00:00.000Z");
    // One millisecond before the epoch, where a time counted from 1970 is negative and the split
    // into seconds and fraction must not round towards zero.
    QTest::newRow("before 1970") << QByteArray("1969-12-31T23:59:59.999Z") << QByteArray("1969-12-31T23:59:59.999Z");
    // A year with a sign needs its six digits; "+2024-03-05" is refused below.
    QTest::newRow("expanded year") << QByteArray("+012024-03-05T00:00:00Z")
                                   << QByteArray("+012024-03-05T00:00:00.000Z");
    QTest::newRow("year zero") << QByteArray("0000-01-01T00:00:00Z") << QByteArray("0000-01-01T00:00:00.000Z");
}

void TestRecordsTimestamp::parsesAndWritesBack()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, written);
    const std::optional<Timestamp> value = Timestamp::parse(text);
    QVERIFY(value);
    QCOMPARE(value->toIso(), written);
    // Reading the standard form again must give an equal value, so writing loses nothing that
    // parsing kept.
    QCOMPARE(Timestamp::parse(written), value);
}

void TestRecordsTimestamp::refuses_data()
{
    QTest::addColumn<QByteArray>("text");
    // The texts cover cut-off dates, days that do not exist such as 29 February 2023, values out
    // of range, incomplete offsets, trailing characters and a time that mixes the forms with and
    // without colons.
    for (const char *text : {"",
                             "2024",
                             "2024-03",
                             "2024-3-05",
                             "2024-13-01",
                             "2023-02-29",
                             "2024-04-31",
                             "2024-03-05T",
                             "2024-03-05T25:00",
                             "2024-03-05T24:00:01",
                             "2024-03-05T10:60",
                             "2024-03-05T10:19:60Z",
                             "2024-03-05T10:19:12.Z",
                             "2024-03-05T10:19:12+5",
                             "2024-03-05T10:19:12+05:",
                             "2024-03-05T10:19:12+24:00",
                             "2024-03-05T10:19:12ZZ",
                             "2024-03-05T10:19:12 UTC",
                             "2024-03-05X10:19",
                             "05-03-2024",
                             "+2024-03-05",
                             "2024-03-05T10:1912"}) {
        // The text doubles as the row's name, except for the empty one, which gets a readable
        // name.
        QTest::newRow(*text ? text : "empty") << QByteArray(text);
    }
}

void TestRecordsTimestamp::refuses()
{
    QFETCH(QByteArray, text);
    QVERIFY(!Timestamp::parse(text));
}

void TestRecordsTimestamp::convertsToDateTime()
{
    // QDateTime holds milliseconds, so .123456 becomes .123 and the way back cannot restore the
    // rest.
    const Timestamp value = *Timestamp::parse("2024-03-05T10:19:12.123456Z");
    const QDateTime dateTime = value.toDateTime();
    QCOMPARE(dateTime, QDateTime(QDate(2024, 3, 5), QTime(10, 19, 12, 123), QTimeZone::utc()));
    QCOMPARE(Timestamp::fromDateTime(dateTime).toIso(), QByteArray("2024-03-05T10:19:12.123Z"));
    // A zone 3600 seconds ahead of UTC: 10:00 there is 09:00 in UTC, which is how it must be
    // written.
    const QDateTime offset(QDate(2024, 3, 5), QTime(10, 0), QTimeZone(3600));
    QCOMPARE(Timestamp::fromDateTime(offset).toIso(), QByteArray("2024-03-05T09:00:00.000Z"));
}

void TestRecordsTimestamp::keepsLocalTimeLocal()
{
    const Timestamp value = *Timestamp::parse("2024-03-05T10:19:12.250");
    QVERIFY(!value.isUtc());
    const QDateTime dateTime = value.toDateTime();
    // The clock reading is compared part by part, so the test holds in any time zone the machine
    // is set to.
    QCOMPARE(dateTime.timeSpec(), Qt::LocalTime);
    QCOMPARE(dateTime.date(), QDate(2024, 3, 5));
    QCOMPARE(dateTime.time(), QTime(10, 19, 12, 250));
    // A local QDateTime has to come back as a local timestamp, not as UTC. Full equality is
    // possible here because .250 fits in milliseconds.
    QCOMPARE(Timestamp::fromDateTime(dateTime), value);
}

QTEST_GUILESS_MAIN(TestRecordsTimestamp)
#include "tst_records_timestamp.moc"
