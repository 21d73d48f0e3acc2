pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Curavel

// The cabin's own old patients holding its token; the cabin opens a patient's profile from here.
Page {
    id: view

    objectName: "followUpView"

    required property FollowUpController controller

    background: Rectangle {
        color: MaterialTheme.surface
    }

    RecordsGate {
        anchors.fill: parent

        ListScreen {
            anchors.fill: parent
            controller: view.controller
            showAddNew: false
            rowDelegate: OldPatientRow {
                id: patientRow

                pressable: view.controller.mayOpenRows
                onActivated: view.controller.openPatient(patientRow.record)
            }
        }
    }
}
