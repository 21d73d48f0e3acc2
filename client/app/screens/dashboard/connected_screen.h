#pragma once

#include <QCborMap>
#include <QList>
#include <QString>
#include <QUrl>

// One entry of the dashboard's menus, as the screen table declares it: a screen the dashboard can
// show in its body, where it is offered (the icon tab bar for "Top", the side menu for "Side", inside
// the "master" group for "Sub") and what choosing it again does.
struct ConnectedScreen
{
    enum class Placement { Top, Side, Sub };

    // What choosing an entry again while it is shown asks of its screen's controller: its refresh,
    // for a reload ("topTabBar") or a redisplay ("redisplay").
    enum class Refresh { None, Reload, Redisplay };

    Placement placement = Placement::Side;
    bool isAllowed = true;
    QString screenKey;      // also the key of the access level's pageControls
    QString title;          // as shown in the menus, some with a leading blank
    QString route;          // path of the screen's view in the route table; empty for a group
    QString controllerName; // the screen's controller in MainBinding; empty for a group
    Refresh refreshAction = Refresh::None;
    QUrl icon;
    QList<ConnectedScreen> children;
    bool isOpened = false;

    bool hasScreen() const { return !route.isEmpty(); }
    // The view the body shows; empty while the screen is not part of this build.
    QUrl view() const;
};

// The dashboard's menu entries, read from the screens start-up handed to the route table, in menu order.
QList<ConnectedScreen> screenRegistry();

// The icon a Top entry shows when its screen is not allowed.
QUrl lockedIcon();

struct DashboardMenus
{
    QList<ConnectedScreen> top;  // always every Top entry; a forbidden one has isAllowed false
    QList<ConnectedScreen> side; // the allowed Side entries, each group with its allowed children
};

// The menus of a member whose access level carries `pageControls`.
DashboardMenus filterMenus(const QList<ConnectedScreen> &registry, const QCborMap &pageControls);
