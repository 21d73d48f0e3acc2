import QtQuick
import QtQuick.Controls
import Curavel

// A circular button showing one icon; its face and keyboard-focus ring are drawn here so every
// renderer shows them. Enter presses it as Space does. Its tooltip shows on hover and on keyboard focus.
AbstractButton {
    id: button

    property color tint: MaterialTheme.onSurface
    property color face: "transparent"
    property int iconSize: 24

    implicitWidth: 44
    implicitHeight: 44
    hoverEnabled: true
    ToolTip.visible: (hovered || visualFocus) && ToolTip.text !== ""
    ToolTip.delay: 600
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        TintedIcon {
            anchors.centerIn: parent
            width: button.iconSize
            height: button.iconSize
            source: button.icon.source
            color: button.tint
        }
    }

    background: Rectangle {
        radius: width / 2
        color: button.down ? Qt.rgba(button.tint.r, button.tint.g, button.tint.b, 0.22)
             : button.hovered ? Qt.rgba(button.tint.r, button.tint.g, button.tint.b, 0.1)
             : button.face
        border.width: button.visualFocus ? 2 : 0
        border.color: MaterialTheme.primary
    }
}
