#pragma once

#include <QObject>
#include <QTimer>

#include <optional>

// What kind of network this computer is on, as the session state reacts to it.
enum class ConnectionKind { Bluetooth, Wifi, Ethernet, Mobile, Other, None };

// Reads the platform's connectivity (QNetworkInformation with its default backend) and reports
// changes while subscribed. Where no backend is available, or the backend cannot tell whether a
// network is reachable, there is nothing to report.
class ConnectivityMonitor : public QObject
{
    Q_OBJECT

public:
    explicit ConnectivityMonitor(QObject *parent = nullptr);

    // The current kind; nothing when the platform cannot tell.
    std::optional<ConnectionKind> current() const;

    // Reports the current kind once, then every change.
    void subscribe();

signals:
    void changed(ConnectionKind kind);

private:
    void report();

    bool m_subscribed = false;
    // Reachability and medium often change together; one report covers both.
    QTimer m_coalesce;
};
