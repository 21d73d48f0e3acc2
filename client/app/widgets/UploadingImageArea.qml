import QtQuick
import QtQuick.Shapes
import Curavel

// A circle that fills from the bottom as a picture is sent, with the progress in per cent.
Rectangle {
    id: area

    // 0 to 100.
    property real progress: BasicApiProvider.uploadProgress
    readonly property real fraction: Math.max(0, Math.min(1, progress / 100))
    // The level's chord: its height from the top and half its length.
    readonly property real level: height * (1 - fraction)
    readonly property real halfChord: Math.sqrt(Math.max(0, radius * radius - (level - radius) * (level - radius)))
    readonly property color accent: "#FF4081"

    objectName: "uploadingImageArea"
    width: 120
    height: 120
    radius: 60
    color: "white"
    border.width: 2
    border.color: accent

    Shape {
        anchors.fill: parent
        visible: area.fraction > 0 && area.fraction < 1

        ShapePath {
            strokeWidth: 0
            strokeColor: "transparent"
            fillColor: area.accent
            startX: area.radius - area.halfChord
            startY: area.level

            PathArc {
                x: area.radius + area.halfChord
                y: area.level
                radiusX: area.radius
                radiusY: area.radius
                direction: PathArc.Counterclockwise
                useLargeArc: area.fraction > 0.5
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        visible: area.fraction >= 1
        radius: area.radius
        color: area.accent
    }

    Text {
        objectName: "uploadPercent"
        anchors.centerIn: parent
        // The value as the number it is: whole values keep one decimal place ("50.0").
        text: (Number.isInteger(area.progress) ? area.progress.toFixed(1) : String(area.progress)) + "%"
        font.pixelSize: 16
        font.bold: true
        color: "#212121"
        style: Text.Outline
        styleColor: "white"
    }
}
