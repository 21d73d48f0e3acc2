pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Curavel

// A patient's prescriptions, newest first: each a prescription card ending in his prescriber and
// "Modify"; "Add New" writes a direct prescription for accounts allowed to.
Page {
    id: view

    objectName: "timelineView"

    required property TimelineController controller
    readonly property var patient: controller.patient
    readonly property string prescriberName: patient.prescribedBy ? patient.prescribedBy.prescriberName : ""

    background: Rectangle {
        color: MaterialTheme.surface
    }

    ListScreen {
        anchors.fill: parent
        controller: view.controller
        leading: PageCloseButton {
            id: closeButton

            page: view
        }
        showSearch: false
        showAddNew: view.controller.mayAddNew
        onAddNewClicked: view.controller.addNew()
        rowDelegate: HistoryCard {
            id: card

            width: ListView.view ? ListView.view.width - 24 : 0
            x: 12
            byOldDate: true
            prescriberName: view.prescriberName
            modifiable: true
            onModifyClicked: view.controller.modify(card.record.id)
        }
    }

    Shortcut {
        sequence: "Escape"
        enabled: closeButton.onTop
        onActivated: closeButton.close()
    }
}
