import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// An access level: its letter avatar, name and kind, and for "Custom" and "Cabin" levels the menu
// of its three forms ("Administrator" levels are not edited).
MyCard {
    id: row

    required property var record
    required property LoginControlsController controller
    readonly property bool editable: record.status !== AccessKind.Administrator

    width: ListView.view ? ListView.view.width - 24 : 0
    height: implicitHeight + 4
    x: 12

    Item {
        width: parent.width
        height: Math.max(texts.implicitHeight + 8, 56)

        MyTextAvatar {
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            text: row.record.accessName
            size: 40
            shape: MyTextAvatar.Shape.Square
        }

        ColumnLayout {
            id: texts

            anchors.left: parent.left
            anchors.leftMargin: 64
            anchors.right: menuButton.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0

            Label {
                objectName: "accessName"
                Layout.fillWidth: true
                text: row.record.accessName
                font.bold: true
                font.pixelSize: 16
                elide: Text.ElideRight
            }
            FlatButton {
                objectName: "levelKind"
                implicitHeight: 28
                focusPolicy: Qt.NoFocus
                text: row.controller.levelKindName(row.record.status)
            }
        }

        IconButton {
            id: menuButton

            objectName: "levelMenu"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            visible: row.editable
            icon.source: "qrc:/Curavel/assets/icons/more_vert.svg"
            icon.color: MaterialTheme.onSurface
            ToolTip.visible: hovered
            ToolTip.text: "Edit Options"
            onClicked: menu.open()

            Menu {
                id: menu

                y: menuButton.height
                background: PopupSurface {
                    implicitWidth: 200
                }

                MenuItem {
                    objectName: "editLevel"
                    text: "Edit"
                    onTriggered: row.controller.myFormTab2("EDIT", row.record.id)
                }
                MenuItem {
                    objectName: "pageAccess"
                    text: "Page Access"
                    onTriggered: row.controller.initControlsForm(row.record.id, "PAGE_EDIT_CONTROLS")
                }
                MenuItem {
                    objectName: "activityAccess"
                    text: "Activity Access"
                    onTriggered: row.controller.initControlsForm(row.record.id, "EDIT_CONTROLS")
                }
            }
        }
    }
}
