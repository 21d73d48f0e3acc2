/*
 * Turns reports about the network into a 0 or 1 connection state and into banners. After start and
 * its delay the monitor subscribes, and each report it emits goes through updateConnectionStatus,
 * as does the answer to a manual checkMyConnect. A loss changes the state at once, but its banner
 * waits on a timer that the next report stops.
 */
#include "connectivity/connectivity.h"

#include "lifetime/app_instance.h"
#include "notices/notice_center.h"
#include "notices/user_delays.h"

namespace {

constexpr int subscribeDelayMs = 5000;
constexpr int noNetworkBannerDelayMs = 5000;

} // namespace

Connectivity::Connectivity(QObject *parent) : QObject(parent)
{
    m_subscribeDelay.setSingleShot(true);
    connect(&m_subscribeDelay, &QTimer::timeout, &m_monitor, &ConnectivityMonitor::subscribe);
    connect(&m_monitor, &ConnectivityMonitor::changed, this, &Connectivity::updateConnectionStatus);
    m_noNetworkDelay.setSingleShot(true);
    // The banner is given a callback that runs checkMyConnect, so a new check can be made from it.
    connect(&m_noNetworkDelay, &QTimer::timeout, this,
            [this] { NoticeCenter::instance().showNoNetworkBanner([this] { checkMyConnect(); }); });
}

Connectivity &Connectivity::instance() { return appInstance<Connectivity>(); }

Connectivity *Connectivity::create(QQmlEngine *, QJSEngine *) { return qmlAppInstance<Connectivity>(); }

void Connectivity::start() { m_subscribeDelay.start(UserDelays::ms(subscribeDelayMs)); }

// When the platform cannot tell, state and banners stay as they are.
void Connectivity::checkMyConnect()
{
    if (const std::optional<ConnectionKind> kind = m_monitor.current())
        updateConnectionStatus(*kind);
}

void Connectivity::updateConnectionStatus(ConnectionKind kind)
{
    // Counts reports from the monitor and from checkMyConnect alike. If the first is None, the
    // state becomes 0 without a banner; a None arriving second makes this 2 and starts the banner
    // delay.
    ++m_events;
    // A loss that has already ended is not announced any more.
    m_noNetworkDelay.stop();
    NoticeCenter &notices = NoticeCenter::instance();
    notices.hideBanner();
    const auto connected = [&](const QString &words) {
        setConnectionState(1);
        notices.networkFoundBanner(words);
    };
    switch (kind) {
    case ConnectionKind::Bluetooth: connected(QStringLiteral("Bluetooth")); break;
    case ConnectionKind::Wifi: connected(QStringLiteral("Wifi")); break;
    case ConnectionKind::Ethernet: connected(QStringLiteral("Ethernet")); break;
    case ConnectionKind::Mobile: connected(QStringLiteral("Mobile Data")); break;
    case ConnectionKind::None:
        setConnectionState(0);
        // The first report after start-up only sets the state; a later loss is announced.
        if (m_events > 1)
            m_noNetworkDelay.start(UserDelays::ms(noNetworkBannerDelayMs));
        break;
    // Leaves the connection state at its previous value.
    case ConnectionKind::Other: notices.showNetworkStatusMessage(); break;
    }
}

void Connectivity::setConnectionState(int state)
{
    // Moving from Wifi to Ethernet keeps the state at 1, so no signal is emitted although the
    // banner is shown again.
    if (m_connectionState == state)
        return;
    m_connectionState = state;
    emit connectionStateChanged();
}
