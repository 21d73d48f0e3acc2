import QtQuick
import QtQuick.Controls
import Curavel

// The logged-in member: picture (or a text avatar), name, contact, access level, the "Logout"
// row and the client's version.
Flickable {
    id: card

    required property DashboardController controller

    contentHeight: column.implicitHeight + 48
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: column

        y: 32
        width: card.width
        spacing: 8

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 80
            height: 80

            CircleImage {
                objectName: "profilePicture"
                anchors.fill: parent
                visible: card.controller.profile.hasPicture
                source: card.controller.profile.picture
            }
            MyTextAvatar {
                objectName: "profileAvatar"
                anchors.centerIn: parent
                visible: !card.controller.profile.hasPicture
                text: card.controller.profile.name
                size: 80
            }
        }

        Label {
            objectName: "profileName"
            x: 16
            width: parent.width - 32
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: card.controller.profile.name
            font.bold: true
            font.pixelSize: 18
        }
        Label {
            objectName: "profileContact"
            x: 16
            width: parent.width - 32
            horizontalAlignment: Text.AlignHCenter
            text: card.controller.profile.contact
            font.pixelSize: 16
        }
        Label {
            objectName: "profileAccessName"
            x: 16
            width: parent.width - 32
            horizontalAlignment: Text.AlignHCenter
            text: card.controller.profile.accessName
            font.pixelSize: 16
            color: MaterialTheme.onSurfaceVariant
        }

        Item {
            width: 1
            height: 8
        }

        AbstractButton {
            id: logoutRow
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()

            objectName: "profileLogoutRow"
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 24
            height: 56
            hoverEnabled: true
            onClicked: card.controller.logout()

            background: Rectangle {
                radius: 12
                color: logoutRow.down ? Qt.darker(MaterialTheme.surfaceContainerHighest, 1.1)
                                      : MaterialTheme.surfaceContainerHighest
                border.width: logoutRow.visualFocus ? 2 : 0
                border.color: MaterialTheme.primary
            }
            contentItem: Row {
                leftPadding: 16
                rightPadding: 12
                spacing: 14

                TintedIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22
                    height: 22
                    source: "qrc:/Curavel/assets/icons/logout.svg"
                    color: MaterialTheme.error
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    width: logoutRow.width - 16 - 12 - 22 - 22 - 2 * 14
                    text: "Logout"
                    font.pixelSize: 16
                }
                TintedIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22
                    height: 22
                    source: "qrc:/Curavel/assets/icons/chevron_right.svg"
                    color: MaterialTheme.onSurfaceVariant
                }
            }
        }

        Item {
            width: 1
            height: 8
        }

        Label {
            objectName: "clientVersion"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: card.controller.profile.versionText
            color: MaterialTheme.onSurfaceVariant
        }
    }
}
