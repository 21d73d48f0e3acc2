#pragma once

#include <QString>

class QQuickWindow;

// Draws the window 1280 and 700 wide and, when CURAVEL_SCREENSHOTS names a folder, keeps each
// picture there as `<name>_<width>.png` for a person to look at. False when a picture could not be
// grabbed or kept.
bool shootAtWidths(QQuickWindow *window, const QString &name);
