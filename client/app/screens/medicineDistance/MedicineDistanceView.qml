pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

// Medicine values (filtered by value type from the side panel) and distance categories, each with
// its rows, edit buttons and "Add New".
Page {
    id: view

    objectName: "medicineDistanceView"

    required property MedicineDistanceController controller

    background: Rectangle {
        color: MaterialTheme.surface
    }

    ListScreen {
        anchors.fill: parent
        controller: view.controller
        filters: [{ drawer: filters }]
        onAddNewClicked: view.controller.prepareInputForm("NEW")
        rowDelegates: [
            valueRow,
            categoryRow
        ]
    }

    Component {
        id: valueRow

        CatalogueRow {
            avatarText: record.valueName
            title: record.valueName
            subtitle: record.cabinDataAbbreviation
            chip: record.valueType
            onEditRequested: view.controller.prepareInputForm("EDIT", record.id)
        }
    }

    Component {
        id: categoryRow

        CatalogueRow {
            avatarText: record.distanceCategory
            title: record.distanceCategory
            subtitle: "New : " + record.limitFromNew + " to " + record.limitToNew
                      + "\nOld : " + record.limitFromOld + " to " + record.limitToOld
            Component.onCompleted: view.controller.refreshCataloguesOnce()
            onEditRequested: view.controller.prepareInputForm("EDIT", record.id)
        }
    }

    Drawer {
        id: filters

        objectName: "medicineFilters"
        // Over the whole window, from its top to its bottom, as the dim under it is.
        parent: Overlay.overlay
        edge: Qt.LeftEdge
        width: Math.min(view.width * 0.8, 320)
        height: parent ? parent.height : view.height
        Overlay.modal: ModalDim {}
        background: PopupSurface {
            radius: 0
            border.width: 0
        }

        Column {
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12

            Label {
                text: "Filters"
                font.pixelSize: 20
                font.bold: true
            }
            MenuSeparator {
                width: parent.width
            }
            Label {
                text: "Value Type"
                color: MaterialTheme.onSurfaceVariant
            }
            ComboBox {
                id: valueType

                objectName: "filter1MedicineType"
                width: parent.width
                model: view.controller.valueTypes
                currentIndex: view.controller.chosenValueTypeIndex
                onActivated: index => view.controller.filterHelper(view.controller.valueTypes[index])
                popup.background: PopupSurface {}
                delegate: MenuEntry {
                    required property string modelData
                    required property int index

                    width: ListView.view ? ListView.view.width : implicitWidth
                    text: modelData
                    highlighted: valueType.highlightedIndex === index
                }
            }
        }
    }
}
