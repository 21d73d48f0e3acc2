import QtQuick
import QtQuick.Controls
import Curavel

// A print batch of a pharmacy window: "Batch N" and the time it was printed; tapping it opens its
// documents on the print screen.
AbstractButton {
    id: row
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    required property string title
    required property string time

    implicitHeight: 52
    hoverEnabled: true

    background: Rectangle {
        radius: 10
        color: row.down ? Qt.darker(MaterialTheme.surfaceContainerHighest, 1.1) : MaterialTheme.surfaceContainerHighest
        border.width: row.visualFocus ? 2 : 0
        border.color: MaterialTheme.primary
    }
    contentItem: Item {
        Label {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            text: row.title
            font.bold: true
            font.pixelSize: 14
        }
        ClockTime {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            time: row.time
        }
    }
}
