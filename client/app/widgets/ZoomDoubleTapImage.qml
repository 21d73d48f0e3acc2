import QtQuick
import Curavel

// A picture in a box as wide as the window (half as wide above 1,000) that zooms by pinch or
// Ctrl+wheel between 0.9 and 3 times (a gesture may overshoot to 0.7 and 3.5; it springs back on
// release), and by a double tap to 2 times and back.
Item {
    id: box

    property url source
    readonly property real minimumScale: 0.9
    readonly property real maximumScale: 3

    readonly property real windowWidth: Window.width
    implicitWidth: windowWidth > 1000 ? windowWidth / 2 : windowWidth
    implicitHeight: picture.implicitWidth > 0 ? implicitWidth * picture.implicitHeight / picture.implicitWidth : implicitWidth
    clip: true

    function zoomTo(target) {
        settle.to = target
        settle.restart()
    }

    Image {
        id: picture

        objectName: "zoomPicture"
        anchors.fill: parent
        source: box.source
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        transformOrigin: Item.Center
        scale: 1
    }

    NumberAnimation {
        id: settle

        target: picture
        property: "scale"
        duration: 200
        easing.type: Easing.OutCubic
    }

    PinchHandler {
        target: picture
        minimumScale: 0.7
        maximumScale: 3.5
        minimumRotation: 0
        maximumRotation: 0
        onActiveChanged: if (!active) box.zoomTo(Math.min(box.maximumScale, Math.max(box.minimumScale, picture.scale)))
    }

    WheelHandler {
        acceptedModifiers: Qt.ControlModifier
        target: picture
        property: "scale"
        rotationScale: 1 / 120 / 4
        onWheel: picture.scale = Math.min(box.maximumScale, Math.max(box.minimumScale, picture.scale))
    }

    TapHandler {
        onDoubleTapped: box.zoomTo(picture.scale === 1 ? 2 : 1)
    }
}
