import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

// The floating "Add New" button of a list screen, in its bottom right corner.
Button {
    objectName: "addNewButton"
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    anchors.margins: 20
    text: "Add New"
    icon.source: "qrc:/Curavel/assets/icons/add.svg"
    icon.color: MaterialTheme.onPrimaryContainer
    Material.foreground: MaterialTheme.onPrimaryContainer
    background: Rectangle {
        radius: 16
        color: MaterialTheme.primaryContainer
    }
    height: 56
    leftPadding: 16
    rightPadding: 20
}
