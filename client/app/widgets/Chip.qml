import QtQuick
import QtQuick.Controls
import Curavel

// A small rounded label of a list row; it does nothing when pressed.
Rectangle {
    id: chip

    property alias text: label.text
    property color fill: MaterialTheme.surface
    property color ink: MaterialTheme.onSurface
    property color edge: MaterialTheme.outline

    width: label.implicitWidth + 16
    height: 24
    radius: 8
    color: fill
    border.color: edge
    border.width: 1

    Label {
        id: label

        anchors.centerIn: parent
        color: chip.ink
        font.pixelSize: 12
    }
}
