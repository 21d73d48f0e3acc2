import QtQuick
import QtQuick.Controls
import Curavel

// A patient's score of his visit: the drop-down "Feedback" starts at his current score; "Save"
// stores the score chosen here and does nothing until one is chosen. Escape cancels.
Popup {
    id: dialog

    required property PatientFeedback feedback

    objectName: "feedbackDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(400, (parent ? parent.width : 400) - 48)
    modal: true
    focus: true
    padding: 24
    closePolicy: feedback.busy ? Popup.NoAutoClose : Popup.CloseOnEscape
    Overlay.modal: ModalDim {}

    Connections {
        target: dialog.feedback

        function onOpenChanged() {
            if (dialog.feedback.open) {
                score.currentIndex = dialog.feedback.currentIndex
                dialog.open()
            } else {
                dialog.close()
            }
        }
    }
    onOpened: score.forceActiveFocus()
    onClosed: if (feedback.open) feedback.cancel()

    background: Rectangle {
        radius: 24
        color: MaterialTheme.surfaceContainerHighest
    }

    Column {
        width: dialog.availableWidth
        spacing: 16

        Keys.onReturnPressed: dialog.feedback.save()
        Keys.onEnterPressed: dialog.feedback.save()

        Label {
            text: "Feedback"
            color: MaterialTheme.onSurfaceVariant
        }
        ComboBox {
            id: score

            objectName: "select_feedback"
            width: parent.width
            model: dialog.feedback.scores
            onActivated: index => dialog.feedback.choose(dialog.feedback.scores[index])
            popup.background: PopupSurface {}
        }
        Row {
            anchors.right: parent.right
            spacing: 8

            FlatButton {
                objectName: "feedbackCancel"
                text: "Cancel"
                tint: MaterialTheme.error
                enabled: !dialog.feedback.busy
                onClicked: dialog.feedback.cancel()
            }
            FlatButton {
                objectName: "feedbackSave"
                text: "Save"
                filled: true
                tint: MaterialTheme.primary
                enabled: !dialog.feedback.busy
                onClicked: dialog.feedback.save()
            }
        }
    }
}
