pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Curavel

// The icon tabs of the Top entries. The selection follows the menu's tab index (a locked
// tab can be selected while the body keeps its screen); tapping a tab reports it to the menu.
Item {
    id: bar

    required property DashboardMenu menu
    // The selection line sits under the tabs in the application bar, over them in the bottom bar.
    property bool indicatorOnTop: false
    property string namePrefix: "topTab"

    implicitHeight: 56

    Row {
        anchors.fill: parent

        Repeater {
            model: bar.menu.topMenu

            RoundIconButton {
                id: tab

                required property var modelData
                required property int index
                readonly property bool selected: index === bar.menu.mainTabIndex

                objectName: bar.namePrefix + index
                width: bar.width / Math.max(1, bar.menu.topMenu.length)
                height: bar.height
                iconSize: 30
                icon.source: modelData.icon
                tint: selected ? MaterialTheme.primary : MaterialTheme.onSurfaceVariant
                ToolTip.text: modelData.title
                background: Item {
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: 2
                        radius: 8
                        color: tab.down ? Qt.rgba(tab.tint.r, tab.tint.g, tab.tint.b, 0.18)
                             : tab.hovered ? Qt.rgba(tab.tint.r, tab.tint.g, tab.tint.b, 0.08) : "transparent"
                        border.width: tab.visualFocus ? 2 : 0
                        border.color: MaterialTheme.primary
                    }
                    Rectangle {
                        objectName: tab.objectName + "Indicator"
                        visible: tab.selected
                        width: parent.width
                        height: 3
                        y: bar.indicatorOnTop ? 0 : parent.height - height
                        color: MaterialTheme.primary
                    }
                }
                onClicked: bar.menu.topBottomSelected(index)
            }
        }
    }
}
