import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// A staff account: its picture (or a letter avatar), name, access level, user name and a masked
// password (the password itself is never shown), and the edit button.
MyCard {
    id: row

    required property var record
    signal editRequested

    width: ListView.view ? ListView.view.width - 24 : 0
    height: implicitHeight + 4
    x: 12

    Item {
        width: parent.width
        height: Math.max(texts.implicitHeight + 8, 56)

        MyThumbnail {
            id: picture

            x: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: (row.record.profileImage || "") !== ""
            source: visible ? BasicApiProvider.mediaUrl("profilePicture", row.record.profileImage) : ""
        }
        MyTextAvatar {
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: !picture.visible
            text: row.record.staffName
            size: 40
            shape: MyTextAvatar.Shape.Square
        }

        ColumnLayout {
            id: texts

            anchors.left: parent.left
            anchors.leftMargin: 64
            anchors.right: edit.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0

            Label {
                objectName: "staffName"
                Layout.fillWidth: true
                text: row.record.staffName
                font.bold: true
                font.pixelSize: 16
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: row.record.accessLevel.accessName
                color: MaterialTheme.onSurfaceVariant
                elide: Text.ElideRight
            }
            Flow {
                Layout.fillWidth: true
                spacing: 8

                FlatButton {
                    implicitHeight: 28
                    focusPolicy: Qt.NoFocus
                    // A long user name elides rather than running past the card.
                    width: Math.min(implicitWidth, parent.width)
                    text: row.record.staffContact
                    icon.source: "qrc:/Curavel/assets/icons/person.svg"
                }
                FlatButton {
                    implicitHeight: 28
                    focusPolicy: Qt.NoFocus
                    text: "******"
                    icon.source: "qrc:/Curavel/assets/icons/key.svg"
                }
            }
        }

        ListTrailingIcon {
            id: edit

            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            onClicked: row.editRequested()
        }
    }
}
