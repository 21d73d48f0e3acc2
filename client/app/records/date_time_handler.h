#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Every date conversion of the client, so each date is read and written the same way everywhere.
// All work in local time with English month names, whatever the system locale. Texts are read by
// their leading digits only: anything after the last field (a "T" or a space before the time is both
// fine; a fraction of a second or a zone such as "Z" is ignored) does not shift the result.
// A text that cannot be read gives an invalid date, or an empty text for the display forms.
class DateTimeHandler : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit DateTimeHandler(QObject *parent = nullptr) : QObject(parent) {}

    // Today as "y-MM-dd", e.g. "2024-03-05".
    Q_INVOKABLE static QString myTodayDate();
    // A date as "y-MM-dd".
    Q_INVOKABLE static QString myDateForInput(QDate date);
    // "yyyy-MM-dd HH:mm:ss" as a local date and time.
    Q_INVOKABLE static QDateTime myNowDateTimeForInput(const QString &text);
    // "yyyy-MM-dd" as a local date.
    Q_INVOKABLE static QDate myNowDateForFilter(const QString &text);
    // "yyyy-MM-dd" as "dd-MMM-y", e.g. "05-Mar-2024".
    Q_INVOKABLE static QString myNowDateForUser(const QString &text);
    // "yyyy-MM-dd HH:mm:ss" as the hour and minute, e.g. "5:08 PM".
    Q_INVOKABLE static QString myNowOnlyTimeForUser(const QString &text);
    // Parts of "yyyy-MM-dd": "2024", "Mar", "05".
    Q_INVOKABLE static QString myNowOnlyYearForUser(const QString &text);
    Q_INVOKABLE static QString myNowOnlyMonthForUser(const QString &text);
    Q_INVOKABLE static QString myNowOnlyDateForUser(const QString &text);
    // The creation day of a record, read from the time in the first 8 hex digits of its id, "dd-MMM-y".
    Q_INVOKABLE static QString mongoIdDate(const QString &id);

    // Completed years between a date of birth (a date or timestamp text, read by its date digits) and
    // `today`; nothing when the date of birth cannot be read.
    static std::optional<int> ageInYears(const QString &dateOfBirth, QDate today);
    // The age as shown to the user, e.g. "34 Yrs"; empty when the date of birth cannot be read.
    Q_INVOKABLE static QString ageText(const QString &dateOfBirth);
    // "Years: 34, Months: 2, Days: 5": the calendar difference from `from` to `to`.
    static QString ageParts(QDate from, QDate to);

    static QString userDate(QDate date);
};
