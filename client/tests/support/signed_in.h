#pragma once

#include "support/app_driver.h"
#include "support/camp_server.h"

#include <QString>

// Starts the client, stores a login of `user` to the demo camp made elsewhere, loads the session as
// after a sign-in and opens `route` alone on the stack; false when any of that does not work.
bool openSignedIn(AppDriver &app, const CampServer &server, const QString &user, const QString &route);

// The text of the newest toast on screen, or an empty text.
QString lastToast();
