pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

// A pharmacy window's queue, refreshed in place while shown, and the floating button that prints
// the whole queue as one batch.
Page {
    id: view

    objectName: "pharmacyWindow" + view.controller.windowNumber + "View"

    required property PharmacyWindowController controller
    readonly property Catalogues catalogues: Catalogues

    background: Rectangle {
        color: MaterialTheme.surface
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: view.catalogues !== null && view.catalogues.recordsLoading
        running: visible
    }

    ListScreen {
        id: list

        anchors.fill: parent
        visible: view.catalogues === null || !view.catalogues.recordsLoading
        controller: view.controller
        showAddNew: false
        floatingRoom: printButton.height + 2 * printButton.anchors.margins
        rowDelegate: WindowPatientRow {}
    }

    RoundButton {
        id: printButton

        objectName: "createPrintBatchButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        width: 56
        height: 56
        radius: 16
        visible: list.visible && view.controller.tab1.rowCount > 0
        icon.source: "qrc:/Curavel/assets/icons/print.svg"
        icon.color: MaterialTheme.onPrimaryContainer
        Material.background: MaterialTheme.primaryContainer
        ToolTip.visible: hovered || visualFocus
        ToolTip.text: "Create Print Batch"
        Accessible.name: "Create Print Batch"
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: view.controller.createPrintBatch()
    }
}
