import QtQuick
import QtQuick.Controls
import Curavel

// A message the user must acknowledge: neither a tap outside nor Escape closes it, only its button.
NoticeDialog {
    id: dialog

    objectName: "noticeMessageDialog"
    kind: NoticeCenter.MessageDialog
    width: Math.min(480, (parent ? parent.width : 480) - 48)
    closePolicy: Popup.NoAutoClose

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
            font.bold: true
            color: MaterialTheme.onSurface
        }
        Rectangle {
            objectName: "messageDialogDivider"
            width: dialog.width - 48
            height: 1
            color: MaterialTheme.outline
        }
        Flickable {
            width: dialog.width - 48
            height: Math.min(contentHeight, (dialog.parent ? dialog.parent.height : 600) * 0.55)
            contentHeight: contentItem.childrenRect.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Text {
                objectName: "messageDialogText"
                // A headline is read from across the desk: large and centred, at most 250 wide.
                width: NoticeCenter.dialogHeadlineMessage ? Math.min(250, parent.width) : parent.width
                x: (parent.width - width) / 2
                horizontalAlignment: NoticeCenter.dialogHeadlineMessage ? Text.AlignHCenter : Text.AlignLeft
                text: NoticeCenter.dialogMessage
                wrapMode: Text.Wrap
                font.pixelSize: NoticeCenter.dialogHeadlineMessage ? 24 : 15
                color: NoticeCenter.dialogHeadlineMessage ? MaterialTheme.onSurface : MaterialTheme.onSurfaceVariant
            }
        }
        FlatButton {
            objectName: "messageDialogButton"
            // The dialog's one answer holds the keyboard: Enter or Space gives it.
            focus: true
            anchors.right: parent.right
            anchors.rightMargin: 24
            text: NoticeCenter.dialogConfirmLabel
            filled: true
            inkOnFill: MaterialTheme.onPrimary
            onClicked: dialog.answer(true)
        }
    }
}
