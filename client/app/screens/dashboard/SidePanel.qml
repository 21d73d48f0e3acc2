pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// The side panel: one or two tabs of recent patients or print batches, chosen by the member's
// access level. Tapping a tab fetches it again; the tabs cannot be swiped.
ColumnLayout {
    id: panel

    required property DashboardController controller

    spacing: 0

    Row {
        id: tabs

        Layout.fillWidth: true
        Layout.preferredHeight: 48

        Repeater {
            model: panel.controller.sideTabCount

            AbstractButton {
                id: tabButton
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()

                required property int index
                readonly property bool selected: index === panel.controller.sideTabIndex

                objectName: "sideTab" + index
                width: tabs.width / panel.controller.sideTabCount
                height: tabs.height
                hoverEnabled: true
                onClicked: panel.controller.sideTabSelected(index)

                contentItem: Label {
                    text: tabButton.index === 0 ? panel.controller.sideBarTab1.title : panel.controller.sideBarTab2.title
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    font.bold: tabButton.selected
                    color: tabButton.selected ? MaterialTheme.tertiary : MaterialTheme.onSurfaceVariant
                }
                background: Rectangle {
                    color: tabButton.down ? Qt.rgba(MaterialTheme.onSurface.r, MaterialTheme.onSurface.g,
                                                    MaterialTheme.onSurface.b, 0.1) : "transparent"
                    border.width: tabButton.visualFocus ? 2 : 0
                    border.color: MaterialTheme.primary
                    Rectangle {
                        visible: tabButton.selected
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 3
                        color: MaterialTheme.tertiary
                    }
                }
            }
        }
    }

    StackLayout {
        Layout.fillWidth: true
        Layout.fillHeight: true
        currentIndex: panel.controller.sideTabIndex

        SideTabList {
            controller: panel.controller
            tab: panel.controller.sideBarTab1
            tabIndex: 0
        }
        SideTabList {
            controller: panel.controller
            tab: panel.controller.sideBarTab2
            tabIndex: 1
        }
    }
}
