import QtQuick
import QtQuick.Controls
import Curavel

// The question as a card: a header tinted in the kind's colour with the kind's picture, the title,
// the optional subtitle, and "Cancel" beside the positive button filled in the kind's colour.
NoticeDialog {
    id: dialog

    readonly property color accent: NoticeCenter.dialogAccent

    objectName: "cardConfirmDialog"
    kind: NoticeCenter.CardDialog
    width: 320

    background: Rectangle {
        radius: 16
        color: MaterialTheme.surfaceContainerHighest
    }

    contentItem: Column {
        spacing: 0

        Rectangle {
            objectName: "cardHeader"
            width: dialog.width
            height: 204
            radius: 16
            // The kind's colour at 20 per cent over the card, as one opaque colour so the pieces
            // of the header do not add up.
            color: Qt.tint(MaterialTheme.surfaceContainerHighest,
                           Qt.rgba(dialog.accent.r, dialog.accent.g, dialog.accent.b, 0.2))

            // Square lower corners: the header meets the body in a straight line.
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: parent.radius
                color: parent.color
            }
            Rectangle {
                anchors.centerIn: parent
                width: 112
                height: 112
                radius: 56
                color: Qt.rgba(dialog.accent.r, dialog.accent.g, dialog.accent.b, 0.25)

                TintedIcon {
                    anchors.centerIn: parent
                    width: 64
                    height: 64
                    source: NoticeCenter.dialogIcon
                    color: dialog.accent
                }
            }
        }

        Item {
            width: 1
            height: 20
        }
        Text {
            width: dialog.width
            horizontalAlignment: Text.AlignHCenter
            text: NoticeCenter.dialogTitle
            wrapMode: Text.Wrap
            font.pixelSize: 20
            font.bold: true
            color: MaterialTheme.onSurface
        }
        Text {
            visible: text !== ""
            width: dialog.width
            topPadding: 8
            leftPadding: 16
            rightPadding: 16
            horizontalAlignment: Text.AlignHCenter
            text: NoticeCenter.dialogMessage
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: MaterialTheme.onSurfaceVariant
        }
        Item {
            width: 1
            height: 20
        }
        Row {
            x: 16
            spacing: 12
            bottomPadding: 16

            FlatButton {
                objectName: "cardCancel"
                width: (dialog.width - 44) / 2
                text: "Cancel"
                icon.source: "qrc:/Curavel/assets/icons/close.svg"
                tint: MaterialTheme.onSurfaceVariant
                outlined: true
                onClicked: dialog.answer(false)
            }
            FlatButton {
                objectName: "cardConfirm"
                width: (dialog.width - 44) / 2
                text: NoticeCenter.dialogConfirmLabel
                icon.source: NoticeCenter.dialogIcon
                tint: dialog.accent
                filled: true
                onClicked: dialog.answer(true)
            }
        }
    }
}
