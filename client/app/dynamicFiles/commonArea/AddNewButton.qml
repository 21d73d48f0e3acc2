import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

// The floating add button of a list screen, in its bottom right corner: a round "+" with the tooltip
// "Add New", or, `extended`, the add icon captioned "Add New". Enter works as Space does.
Button {
    id: button

    property bool extended: false

    objectName: "addNewButton"
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    anchors.margins: 20
    text: extended ? "Add New" : ""
    font.capitalization: Font.MixedCase
    icon.source: "qrc:/Curavel/assets/icons/add.svg"
    icon.color: MaterialTheme.onPrimaryContainer
    icon.width: 24
    icon.height: 24
    Material.foreground: MaterialTheme.onPrimaryContainer
    ToolTip.visible: !extended && (hovered || visualFocus)
    ToolTip.text: "Add New"
    Accessible.name: "Add New"
    width: extended ? implicitWidth : height
    height: 56
    topInset: 0
    bottomInset: 0
    leftPadding: extended ? 16 : 0
    rightPadding: extended ? 20 : 0
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    background: Rectangle {
        radius: 16
        color: button.down ? Qt.darker(MaterialTheme.primaryContainer, 1.1) : MaterialTheme.primaryContainer
        border.width: button.visualFocus ? 2 : 0
        border.color: MaterialTheme.primary
    }
}
