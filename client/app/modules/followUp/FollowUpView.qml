pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Curavel

// The cabin's own old patients holding its token; the cabin opens a patient's profile from here.
Page {
    id: view

    objectName: "followUpView"

    required property FollowUpController controller
    readonly property Catalogues catalogues: Catalogues

    background: Rectangle {
        color: MaterialTheme.surface
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: view.catalogues !== null && view.catalogues.recordsLoading
        running: visible
    }

    ListScreen {
        anchors.fill: parent
        visible: view.catalogues === null || !view.catalogues.recordsLoading
        controller: view.controller
        showAddNew: false
        rowDelegate: OldPatientRow {
            id: patientRow

            pressable: view.controller.mayOpenRows
            onActivated: view.controller.openPatient(patientRow.record)
        }
    }
}
