/*
 * Translates Qt's reachability and transport medium into one ConnectionKind and announces it after
 * changes. Platform signals only start a zero-length timer; when it fires, report reads the state
 * afresh through current.
 */
#include "connectivity/connectivity_monitor.h"

#include <QNetworkInformation>

namespace {

// Loading is tried once per run and the outcome kept, so after a failure each later call returns
// null.
QNetworkInformation *backend()
{
    static const bool loaded = QNetworkInformation::loadDefaultBackend();
    return loaded ? QNetworkInformation::instance() : nullptr;
}

} // namespace

ConnectivityMonitor::ConnectivityMonitor(QObject *parent) : QObject(parent)
{
    m_coalesce.setSingleShot(true);
    // With interval 0 the timer fires once control is back in the event loop, so several signals
    // before that lead to one report.
    m_coalesce.setInterval(0);
    connect(&m_coalesce, &QTimer::timeout, this, &ConnectivityMonitor::report);
}

std::optional<ConnectionKind> ConnectivityMonitor::current() const
{
    const QNetworkInformation *information = backend();
    if (!information || information->reachability() == QNetworkInformation::Reachability::Unknown)
        return std::nullopt;
    // Tested before the medium, so a disconnected computer is None whatever medium is named.
    if (information->reachability() == QNetworkInformation::Reachability::Disconnected)
        return ConnectionKind::None;
    switch (information->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet: return ConnectionKind::Ethernet;
    case QNetworkInformation::TransportMedium::WiFi: return ConnectionKind::Wifi;
    case QNetworkInformation::TransportMedium::Cellular: return ConnectionKind::Mobile;
    case QNetworkInformation::TransportMedium::Bluetooth: return ConnectionKind::Bluetooth;
    case QNetworkInformation::TransportMedium::Unknown: break;
    }
    return ConnectionKind::Other;
}

void ConnectivityMonitor::subscribe()
{
    QNetworkInformation *information = backend();
    // The flag prevents double connections on a repeated call, and stays false without a backend.
    if (m_subscribed || !information)
        return;
    m_subscribed = true;
    connect(information, &QNetworkInformation::reachabilityChanged, &m_coalesce, qOverload<>(&QTimer::start));
    connect(information, &QNetworkInformation::transportMediumChanged, &m_coalesce, qOverload<>(&QTimer::start));
    m_coalesce.start();
}

void ConnectivityMonitor::report()
{
    if (const std::optional<ConnectionKind> kind = current())
        emit changed(*kind);
}
