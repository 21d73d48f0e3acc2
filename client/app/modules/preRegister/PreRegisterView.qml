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

    readonly property PreRegisterController controller: MainBinding.find("PreRegisterController", view) as PreRegisterController
    readonly property GlobalController session: MainBinding.find("GlobalController") as GlobalController

    background: Rectangle {
        color: MaterialTheme.surface
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: view.session !== null && view.session.recordsLoading
        running: visible
    }

    Item {
        anchors.fill: parent
        visible: view.session === null || !view.session.recordsLoading

        MyTabBar {
            id: tabBar

            width: parent.width
            controller: view.controller
        }

        MyTab1DisplayArea {
            anchors.top: tabBar.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            controller: view.controller
            showFilter: true
            filterIcon: "qrc:/Curavel/assets/icons/list_spreadsheet.svg"
            onFilterClicked: view.controller.exportSpreadsheet()
            rowDelegate: PatientRow {
                onEditRequested: id => view.controller.prepareInputForm("EDIT", id)
            }
        }

        AddNewButton {
            onClicked: view.controller.prepareInputForm("NEW")
        }
    }
}
