#pragma once

#include <QObject>
#include <QTimer>

class Session;

// The "ACTION REQUIRED" dialog of the session's queued messages: one at a time, each 6 seconds
// after it was asked for (or after the previous one was confirmed), if it is still queued then.
class DashboardWarnings : public QObject
{
    Q_OBJECT

public:
    static constexpr int delayMs = 6000;

    DashboardWarnings(Session &session, QObject *parent);

    // Shows the first queued message 6 seconds from now; nothing while one is waiting or shown.
    void showWarningPop();
    void stop();

private:
    void showFirst();

    Session &m_session;
    QTimer m_delay;
    bool m_shown = false;
};
