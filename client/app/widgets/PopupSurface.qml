import QtQuick
import Curavel

// The surface of a popup, sheet or menu. Drawn here rather than by the style, whose elevated
// surfaces the software renderer leaves out.
Rectangle {
    id: surface

    // A bottom sheet: only its top corners are round, and it has no frame.
    property bool sheet: false

    color: MaterialTheme.surfaceContainerHighest
    radius: sheet ? 16 : 8
    border.width: sheet ? 0 : 1
    border.color: MaterialTheme.outline

    Rectangle {
        visible: surface.sheet
        anchors.bottom: parent.bottom
        width: parent.width
        height: surface.radius
        color: surface.color
    }
}
