/*
 * Waits for the window to settle, grabs it and names the picture after the theme in force, so a
 * light and a dark run do not overwrite each other.
 */
#include "support/gallery_shot.h"

#include "theme/material_theme.h"

#include <QDir>
#include <QImage>
#include <QQuickWindow>
#include <QTest>

bool saveGalleryShot(QQuickWindow *window, const QString &name, int settleMs)
{
    QTest::qWait(settleMs);
    const QImage shot = window->grabWindow();
    if (shot.isNull())
        return false;
    const QString folder = qEnvironmentVariable("CURAVEL_GALLERY_DIR");
    // Without a folder the successful grab alone is the result.
    if (folder.isEmpty())
        return true;
    QDir().mkpath(folder);
    const QString scheme = MaterialTheme::instance().isDark() ? QStringLiteral("dark") : QStringLiteral("light");
    return shot.save(QDir(folder).filePath(name + QLatin1Char('-') + scheme + QStringLiteral(".png")));
}
