#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class BaseController;

// One screen of the application as the screen table declares it: its route, its view, how its
// controller is made, whether its view takes a session, and, for a screen of the dashboard's menus,
// its page key, placement, title, icon and what choosing it again does. Start-up hands the table to
// the route table (AppPages), which the navigator, the controller registry and the dashboard's menus
// read.
struct Screen
{
    enum class Placement { None, Top, Side, Group, Sub };
    // What choosing a shown menu entry again asks of its controller (BaseController::refresh).
    enum class Refresh { None, Reload, Redisplay };

    // Where a screen is offered: the icon tab bar (Top), the side menu (Side, and Group for the
    // folding group of the Sub entries) and the entry's position in its menu.
    struct MenuPlace
    {
        Placement placement = Placement::None;
        int position = 0;
    };

    QString path;                                     // the route; empty for the menu group and the not-found screen
    QUrl view;                                        // empty while the screen is not part of this build
    QString controllerName;                           // the controller's name in the registry
    std::function<BaseController *()> makeController; // empty while not built
    bool permanent = false;                           // made at start and kept for the whole run
    QString pageKey;                                  // the access level's pageControls key of a menu entry
    MenuPlace menu;
    QString title; // as the menus show it, some with a leading blank
    QUrl icon;
    Refresh refresh = Refresh::None;
    // The view has a required `session`: the object its opener owns and works on (the entry form's).
    bool takesSession = false;
};
