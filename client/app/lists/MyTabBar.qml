pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

// The tab bar of a list page: one caption per tab of its controller. Captions shrink to fit
// on one line; the open tab is drawn in the tertiary colour. With `resetOnTap` a chosen tab reloads
// from its first page.
Rectangle {
    id: bar

    required property ListPageController controller
    property bool resetOnTap: false

    objectName: "tabBar"
    implicitHeight: 50
    height: 50
    color: MaterialTheme.surface

    // What the page puts before its tabs (the way back of a page opened over another).
    property alias leading: leadingRow.data

    Row {
        id: leadingRow

        anchors.verticalCenter: parent.verticalCenter
    }

    TabBar {
        id: tabs

        anchors.fill: parent
        anchors.leftMargin: leadingRow.width
        currentIndex: bar.controller.selectedTab
        Material.accent: MaterialTheme.tertiary
        background: Rectangle {
            color: bar.color
        }

        Repeater {
            model: bar.controller.tabs

            TabButton {
                id: button

                required property int index
                required property ListTab modelData
                readonly property bool selected: bar.controller.selectedTab === index

                objectName: "tabButton" + index
                height: tabs.height
                text: modelData.title
                onClicked: bar.controller.selectTab(index, bar.resetOnTap)
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()

                // Drawn here (the style's ripple misses under the software renderer), with the
                // keyboard's place among the tabs.
                background: Rectangle {
                    objectName: "tabFocusMark" + button.index
                    color: Qt.rgba(MaterialTheme.onSurface.r, MaterialTheme.onSurface.g, MaterialTheme.onSurface.b,
                                   button.down ? 0.16 : button.hovered ? 0.08 : 0)
                    radius: 6
                    border.width: button.visualFocus ? 2 : 0
                    border.color: MaterialTheme.tertiary
                }

                contentItem: Text {
                    objectName: "tabCaption" + button.index
                    text: button.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 8
                    font.pixelSize: 16
                    font.bold: button.selected
                    elide: Text.ElideRight
                    color: button.selected ? MaterialTheme.tertiary : MaterialTheme.onSurfaceVariant
                }
            }
        }
    }
}
