pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Curavel

// New patients already allocated; a cabin opens a patient's profile from here.
Page {
    id: view

    objectName: "caseAllocatedView"

    required property CaseAllocatedController controller
    readonly property Catalogues catalogues: Catalogues

    background: Rectangle {
        color: MaterialTheme.surface
    }

    RecordsGate {
        anchors.fill: parent

        ListScreen {
            anchors.fill: parent
            controller: view.controller
            showAddNew: false
            rowDelegate: WaitingPatientRow {
                id: allocated

                showDistrict: AppResponsive.isDesktop
                caseTaker: allocated.record.doctor ? allocated.record.doctor.doctorName : ""
                numberText: (AppResponsive.isDesktop ? "Regn # " : "") + allocated.record.allocatedNoDisplay
                marked: view.catalogues !== null && allocated.record.distanceCategory.id === view.catalogues.markedDistanceCategory
                presses: view.controller.tab1.presses
                onPressed: chosen => view.controller.openPatient(chosen)
            }
        }
    }
}
