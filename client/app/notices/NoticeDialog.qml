import QtQuick
import QtQuick.Controls
import Curavel

// A modal dialog that shows NoticeCenter's current dialog while that dialog is of `kind`. Closing it
// any way other than answer(true) answers with a cancel.
Popup {
    id: dialog

    required property int kind
    readonly property bool current: NoticeCenter.dialogKind === kind

    function answer(confirmed) {
        NoticeCenter.answerDialog(NoticeCenter.dialogSerial, confirmed)
    }

    function follow() {
        if (current && !opened)
            open()
        else if (!current && visible)
            close()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    // Takes the keyboard while open, so Escape reaches it.
    focus: true
    padding: 0
    Overlay.modal: ModalDim {}

    onClosed: if (current) answer(false)
    Component.onCompleted: follow()

    Connections {
        target: NoticeCenter

        function onDialogChanged() {
            followLater.restart()
        }
    }

    // Follows once the change is complete, so a dialog closing inside its own answer is not
    // reopened half-way through.
    Timer {
        id: followLater

        interval: 0
        onTriggered: dialog.follow()
    }
}
