pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

// The old patients in one prescriber's case folders: the list with its filter panel (prescriber,
// export) and, for administrators, "Add New". Pressing a patient opens his timeline.
Page {
    id: view

    objectName: "folderCasesView"

    required property FolderCasesController controller

    background: Rectangle {
        color: MaterialTheme.surface
    }

    RecordsGate {
        anchors.fill: parent

        ListScreen {
            anchors.fill: parent
            controller: view.controller
            resetOnTap: false
            showAddNew: view.controller.mayAddCases
            filters: [{ drawer: filters }]
            onAddNewClicked: view.controller.prepareInputForm("NEW")
            rowDelegate: PatientRow {
                id: patient

                showMenu: false
                onPressed: view.controller.openTimeline(patient.record)
            }
        }
    }

    FilterDrawer {
        id: filters

        objectName: "folderFilters"
        loading: view.controller.tab1.isLoading
        firstChoice: prescriberChoice
        onExportClicked: view.controller.exportSpreadsheet()

        Label {
            text: "Prescriber"
            color: MaterialTheme.onSurfaceVariant
        }
        ComboBox {
            id: prescriberChoice

            objectName: "filter1Prescriber"
            width: parent.width
            model: view.controller.prescribers
            textRole: "name"
            valueRole: "id"
            currentIndex: indexOfValue(view.controller.chosenPrescriber)
            onActivated: view.controller.filterHelper(currentValue)
            popup.background: PopupSurface {}
        }
    }
}
