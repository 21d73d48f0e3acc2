pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Curavel

// A pharmacy window's queue, refreshed in place while shown, and the floating button that prints
// the whole queue as one batch.
Page {
    id: view

    objectName: "pharmacyWindow" + view.controller.windowNumber + "View"

    required property PharmacyWindowController controller

    background: Rectangle {
        color: MaterialTheme.surface
    }

    RecordsGate {
        id: gate

        anchors.fill: parent

        ListScreen {
            anchors.fill: parent
            controller: view.controller
            showAddNew: false
            floatingRoom: printButton.height + 2 * printButton.anchors.margins
            rowDelegate: WindowPatientRow {}
        }
    }

    FloatingButton {
        id: printButton

        objectName: "createPrintBatchButton"
        visible: !gate.loading && view.controller.tab1.rowCount > 0
        tip: "Create Print Batch"
        shortcut: "Ctrl+P"
        icon.source: "qrc:/Curavel/assets/icons/print.svg"
        onClicked: view.controller.createPrintBatch()
    }
}
