import QtQuick
import QtQuick.Controls
import Curavel

// "Videography Performed": YES or NO for the pressed patient, open while the controller has one.
// Only its buttons (or Escape, as "Cancel") close it; a press outside does not.
Popup {
    id: dialog

    required property VideographyController controller
    readonly property bool wanted: controller.confirmation !== null
    readonly property var patient: controller.confirming

    objectName: "videographyConfirmDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(400, (parent ? parent.width : 400) - 48)
    modal: true
    focus: true
    padding: 24
    // While the answer is on its way the dialog waits for it.
    closePolicy: controller.busy ? Popup.NoAutoClose : Popup.CloseOnEscape
    Overlay.modal: ModalDim {}

    onWantedChanged: wanted ? open() : close()
    onOpened: answer.takeFocus()
    onClosed: if (wanted) controller.cancelConfirmation()

    background: Rectangle {
        radius: 24
        color: MaterialTheme.surfaceContainerHighest
    }

    Column {
        width: dialog.availableWidth
        spacing: 16

        Keys.onReturnPressed: dialog.controller.confirmVideography()
        Keys.onEnterPressed: dialog.controller.confirmVideography()

        Text {
            width: parent.width
            text: dialog.patient.patientName ?? ""
            wrapMode: Text.Wrap
            font.pixelSize: 20
            color: MaterialTheme.onSurface
        }
        FormFieldView {
            id: answer

            width: parent.width
            field: dialog.controller.confirmation?.field("videoConfirmation") ?? null
        }
        Row {
            anchors.right: parent.right
            spacing: 8

            FlatButton {
                objectName: "videographyCancel"
                text: "Cancel"
                enabled: !dialog.controller.busy
                onClicked: dialog.controller.cancelConfirmation()
            }
            FlatButton {
                objectName: "videographyConfirm"
                text: "Confirm"
                tint: MaterialTheme.primary
                enabled: !dialog.controller.busy
                onClicked: dialog.controller.confirmVideography()
            }
        }
    }
}
