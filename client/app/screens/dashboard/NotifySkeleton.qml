pragma ComponentBehavior: Bound

import QtQuick
import Curavel

// Placeholder cards shown while a side panel tab loads: grey shapes with a slow shimmer.
Item {
    id: skeleton

    readonly property color shape: Qt.rgba(MaterialTheme.onSurface.r, MaterialTheme.onSurface.g,
                                           MaterialTheme.onSurface.b, 0.12)
    clip: true

    Column {
        x: 8
        y: 8
        width: skeleton.width - 16
        spacing: 8

        Repeater {
            model: 8

            Rectangle {
                width: parent.width
                height: 64
                radius: 10
                color: MaterialTheme.surfaceContainerHighest

                Rectangle {
                    x: 12; y: 14; width: 36; height: 36; radius: 18
                    color: skeleton.shape
                }
                Rectangle {
                    x: 60; y: 16; width: parent.width * 0.5; height: 12; radius: 4
                    color: skeleton.shape
                }
                Rectangle {
                    x: 60; y: 36; width: parent.width * 0.3; height: 10; radius: 4
                    color: skeleton.shape
                }
            }
        }
    }

    SequentialAnimation on opacity {
        loops: Animation.Infinite
        running: skeleton.visible
        NumberAnimation { from: 1; to: 0.45; duration: 700; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 0.45; to: 1; duration: 700; easing.type: Easing.InOutQuad }
    }
}
