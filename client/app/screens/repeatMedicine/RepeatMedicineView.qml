pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Curavel

// Old patients found by a search, for a repeat prescription; empty until a search. The floating
// button searches again.
Page {
    id: view

    objectName: "repeatMedicineView"

    required property RepeatMedicineController controller

    background: Rectangle {
        color: MaterialTheme.surface
    }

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

    FloatingSearchButton {
        busy: view.controller.tab1.isLoading
        onClicked: view.controller.submitSearch(0)
    }
}
