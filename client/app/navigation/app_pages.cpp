/*
 * Holds the screens in one static table and answers path look-ups from it. setScreens fills the
 * table; before that no path is found and viewFor gives an empty URL.
 */
#include "navigation/app_pages.h"

#include "navigation/route_paths.h"

namespace AppPages {
namespace {

struct Table
{
    QList<Screen> screens;
    QList<Route> routes;
};

Table &table()
{
    static Table instance;
    return instance;
}

} // namespace

void setScreens(const QList<Screen> &screens)
{
    Table &current = table();
    current.screens = screens;
    current.routes.clear();
    for (const Screen &screen : screens) {
        if (!screen.path.isEmpty())
            current.routes.append(Route{screen.path, screen.view});
    }
}

const QList<Screen> &screens() { return table().screens; }

// The pointer leads into the table's own list, so it must not be kept across another setScreens.
const Screen *byPath(const QString &path)
{
    for (const Screen &screen : table().screens) {
        // Screens without a route have an empty path, so an empty request must match none of them.
        if (!screen.path.isEmpty() && screen.path == path)
            return &screen;
    }
    return nullptr;
}

const QList<Route> &routes() { return table().routes; }

QString screenPathFor(const QString &path)
{
    const Screen *screen = byPath(path);
    return screen && !screen->view.isEmpty() ? path : QString(RoutePath::splash);
}

QUrl viewFor(const QString &path)
{
    const Screen *screen = byPath(screenPathFor(path));
    return screen ? screen->view : QUrl();
}

} // namespace AppPages
