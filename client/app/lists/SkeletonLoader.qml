pragma ComponentBehavior: Bound

import QtQuick
import Curavel

// The placeholder of a list whose first page is loading: twelve cards shaped like list entries, drawn
// as grey shapes with a light band sweeping across them. One animation drives every card.
Item {
    id: skeleton

    objectName: "skeletonLoader"

    // Where the centre of the light band is, across each shape (it starts and ends outside).
    property real sweep
    readonly property color card: MaterialTheme.dark ? "#1A2122" : "#E9EFEF"
    readonly property color bone: MaterialTheme.dark ? "#323A3A" : "#D0D8D8"
    readonly property color shine: MaterialTheme.dark ? "#4C5656" : "#F4F8F8"

    clip: true

    NumberAnimation on sweep {
        from: -0.5
        to: 1.5
        duration: 1400
        loops: Animation.Infinite
        running: skeleton.visible
    }

    // Shared by every shape, so one sweep moves them all.
    Gradient {
        id: shimmer

        orientation: Gradient.Horizontal
        GradientStop { position: skeleton.sweep - 0.3; color: skeleton.bone }
        GradientStop { position: skeleton.sweep; color: skeleton.shine }
        GradientStop { position: skeleton.sweep + 0.3; color: skeleton.bone }
    }

    Column {
        id: cards

        x: 8
        y: 8
        width: skeleton.width - 16
        spacing: 8

        Repeater {
            model: 12

            Rectangle {
                id: card

                required property int index

                objectName: "skeletonCard" + index
                width: cards.width
                height: 72
                radius: 12
                color: skeleton.card

                Rectangle {
                    id: icon

                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    radius: 20
                    gradient: shimmer
                }
                Column {
                    anchors.left: icon.right
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    // Texts give the shapes their size and are not drawn.
                    Rectangle {
                        width: title.implicitWidth
                        height: title.implicitHeight
                        radius: 4
                        gradient: shimmer

                        Text {
                            id: title

                            objectName: "skeletonTitle" + card.index
                            color: "transparent"
                            font.pixelSize: 15
                            text: "Item number " + (card.index + 1) + " as title"
                        }
                    }
                    Rectangle {
                        width: subtitle.implicitWidth
                        height: subtitle.implicitHeight
                        radius: 4
                        gradient: shimmer

                        Text {
                            id: subtitle

                            color: "transparent"
                            font.pixelSize: 13
                            text: "Subtitle here"
                        }
                    }
                }
            }
        }
    }
}
