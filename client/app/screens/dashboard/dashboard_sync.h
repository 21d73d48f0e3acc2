#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class Session;

// The dashboard's background refresh: every 4 hours, when the calendar day has changed since the
// last one, the session reloads the camp configuration, version check and catalogues. The date
// badge shows the day it last synced to.
class DashboardSync : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The dashboard makes its sync")
    Q_PROPERTY(QString lastSyncDate READ lastSyncDate NOTIFY lastSyncDateChanged)
    Q_PROPERTY(QString badgeDay READ badgeDay NOTIFY lastSyncDateChanged)
    Q_PROPERTY(QString badgeMonthYear READ badgeMonthYear NOTIFY lastSyncDateChanged)

public:
    static constexpr int syncIntervalMs = 4 * 60 * 60 * 1000;

    DashboardSync(Session &session, QObject *parent);

    // Today is the last sync date; no refresh runs.
    void reset();
    // Starts the periodic refresh, replacing one already running.
    void start();
    void stop();

    QString lastSyncDate() const { return m_lastSyncDate; }
    static QString badgeDay();
    static QString badgeMonthYear();

signals:
    void lastSyncDateChanged();
    // A tick is over: the refresh, when one was due, has ended.
    void ticked();

private:
    void tick();

    Session &m_session;
    QString m_lastSyncDate;
    QTimer *m_timer = nullptr;
};
