import QtQuick
import QtQuick.Controls
import Curavel

// The edit button at the end of a list row.
AbstractButton {
    id: button
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    objectName: "editDataButton"
    width: 40
    height: 40
    padding: 4
    hoverEnabled: true
    ToolTip.visible: hovered
    ToolTip.text: "Edit Data"
    ToolTip.delay: 300

    background: Rectangle {
        radius: width / 2
        color: Qt.rgba(MaterialTheme.primary.r, MaterialTheme.primary.g, MaterialTheme.primary.b,
                       button.down ? 0.2 : button.hovered ? 0.1 : 0)
        border.width: button.visualFocus ? 2 : 0
        border.color: MaterialTheme.primary
    }
    contentItem: TintedIcon {
        source: "qrc:/Curavel/assets/icons/edit.svg"
        color: MaterialTheme.primary
    }
}
