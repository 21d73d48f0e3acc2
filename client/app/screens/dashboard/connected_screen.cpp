/*
 * Turns the application's screen table into the dashboard's menu entries and cuts them down to
 * what one member may open. screenRegistry() selects and sorts table rows and hangs the Sub
 * entries under their group; filterMenus() then copies that list into a top and a side menu by the
 * page controls. Both build their lists afresh on each call, so marks set on a returned entry stay
 * with the caller's copy.
 */
#include "screens/dashboard/connected_screen.h"

#include "navigation/app_pages.h"
#include "session/access_rule.h"

#include <algorithm>

namespace {

// The entry as a menu holds it: allowed or not, never opened yet, with the given children.
ConnectedScreen menuCopy(const ConnectedScreen &screen, bool allowed, QList<ConnectedScreen> children)
{
    ConnectedScreen copy = screen;
    copy.isAllowed = allowed;
    copy.isOpened = false;
    copy.children = std::move(children);
    return copy;
}

ConnectedScreen entryOf(const Screen &screen)
{
    using TP = Screen::Placement;
    using P = ConnectedScreen::Placement;
    ConnectedScreen entry;
    // A Group row falls through to Side; from here on only its empty route tells it apart.
    entry.placement = screen.menu.placement == TP::Top ? P::Top : screen.menu.placement == TP::Sub ? P::Sub : P::Side;
    entry.screenKey = screen.pageKey;
    entry.title = screen.title;
    entry.route = screen.path;
    entry.controllerName = screen.controllerName;
    // The number is carried over as it is, so both enums must list their values in the same order.
    entry.refreshAction = ConnectedScreen::Refresh(int(screen.refresh));
    entry.icon = screen.icon;
    return entry;
}

// The table's entries of `placements`, in their menu positions.
QList<ConnectedScreen> entries(std::initializer_list<Screen::Placement> placements)
{
    QList<const Screen *> chosen;
    for (const Screen &screen : AppPages::screens()) {
        if (std::find(placements.begin(), placements.end(), screen.menu.placement) != placements.end())
            chosen.append(&screen);
    }
    // Top entries lead, then position decides, and equal positions keep table order: Side 1, Top
    // 2, Top 1 becomes Top 1, Top 2, Side 1.
    std::stable_sort(chosen.begin(), chosen.end(), [](const auto *a, const auto *b) {
        const bool aTop = a->menu.placement == Screen::Placement::Top;
        const bool bTop = b->menu.placement == Screen::Placement::Top;
        return aTop != bTop ? aTop : a->menu.position < b->menu.position;
    });
    QList<ConnectedScreen> list;
    for (const Screen *screen : chosen)
        list.append(entryOf(*screen));
    return list;
}

} // namespace

QUrl ConnectedScreen::view() const
{
    const Screen *screen = AppPages::byPath(route);
    return screen ? screen->view : QUrl();
}

QList<ConnectedScreen> screenRegistry()
{
    using TP = Screen::Placement;
    QList<ConnectedScreen> all = entries({TP::Top, TP::Side, TP::Group});
    // Each entry without a route receives the full set of Sub entries.
    for (ConnectedScreen &group : all) {
        if (group.route.isEmpty())
            group.children = entries({TP::Sub});
    }
    return all;
}

QUrl lockedIcon() { return QUrl(QStringLiteral("qrc:/Curavel/assets/icons/lock_off.svg")); }

DashboardMenus filterMenus(const QList<ConnectedScreen> &registry, const QCborMap &pageControls)
{
    DashboardMenus menus;
    for (const ConnectedScreen &screen : registry) {
        QList<ConnectedScreen> children;
        for (const ConnectedScreen &child : screen.children) {
            if (AccessRule::mayOpen(pageControls, child.screenKey))
                children.append(menuCopy(child, true, {}));
        }
        if (screen.placement == ConnectedScreen::Placement::Top) {
            // A Top entry always keeps its tab, locked when its screen may not be opened.
            menus.top.append(
                menuCopy(screen, AccessRule::mayOpen(pageControls, screen.screenKey), std::move(children)));
        } else if (AccessRule::mayOpen(pageControls, screen.screenKey)) {
            // A refused group takes its children with it, even permitted ones, while a permitted
            // group stays though none of its children are left.
            menus.side.append(menuCopy(screen, true, std::move(children)));
        }
    }
    return menus;
}
