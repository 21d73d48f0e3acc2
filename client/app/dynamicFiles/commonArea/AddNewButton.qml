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
    Material.background: MaterialTheme.primaryContainer
    Material.foreground: MaterialTheme.onPrimaryContainer
    Material.elevation: 6
    height: 56
    leftPadding: 16
    rightPadding: 20
}
