/*
 * Ticks on a timer and asks the session for fresh records at the first tick of a new day; reset()
 * has to set the date before start() for that comparison to hold.
 */
#include "screens/dashboard/dashboard_sync.h"

#include "records/date_time_handler.h"
#include "session/session.h"

#include <QDate>

DashboardSync::DashboardSync(Session &session, QObject *parent) : QObject(parent), m_session(session) {}

void DashboardSync::reset() { m_lastSyncDate = DateTimeHandler::myTodayDate(); }

void DashboardSync::start()
{
    delete std::exchange(m_timer, new QTimer(this));
    m_timer->setObjectName(QStringLiteral("syncTimer"));
    m_timer->setInterval(syncIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &DashboardSync::tick);
    m_timer->start();
}

void DashboardSync::stop() { delete std::exchange(m_timer, nullptr); }

void DashboardSync::tick()
{
    const QString today = DateTimeHandler::myTodayDate();
    // Started at 22:00, the 02:00 tick finds a new day and fetches; those at 06:00 and 10:00 only
    // emit ticked().
    if (today == m_lastSyncDate)
        return emit ticked();
    // Stored before the fetch, whose result is ignored, so a failed one is not repeated until the
    // day changes again.
    m_lastSyncDate = today;
    emit lastSyncDateChanged();
    m_session.fetchBackgroundRecords().then(this, [this](bool) { emit ticked(); });
}

QString DashboardSync::badgeDay() { return QDate::currentDate().toString(QStringLiteral("dd")); }

QString DashboardSync::badgeMonthYear()
{
    const QString today = DateTimeHandler::myTodayDate();
    return DateTimeHandler::myNowOnlyMonthForUser(today) + QStringLiteral(" - ") +
        DateTimeHandler::myNowOnlyYearForUser(today);
}
