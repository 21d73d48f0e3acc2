pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// The side menu: the Side entries in order (the group as an expansion row with its entries), and
// under them the buttons to reload the application, call support, switch the theme and log out.
Rectangle {
    id: menu

    required property DashboardController controller
    // Distinguishes the drawer's copy from the desktop column's in object names.
    property string namePrefix: "side"

    color: MaterialTheme.surface

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListView {
            id: list

            objectName: menu.namePrefix + "MenuList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: menu.controller.sideMenu
            ScrollBar.vertical: ScrollBar {}

            delegate: Column {
                id: entry

                required property var modelData
                readonly property bool isGroup: modelData.children.length > 0
                property bool expanded: true

                width: list.width

                LeftMenuOption {
                    objectName: menu.namePrefix + "Row_" + entry.modelData.screenKey
                    width: parent.width
                    iconSource: entry.modelData.icon
                    title: entry.modelData.title
                    selected: entry.modelData.screenKey === menu.controller.selectedSideKey
                    onClicked: {
                        if (entry.isGroup)
                            entry.expanded = !entry.expanded
                        else
                            menu.controller.sideMenuSelected(entry.modelData.screenKey)
                    }

                    TintedIcon {
                        visible: entry.isGroup
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: 22
                        height: 22
                        rotation: entry.expanded ? 180 : 0
                        source: "qrc:/Curavel/assets/icons/expand_more.svg"
                        color: MaterialTheme.onSurfaceVariant
                    }
                }

                Repeater {
                    model: entry.isGroup && entry.expanded ? entry.modelData.children : []

                    LeftMenuOption {
                        required property var modelData

                        objectName: menu.namePrefix + "Row_" + modelData.screenKey
                        width: entry.width
                        indent: 16
                        iconSource: modelData.icon
                        title: modelData.title
                        selected: modelData.screenKey === menu.controller.selectedSideKey
                        onClicked: menu.controller.sideMenuSelected(modelData.screenKey)
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: MaterialTheme.outline
            opacity: 0.4
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 8

            RoundIconButton {
                objectName: menu.namePrefix + "ReloadButton"
                Layout.fillWidth: true
                tint: MaterialTheme.primary
                icon.source: "qrc:/Curavel/assets/icons/refresh.svg"
                ToolTip.text: "Reload Application"
                onClicked: menu.controller.reloadApplication()
            }
            RoundIconButton {
                objectName: menu.namePrefix + "SupportCallButton"
                Layout.fillWidth: true
                tint: MaterialTheme.primary
                icon.source: "qrc:/Curavel/assets/icons/call.svg"
                ToolTip.text: "Call support"
                onClicked: menu.controller.callSupport()
            }
            RoundIconButton {
                objectName: menu.namePrefix + "ThemeButton"
                Layout.fillWidth: true
                tint: MaterialTheme.primary
                icon.source: MaterialTheme.dark ? "qrc:/Curavel/assets/icons/light_mode.svg"
                                                : "qrc:/Curavel/assets/icons/dark_mode.svg"
                ToolTip.text: MaterialTheme.dark ? "Light theme" : "Dark theme"
                onClicked: ThemeService.changeThemeMode()
            }
            RoundIconButton {
                objectName: menu.namePrefix + "LogoutButton"
                Layout.fillWidth: true
                tint: MaterialTheme.error
                icon.source: "qrc:/Curavel/assets/icons/logout.svg"
                ToolTip.text: "Logout"
                onClicked: menu.controller.logout()
            }
        }
    }
}
