import QtQuick
import QtQuick.Controls
import Curavel

// A picture that opens larger when tapped: `largeSource` when given, otherwise the same picture,
// as wide as the window (half as wide on windows wider than 1,000).
Item {
    id: zoom

    property url source
    property url largeSource
    property alias fillMode: picture.fillMode
    property alias cache: picture.cache
    readonly property alias status: picture.status
    readonly property alias zoomed: popup.opened

    implicitWidth: picture.implicitWidth
    implicitHeight: picture.implicitHeight

    Image {
        id: picture

        anchors.fill: parent
        source: zoom.source
        asynchronous: true
    }

    TapHandler {
        onTapped: popup.open()
    }

    Popup {
        id: popup

        readonly property real windowWidth: parent ? parent.width : 0
        readonly property real windowHeight: parent ? parent.height : 0

        objectName: "zoomPopup"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        focus: true
        padding: 0
        width: windowWidth > 1000 ? windowWidth / 2 : windowWidth
        height: Math.min(windowHeight, large.implicitWidth > 0 ? width * large.implicitHeight / large.implicitWidth : width)
        background: null
        Overlay.modal: ModalDim {
            strength: 0.6
        }

        enter: Transition {
            NumberAnimation { property: "scale"; from: 0.6; to: 1; duration: 200; easing.type: Easing.OutBack }
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
        }
        exit: Transition {
            NumberAnimation { property: "scale"; from: 1; to: 0.6; duration: 150; easing.type: Easing.InCubic }
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
        }

        Image {
            id: large

            anchors.fill: parent
            source: String(zoom.largeSource) !== "" ? zoom.largeSource : zoom.source
            cache: picture.cache
            fillMode: Image.PreserveAspectFit
            asynchronous: true

            TapHandler {
                onTapped: popup.close()
            }
        }
    }
}
