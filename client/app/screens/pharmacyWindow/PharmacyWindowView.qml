pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Curavel

// A pharmacy window's queue, refreshed in place while shown, and the floating button that prints
// the whole queue as one batch. An account that may not open the window is told so in its place.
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
            visible: !view.controller.refused
            controller: view.controller
            showAddNew: false
            floatingRoom: printButton.height + 2 * printButton.anchors.margins
            rowDelegate: WindowPatientRow {}
        }

        EmptyFailureNoInternetView {
            objectName: "windowRefusedView"
            anchors.fill: parent
            visible: view.controller.refused
            title: "Limited Access!"
            text: "This account may not open Window " + view.controller.windowNumber + "."
        }
    }

    FloatingButton {
        id: printButton

        objectName: "createPrintBatchButton"
        // Also while a search shows no row: the batch is the whole queue, searched or not.
        visible: !gate.loading && !view.controller.refused
                 && (view.controller.tab1.rowCount > 0 || view.controller.tab1.searchText !== "")
        activeFocusOnTab: true
        tip: "Create Print Batch"
        shortcut: "Ctrl+P"
        icon.source: "qrc:/Curavel/assets/icons/print.svg"
        onClicked: view.controller.createPrintBatch()
    }
}
