pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Curavel

// Administrators' notes, newest first: the patient, the note's date and text; pressing a note opens
// the patient's timeline, its bin deletes it after a confirmation.
Page {
    id: view

    objectName: "adminNotesView"

    required property AdminNotesController controller

    background: Rectangle {
        color: MaterialTheme.surface
    }

    ListScreen {
        anchors.fill: parent
        controller: view.controller
        leading: PageCloseButton {
            id: closeButton

            page: view
        }
        showAddNew: false
        rowDelegate: DatedPatientRow {
            id: row

            oldDate: record.oldNote ?? ""
            note: record.adminNote
            pressable: true
            onActivated: view.controller.openTimeline(record.patient)

            trailing: IconButton {
                objectName: "deleteNote"
                icon.source: "qrc:/Curavel/assets/icons/delete.svg"
                icon.color: MaterialTheme.primary
                icon.width: 24
                icon.height: 24
                ToolTip.visible: hovered
                ToolTip.text: "Delete Data"
                onClicked: view.controller.askToDelete(row.record.id)
            }
        }
    }

    Shortcut {
        sequence: "Escape"
        enabled: closeButton.onTop
        onActivated: closeButton.close()
    }
}
