pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

// Old patients: empty until a search; each found patient with his numbers, "Create Token" while he
// has none, and his menu. The floating button searches again.
Page {
    id: view

    objectName: "searchOldTokenView"

    required property SearchOldTokenController controller

    background: Rectangle {
        color: MaterialTheme.surface
    }

    ListScreen {
        anchors.fill: parent
        controller: view.controller
        resetOnTap: false
        showAddNew: false
        rowDelegate: OldPatientRow {
            controller: view.controller
            onEditRequested: id => view.controller.myFormTab1("EDIT", id)
        }
    }

    RoundButton {
        id: searchButton

        objectName: "searchButton"
        readonly property bool busy: view.controller.tab1.isLoading || view.controller.tokenBusy

        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        width: 56
        height: 56
        radius: 16
        icon.source: busy ? "" : "qrc:/Curavel/assets/icons/search.svg"
        icon.color: MaterialTheme.onPrimaryContainer
        Material.background: MaterialTheme.primaryContainer
        ToolTip.visible: hovered
        ToolTip.text: "Search"
        onClicked: view.controller.submitSearch(0)

        BusyIndicator {
            anchors.centerIn: parent
            width: 32
            height: 32
            visible: searchButton.busy
            running: visible
        }
    }
}
