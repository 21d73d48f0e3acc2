import QtQuick
import QtQuick.Controls
import Curavel

// A stored picture of an entry form, fetched fresh each time, zoomable, with a button over its top
// left corner that removes it.
Item {
    id: area

    property string folder
    property string fileName

    signal removeRequested

    objectName: "uploadedImageArea"
    width: 200
    height: 200

    ZoomImage {
        id: picture

        objectName: "uploadedPicture"
        anchors.fill: parent
        source: BasicApiProvider.mediaUrl(area.folder, area.fileName)
        cache: false
        fillMode: Image.PreserveAspectCrop
        clip: true
    }

    AbstractButton {
        id: removeButton

        objectName: "removePicture"
        x: -8
        y: -8
        width: 32
        height: 32
        onClicked: area.removeRequested()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()

        background: Rectangle {
            radius: 16
            color: MaterialTheme.surface
            border.width: removeButton.visualFocus ? 2 : 0
            border.color: MaterialTheme.primary
        }
        contentItem: TintedIcon {
            source: "qrc:/Curavel/assets/icons/cancel.svg"
            color: MaterialTheme.error
        }
    }
}
