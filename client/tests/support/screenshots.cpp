/*
 * Resizes the window to each width in turn, lets it settle and grabs it, stopping at the first
 * failure.
 */
#include "support/screenshots.h"

#include <QDir>
#include <QImage>
#include <QQuickWindow>
#include <QTest>

bool saveScreenshots(QQuickWindow *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("CURAVEL_SCREENSHOTS");
    for (const int width : {1280, 700}) {
        window->resize(width, 800);
        QTest::qWait(400); // the layout follows the new width
        const QImage image = window->grabWindow();
        if (image.isNull())
            return false;
        // The folder must already exist, as it is not created here. Without one the grabs are
        // still checked.
        if (!folder.isEmpty() && !image.save(QDir(folder).filePath(name + "_" + QString::number(width) + ".png")))
            return false;
    }
    return true;
}
