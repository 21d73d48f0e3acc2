import QtQuick
import QtQuick.Controls
import Curavel

// One catalogue entry: a square letter avatar, the name in bold, details below, an optional chip
// and the edit button.
MyCard {
    id: row

    required property var record
    property string avatarText
    property string title
    property string subtitle
    property string chip
    signal editRequested

    width: ListView.view ? ListView.view.width - 24 : 0
    height: implicitHeight + 4
    x: 12

    Item {
        width: parent.width
        height: Math.max(texts.implicitHeight + 8, 56)

        MyTextAvatar {
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            text: row.avatarText
            size: 40
            shape: MyTextAvatar.Shape.Square
        }

        Column {
            id: texts

            anchors.left: parent.left
            anchors.leftMargin: 64
            anchors.right: edit.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Label {
                width: parent.width
                text: row.title
                font.bold: true
                font.pixelSize: 16
                elide: Text.ElideRight
            }
            Row {
                spacing: 8

                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.subtitle
                    color: MaterialTheme.onSurfaceVariant
                }
                Rectangle {
                    visible: row.chip !== ""
                    width: chipLabel.implicitWidth + 16
                    height: 22
                    radius: 8
                    color: MaterialTheme.secondaryContainer

                    Label {
                        id: chipLabel

                        anchors.centerIn: parent
                        text: row.chip
                        font.pixelSize: 11
                        color: MaterialTheme.onSecondaryContainer
                    }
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
