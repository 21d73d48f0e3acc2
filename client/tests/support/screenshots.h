#pragma once

#include <QString>

class QQuickWindow;

// The window at 1280 and at 700 wide, each kept as `<name>_<width>.png` in CURAVEL_SCREENSHOTS when
// it names a folder; the window stays 700 wide. False when a picture could not be grabbed or kept.
bool saveScreenshots(QQuickWindow *window, const QString &name);
