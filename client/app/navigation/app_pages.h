#pragma once

#include "navigation/screen.h"

#include <QList>
#include <QString>
#include <QUrl>

// The route table: every path of the application and the view it shows, read from the screens that
// start-up hands down (setScreens) before anything navigates.
namespace AppPages {

struct Route
{
    QString path;
    QUrl view; // empty while the screen is not part of this build
};

// The application's screens, in the screen table's order.
void setScreens(const QList<Screen> &screens);
const QList<Screen> &screens();
// The screen of a route path; nullptr when there is none.
const Screen *byPath(const QString &path);

const QList<Route> &routes();

// The path whose screen `path` shows: itself, or the splash screen's when the path is unknown or
// its screen is not built yet.
QString screenPathFor(const QString &path);
// The view of `path`'s screen; empty while no screen shows it.
QUrl viewFor(const QString &path);

} // namespace AppPages
