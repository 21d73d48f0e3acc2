pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

// The pharmacy's search over all patients: empty until a search; a found patient opens his
// timeline. The floating button searches again.
Page {
    id: view

    objectName: "searchAllView"

    required property SearchAllController controller

    background: Rectangle {
        color: MaterialTheme.surface
    }

    ListScreen {
        anchors.fill: parent
        controller: view.controller
        showAddNew: false
        floatingRoom: searchButton.height + 2 * searchButton.anchors.margins
        rowDelegate: FoundPatientRow {
            id: found

            showType: true
            pressable: true
            onActivated: view.controller.openTimeline(found.record)
        }
    }

    RoundButton {
        id: searchButton

        objectName: "searchButton"
        readonly property bool busy: view.controller.tab1.isLoading

        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        width: 56
        height: 56
        radius: 16
        icon.source: busy ? "" : "qrc:/Curavel/assets/icons/search.svg"
        icon.color: MaterialTheme.onPrimaryContainer
        Material.background: MaterialTheme.primaryContainer
        ToolTip.visible: hovered || visualFocus
        ToolTip.text: "Search"
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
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
