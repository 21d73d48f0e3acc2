/*
 * Works through the session's warning queue as a chain: a request starts the timer, its timeout
 * shows the head of the queue, and confirming the dialog removes that head and asks again until
 * the queue is empty. The running timer and m_shown together keep a second chain from starting
 * beside the first.
 */
#include "screens/dashboard/dashboard_warnings.h"

#include "notices/notice_center.h"
#include "notices/user_delays.h"
#include "session/session.h"

DashboardWarnings::DashboardWarnings(Session &session, QObject *parent) : QObject(parent), m_session(session)
{
    m_delay.setParent(this);
    m_delay.setObjectName(QStringLiteral("warningDelay"));
    m_delay.setSingleShot(true);
    connect(&m_delay, &QTimer::timeout, this, &DashboardWarnings::showFirst);
}

void DashboardWarnings::showWarningPop()
{
    if (m_session.warningQueue().isEmpty() || m_delay.isActive() || m_shown)
        return;
    m_delay.start(UserDelays::ms(delayMs));
}

void DashboardWarnings::stop() { m_delay.stop(); }

void DashboardWarnings::showFirst()
{
    // The queue is read afresh, as it may have been emptied during the wait.
    const QVariantList queue = m_session.warningQueue();
    if (queue.isEmpty())
        return;
    m_shown = true;
    NoticeCenter::instance().showMessageDialog(QStringLiteral("ACTION REQUIRED"),
                                               queue.constFirst().toMap().value(QStringLiteral("message")).toString(),
                                               QStringLiteral("Okay"), [this] {
                                                   // Cleared before asking again, because
                                                   // showWarningPop() returns at once while the flag is
                                                   // set.
                                                   m_shown = false;
                                                   m_session.removeFirstWarning();
                                                   showWarningPop();
                                               });
}
