pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Curavel

// New patients with a token, waiting for their case taker and registration number; pressing one
// opens the allocation form, pressing a picture the picture form. "Add New" adds a case taker.
Page {
    id: view

    objectName: "caseAllocationView"

    required property CaseAllocationController controller

    background: Rectangle {
        color: MaterialTheme.surface
    }

    RecordsGate {
        anchors.fill: parent

        ListScreen {
            anchors.fill: parent
            controller: view.controller
            onAddNewClicked: view.controller.addCaseTaker()
            rowDelegate: WaitingPatientRow {
                id: waiting

                showPicture: true
                numberText: (AppResponsive.isDesktop ? "Token # " : "") + waiting.record.tokenNoDisplay
                presses: view.controller.tab1.presses
                onPressed: chosen => view.controller.allocate(chosen.id)
                onPicturePressed: view.controller.editPicture(waiting.record.id)
            }
        }
    }
}
