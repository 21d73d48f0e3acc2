#pragma once

#include <QString>

class QQuickWindow;

// Grabs the window once what moves has settled and, when CURAVEL_GALLERY_DIR names a folder, keeps
// the picture there as `<name>-<dark|light>.png` for a person to look at. False when nothing could be
// grabbed or kept.
bool saveGalleryShot(QQuickWindow *window, const QString &name, int settleMs = 300);
