import QtQuick
import QtQuick.Controls
import Curavel

// The outlined area of an entry form that starts picking and uploading a picture.
AbstractButton {
    id: area
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    objectName: "uploadImageArea"
    width: 300
    height: 80
    hoverEnabled: true

    background: Rectangle {
        radius: 10
        color: Qt.rgba(MaterialTheme.primary.r, MaterialTheme.primary.g, MaterialTheme.primary.b,
                       area.down ? 0.16 : area.hovered ? 0.08 : 0)
        border.width: area.visualFocus ? 2 : 1
        border.color: area.visualFocus ? MaterialTheme.primary : MaterialTheme.outline
    }
    contentItem: Item {
        TintedIcon {
            anchors.centerIn: parent
            width: 40
            height: 40
            source: "qrc:/Curavel/assets/icons/add_photo.svg"
            color: MaterialTheme.primary
        }
    }
}
