pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

// New patients: a searchable list of patients with their numbers and category, the spreadsheet
// export beside the search box, a menu per row and "Add New".
Page {
    id: view

    objectName: "preRegisterView"

    required property PreRegisterController controller

    background: Rectangle {
        color: MaterialTheme.surface
    }

    RecordsGate {
        anchors.fill: parent

        ListScreen {
            anchors.fill: parent
            controller: view.controller
            resetOnTap: false
            filters: [{ icon: "qrc:/Curavel/assets/icons/list_spreadsheet.svg" }]
            onFilterClicked: view.controller.exportSpreadsheet()
            onAddNewClicked: view.controller.prepareInputForm("NEW")
            rowDelegate: PatientRow {
                id: patient

                mediaAvailable: view.controller.mediaAvailable
                onMediaRequested: title => view.controller.openMedia(title, patient.record)
                onEditRequested: id => view.controller.prepareInputForm("EDIT", id)
            }
        }
    }
}
