import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

// The round "Search" button in a list screen's lower right corner; a spinner takes the place of its
// icon while `busy`.
RoundButton {
    id: button

    property bool busy: false

    objectName: "searchButton"
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    anchors.margins: 20
    width: 56
    height: 56
    radius: 16
    icon.source: busy ? "" : "qrc:/Curavel/assets/icons/search.svg"
    icon.color: MaterialTheme.onPrimaryContainer
    Material.background: MaterialTheme.primaryContainer
    ToolTip.visible: hovered
    ToolTip.text: "Search"

    BusyIndicator {
        anchors.centerIn: parent
        width: 32
        height: 32
        visible: button.busy
        running: visible
    }
}
