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
    // A longer text is cut short with an ellipsis.
    property real maxWidth: Infinity

    width: Math.min(label.implicitWidth + 16, maxWidth)
    height: 24
    radius: 8
    color: fill
    border.color: edge
    border.width: 1

    Label {
        id: label

        anchors.centerIn: parent
        width: Math.min(implicitWidth, chip.width - 16)
        elide: Text.ElideRight
        color: chip.ink
        font.pixelSize: 12
    }
}
