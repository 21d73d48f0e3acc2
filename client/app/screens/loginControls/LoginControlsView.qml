pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

// The camp's logins: staff accounts (filtered by access level from the drawer) and access levels,
// each with its forms, and "Add New" for the open tab.
Page {
    id: view

    objectName: "loginControlsView"

    required property LoginControlsController controller

    background: Rectangle {
        color: MaterialTheme.surface
    }

    ListScreen {
        anchors.fill: parent
        controller: view.controller
        filters: [{ drawer: filters }]
        onAddNewClicked: view.controller.prepareInputForm("NEW")
        rowDelegates: [
            staffRow,
            levelRow
        ]
    }

    Component {
        id: staffRow

        StaffRow {
            onEditRequested: view.controller.myFormTab1("EDIT", record.id)
        }
    }

    Component {
        id: levelRow

        LevelRow {
            controller: view.controller
        }
    }

    FilterDrawer {
        id: filters

        objectName: "staffFilters"
        exportable: false
        firstChoice: levelChoice
        onAboutToShow: levelChoice.model = view.controller.filterChoices()

        Label {
            text: "Access Level"
            color: MaterialTheme.onSurfaceVariant
        }
        ComboBox {
            id: levelChoice

            objectName: "filter1AccessLevel"
            width: parent.width
            textRole: "text"
            valueRole: "value"
            onModelChanged: currentIndex = indexOfValue(view.controller.accessLevelFilter)
            onActivated: view.controller.filterHelper(currentValue)
            popup.background: PopupSurface {}
        }
    }
}
