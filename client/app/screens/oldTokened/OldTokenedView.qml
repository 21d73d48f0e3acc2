pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

// The old patients tokened for one cabin, with the filter panel choosing the cabin.
Page {
    id: view

    objectName: "oldTokenedView"

    required property OldTokenedController controller

    background: Rectangle {
        color: MaterialTheme.surface
    }

    ListScreen {
        anchors.fill: parent
        controller: view.controller
        resetOnTap: false
        showAddNew: false
        filters: [{ drawer: filters }]
        rowDelegate: OldPatientRow {}
    }

    FilterDrawer {
        id: filters

        objectName: "cabinFilters"
        exportable: false
        firstChoice: cabinChoice

        Label {
            text: "Cabin Number"
            color: MaterialTheme.onSurfaceVariant
        }
        ComboBox {
            id: cabinChoice

            objectName: "filter1Cabin"
            width: parent.width
            model: view.controller.cabins
            textRole: "name"
            valueRole: "id"
            currentIndex: indexOfValue(view.controller.chosenCabin)
            onActivated: view.controller.filterHelper(currentValue)
            popup.background: PopupSurface {}
        }
    }
}
