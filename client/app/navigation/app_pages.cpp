#include "navigation/app_pages.h"

#include "routes/screen_table.h"

namespace AppPages {

const QList<Route> &routes()
{
    static const QList<Route> table = [] {
        QList<Route> list;
        for (const ScreenTable::Screen &screen : ScreenTable::screens()) {
            if (!screen.path.isEmpty())
                list.append(Route{screen.path, screen.view});
        }
        return list;
    }();
    return table;
}

QString screenPathFor(const QString &path)
{
    const ScreenTable::Screen *screen = ScreenTable::byPath(path);
    return screen && !screen->view.isEmpty() ? path : QLatin1String(splash);
}

QUrl viewFor(const QString &path) { return ScreenTable::byPath(screenPathFor(path))->view; }

} // namespace AppPages
