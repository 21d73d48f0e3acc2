#pragma once

#include "navigation/screen.h"

#include <QList>

// The application's screens, each declared once. Start-up hands them down to the route table.
namespace ScreenTable {

// Every screen, in the order the controllers are registered.
const QList<Screen> &screens();

} // namespace ScreenTable
