import QtQuick
import QtQuick.Controls
import Curavel

// The plain question: title, optional message, "Cancel" and the confirm button (in the error colour
// when the action destroys something).
NoticeDialog {
    id: dialog

    objectName: "alertConfirmDialog"
    kind: NoticeCenter.AlertDialog
    width: Math.min(420, (parent ? parent.width : 420) - 48)

    background: Rectangle {
        radius: 24
        color: MaterialTheme.surfaceContainerHighest
    }

    contentItem: Column {
        padding: 24
        spacing: 16

        Text {
            width: dialog.width - 48
            text: NoticeCenter.dialogTitle
            wrapMode: Text.Wrap
            font.pixelSize: 22
            color: MaterialTheme.onSurface
        }
        Text {
            visible: text !== ""
            width: dialog.width - 48
            text: NoticeCenter.dialogMessage
            wrapMode: Text.Wrap
            font.pixelSize: 15
            color: MaterialTheme.onSurfaceVariant
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 24
            spacing: 8

            // The keyboard starts on the answer that loses nothing when the action destroys
            // something, on the confirm button otherwise: Enter or Space gives it, Tab the other.
            FlatButton {
                objectName: "alertCancel"
                focus: NoticeCenter.dialogDestructive
                text: "Cancel"
                onClicked: dialog.answer(false)
            }
            FlatButton {
                objectName: "alertConfirm"
                focus: !NoticeCenter.dialogDestructive
                text: NoticeCenter.dialogConfirmLabel
                tint: NoticeCenter.dialogDestructive ? MaterialTheme.error : MaterialTheme.primary
                onClicked: dialog.answer(true)
            }
        }
    }
}
