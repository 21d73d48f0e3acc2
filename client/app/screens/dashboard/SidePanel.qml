pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// The side panel: one or two tabs of recent patients or print batches, chosen by the member's
// access level. Tapping a tab fetches it again; the tabs cannot be swiped.
ColumnLayout {
    id: panel

    required property DashboardSidePanel sidePanel

    spacing: 0

    Row {
        id: tabs

        Layout.fillWidth: true
        Layout.preferredHeight: 48

        Repeater {
            model: panel.sidePanel.sideTabCount

            AbstractButton {
                id: tabButton
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()

                required property int index
                readonly property bool selected: index === panel.sidePanel.sideTabIndex

                objectName: "sideTab" + index
                width: tabs.width / panel.sidePanel.sideTabCount
                height: tabs.height
                hoverEnabled: true
                onClicked: panel.sidePanel.sideTabSelected(index)

                contentItem: Label {
                    text: tabButton.index === 0 ? panel.sidePanel.sideBarTab1.title : panel.sidePanel.sideBarTab2.title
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
        currentIndex: panel.sidePanel.sideTabIndex

        SideTabList {
            sidePanel: panel.sidePanel
            tab: panel.sidePanel.sideBarTab1
            tabIndex: 0
        }
        SideTabList {
            sidePanel: panel.sidePanel
            tab: panel.sidePanel.sideBarTab2
            tabIndex: 1
        }
    }
}
