pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Shapes
import Curavel

// Looping picture of a lost connection: the signal's arcs light up one after the other from the
// dot, then a slash strikes through them.
Item {
    id: art

    property real phase
    readonly property color ink: MaterialTheme.primary

    implicitWidth: 160
    implicitHeight: 160

    // Hidden, the picture costs nothing: no frame is drawn for it.
    NumberAnimation on phase {
        running: art.visible
        from: 0
        to: 4
        duration: 2400
        loops: Animation.Infinite
    }

    Rectangle {
        x: art.width / 2 - 8
        y: art.height * 0.72 - 8
        width: 16
        height: 16
        radius: 8
        color: art.ink
    }

    Repeater {
        model: 3

        Shape {
            id: arc

            required property int index
            readonly property real arcRadius: 28 + index * 22

            anchors.fill: parent
            opacity: art.phase > arc.index + 0.3 ? 1 : 0.15

            Behavior on opacity {
                NumberAnimation { duration: 200 }
            }

            ShapePath {
                strokeColor: art.ink
                strokeWidth: 9
                capStyle: ShapePath.RoundCap
                fillColor: "transparent"

                PathAngleArc {
                    centerX: art.width / 2
                    centerY: art.height * 0.72
                    radiusX: arc.arcRadius
                    radiusY: arc.arcRadius
                    startAngle: -135
                    sweepAngle: 90
                }
            }
        }
    }

    Shape {
        anchors.fill: parent
        opacity: art.phase > 3.3 ? 1 : 0

        Behavior on opacity {
            NumberAnimation { duration: 150 }
        }

        ShapePath {
            strokeColor: MaterialTheme.error
            strokeWidth: 10
            capStyle: ShapePath.RoundCap
            fillColor: "transparent"
            startX: art.width * 0.2
            startY: art.height * 0.15

            PathLine {
                x: art.width * 0.8
                y: art.height * 0.85
            }
        }
    }
}
