pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Curavel

// The patients waiting to be filmed; pressing one asks whether he was, and a filmed patient is
// offered the next videography token.
Page {
    id: view

    objectName: "videographyView"

    required property VideographyController controller

    background: Rectangle {
        color: MaterialTheme.surface
    }

    RecordsGate {
        anchors.fill: parent

        ListScreen {
            anchors.fill: parent
            controller: view.controller
            showAddNew: false
            rowDelegate: PrescriptionWindowRow {
                id: patientRow

                presses: view.controller.tab1.presses
                onActivated: chosen => view.controller.openConfirmation(chosen)
            }
        }
    }

    // A videography request under way.
    BusyIndicator {
        anchors.centerIn: parent
        visible: view.controller.busy
        running: visible
        z: 1
    }

    VideographyConfirmDialog {
        controller: view.controller
    }
}
