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
    readonly property Catalogues catalogues: Catalogues

    background: Rectangle {
        color: MaterialTheme.surface
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: (view.catalogues !== null && view.catalogues.recordsLoading) || view.controller.busy
        running: visible
        z: 1
    }

    ListScreen {
        anchors.fill: parent
        visible: view.catalogues === null || !view.catalogues.recordsLoading
        controller: view.controller
        showAddNew: false
        rowDelegate: PrescriptionWindowRow {
            id: patientRow

            onActivated: view.controller.openConfirmation(patientRow.record)
        }
    }

    VideographyConfirmDialog {
        controller: view.controller
    }
}
