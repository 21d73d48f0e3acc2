pragma ComponentBehavior: Bound

import QtQuick
import Curavel

// Looping picture of nothing found: an open box out of which an empty sheet floats up and sinks back.
Item {
    id: art

    readonly property color ink: MaterialTheme.primary

    implicitWidth: 160
    implicitHeight: 160

    Rectangle {
        id: sheet

        x: art.width / 2 - width / 2
        width: 56
        height: 70
        radius: 6
        color: MaterialTheme.surface
        border.width: 3
        border.color: art.ink

        Column {
            anchors.centerIn: parent
            spacing: 8

            Repeater {
                model: 3

                Rectangle {
                    required property int index

                    width: index === 2 ? 20 : 32
                    height: 4
                    radius: 2
                    color: art.ink
                    opacity: 0.35
                }
            }
        }

        // Hidden, the picture costs nothing: no frame is drawn for it.
        SequentialAnimation on y {
            running: art.visible
            loops: Animation.Infinite
            NumberAnimation { from: 62; to: 18; duration: 1200; easing.type: Easing.InOutSine }
            NumberAnimation { from: 18; to: 62; duration: 1200; easing.type: Easing.InOutSine }
        }
        SequentialAnimation on rotation {
            running: art.visible
            loops: Animation.Infinite
            NumberAnimation { from: -6; to: 6; duration: 1200; easing.type: Easing.InOutSine }
            NumberAnimation { from: 6; to: -6; duration: 1200; easing.type: Easing.InOutSine }
        }
    }

    // The box's front, in front of the sheet.
    Rectangle {
        x: art.width / 2 - width / 2
        y: 92
        width: 112
        height: 56
        radius: 8
        color: art.ink
    }
    Rectangle {
        x: art.width / 2 - 70
        y: 84
        width: 140
        height: 14
        radius: 7
        color: Qt.darker(art.ink, 1.25)
    }
}
