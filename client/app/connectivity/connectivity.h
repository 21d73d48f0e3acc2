#pragma once

#include "connectivity/connectivity_monitor.h"

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Whether this computer is connected: the state the lists show ("Network Error" while 0) and the
// banners that announce a lost or found connection. It listens to the platform from a few seconds
// after start-up (start) for as long as the application runs.
class Connectivity : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int connectionState READ connectionState NOTIFY connectionStateChanged)

public:
    // Not default-constructible, so QML takes the application's instance through create().
    explicit Connectivity(QObject *parent);

    static Connectivity &instance();
    static Connectivity *create(QQmlEngine *, QJSEngine *);

    void start();

    // Asks the platform for the current connectivity and reacts to it.
    Q_INVOKABLE void checkMyConnect();
    // Reacts to a connectivity report: connection state, banners.
    void updateConnectionStatus(ConnectionKind kind);

    // 1 connected (or not known otherwise), 0 without a connection.
    int connectionState() const { return m_connectionState; }

signals:
    void connectionStateChanged();

private:
    void setConnectionState(int state);

    ConnectivityMonitor m_monitor;
    QTimer m_subscribeDelay;
    QTimer m_noNetworkDelay;
    int m_events = 0;
    int m_connectionState = 1;
};
