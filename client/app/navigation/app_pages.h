#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// The route table, read from the screen table: every path of the application and the view it shows.
namespace AppPages {

struct Route
{
    QString path;
    QUrl view; // empty while the screen is not part of this build
};

inline constexpr char splash[] = "/splash";
inline constexpr char walkthrough[] = "/walkthrough";
inline constexpr char login[] = "/login";
inline constexpr char dashboard[] = "/dashboard";

const QList<Route> &routes();

// The path whose screen `path` shows: itself, or the splash screen's when the path is unknown or
// its screen is not built yet.
QString screenPathFor(const QString &path);
// The view of `path`'s screen.
QUrl viewFor(const QString &path);

} // namespace AppPages
