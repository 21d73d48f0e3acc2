import QtQuick
import QtQuick.Controls
import Curavel

// A document picture over the screen, growing in as it opens; a double tap (or Space) zooms it in
// and out, the picture is dragged about while zoomed, and a tap outside or Escape closes it.
Popup {
    id: dialog

    property url source
    property bool zoomed: false

    function show(address) {
        source = address
        zoomed = false
        open()
    }

    objectName: "mediaPictureDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? parent.width * 0.9 : 0
    height: parent ? parent.height * 0.9 : 0
    modal: true
    focus: true
    padding: 0
    background: PopupSurface {}
    Overlay.modal: ModalDim {
        strength: 0.6
    }

    enter: Transition {
        NumberAnimation { property: "scale"; from: 0.6; to: 1; duration: 200; easing.type: Easing.OutBack }
    }

    Flickable {
        id: flick

        anchors.fill: parent
        clip: true
        contentWidth: width * (dialog.zoomed ? 2.5 : 1)
        contentHeight: height * (dialog.zoomed ? 2.5 : 1)
        focus: true
        Keys.onSpacePressed: dialog.zoomed = !dialog.zoomed

        Image {
            objectName: "mediaPicture"
            width: flick.contentWidth
            height: flick.contentHeight
            source: dialog.source
            cache: false
            asynchronous: true
            fillMode: Image.PreserveAspectFit
        }

        TapHandler {
            onDoubleTapped: dialog.zoomed = !dialog.zoomed
        }
    }
}
