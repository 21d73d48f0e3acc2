/*
 * Pastes `body` inside the root object, so it may use `win` but must not set again a property that
 * is already assigned here.
 */
#include "themed_window.h"

QByteArray themedWindow(const QByteArray &body)
{
    return "import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Controls.Material\nimport Curavel\n"
           "ApplicationWindow {\nid: win\n"
           "visible: true; color: MaterialTheme.surface\n"
           "Material.theme: MaterialTheme.dark ? Material.Dark : Material.Light\n"
           "Material.accent: MaterialTheme.primary; Material.foreground: MaterialTheme.onSurface\n" +
        body + "\n}";
}
