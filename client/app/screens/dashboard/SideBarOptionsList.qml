pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// The side menu: the Side entries in order (the group as an expansion row with its entries) and the
// "Keyboard" card after them, and under them the buttons to reload the application, call support,
// switch the theme and log out.
Rectangle {
    id: options

    required property DashboardMenu menu
    // The buttons under the list act on the whole dashboard.
    required property DashboardController controller
    // Distinguishes the drawer's copy from the desktop column's in object names.
    property string namePrefix: "side"

    color: MaterialTheme.surface

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListView {
            id: list

            objectName: options.namePrefix + "MenuList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: options.menu.sideMenu
            ScrollBar.vertical: ScrollBar {}
            footer: Item {
                width: list.width
                height: keyboard.implicitHeight + 24

                KeyboardCard {
                    id: keyboard

                    x: 12
                    y: 12
                    width: parent.width - 24
                }
            }

            delegate: Column {
                id: entry

                required property var modelData
                readonly property bool isGroup: modelData.children.length > 0
                property bool expanded: true

                width: list.width

                LeftMenuOption {
                    objectName: options.namePrefix + "Row_" + entry.modelData.screenKey
                    width: parent.width
                    iconSource: entry.modelData.icon
                    title: entry.modelData.title
                    selected: entry.modelData.screenKey === options.menu.selectedSideKey
                    onClicked: {
                        if (entry.isGroup)
                            entry.expanded = !entry.expanded
                        else
                            options.menu.sideMenuSelected(entry.modelData.screenKey)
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

                        objectName: options.namePrefix + "Row_" + modelData.screenKey
                        width: entry.width
                        indent: 16
                        iconSource: modelData.icon
                        title: modelData.title
                        selected: modelData.screenKey === options.menu.selectedSideKey
                        onClicked: options.menu.sideMenuSelected(modelData.screenKey)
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
                objectName: options.namePrefix + "ReloadButton"
                Layout.fillWidth: true
                tint: MaterialTheme.primary
                icon.source: "qrc:/Curavel/assets/icons/refresh.svg"
                ToolTip.text: "Reload Application"
                onClicked: options.controller.reloadApplication()
            }
            RoundIconButton {
                objectName: options.namePrefix + "SupportCallButton"
                Layout.fillWidth: true
                tint: MaterialTheme.primary
                icon.source: "qrc:/Curavel/assets/icons/call.svg"
                ToolTip.text: "Call support"
                onClicked: options.controller.callSupport()
            }
            RoundIconButton {
                objectName: options.namePrefix + "ThemeButton"
                Layout.fillWidth: true
                tint: MaterialTheme.primary
                icon.source: MaterialTheme.dark ? "qrc:/Curavel/assets/icons/light_mode.svg"
                                                : "qrc:/Curavel/assets/icons/dark_mode.svg"
                ToolTip.text: MaterialTheme.dark ? "Light theme" : "Dark theme"
                onClicked: ThemeService.changeThemeMode()
            }
            RoundIconButton {
                objectName: options.namePrefix + "LogoutButton"
                Layout.fillWidth: true
                tint: MaterialTheme.error
                icon.source: "qrc:/Curavel/assets/icons/logout.svg"
                ToolTip.text: "Logout"
                onClicked: options.controller.logout()
            }
        }
    }
}
