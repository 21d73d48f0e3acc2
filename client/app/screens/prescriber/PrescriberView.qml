pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

// The prescribers: a searchable list of picture, name and cabin, each with its edit button; the
// filter panel chooses the cabin and the order and exports the list; "Add New".
Page {
    id: view

    objectName: "prescriberView"

    required property PrescriberController controller

    background: Rectangle {
        color: MaterialTheme.surface
    }

    ListScreen {
        anchors.fill: parent
        controller: view.controller
        filters: [{ drawer: filters }]
        onAddNewClicked: view.controller.prepareInputForm("NEW")
        rowDelegate: MyCard {
            id: row

            required property var record

            width: ListView.view ? ListView.view.width - 24 : 0
            height: implicitHeight + 4
            x: 12
            Component.onCompleted: view.controller.refreshCataloguesOnce()

            Item {
                width: parent.width
                height: 64

                MyThumbnail {
                    id: picture

                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    visible: (row.record.profileImage || "") !== ""
                    source: visible ? BasicApiProvider.mediaUrl("profilePicture", row.record.profileImage) : ""
                }

                MyTextAvatar {
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !picture.visible
                    text: row.record.prescriberName
                    size: 40
                    shape: MyTextAvatar.Shape.Square
                }

                Column {
                    anchors.left: parent.left
                    anchors.leftMargin: 64
                    anchors.right: edit.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4

                    Label {
                        objectName: "prescriberName"
                        width: parent.width
                        text: row.record.prescriberName
                        font.pixelSize: 16
                        font.bold: true
                        elide: Text.ElideRight
                    }
                    Chip {
                        objectName: "cabinChip"
                        text: row.record.cabinNumber.staffName
                    }
                }

                ListTrailingIcon {
                    id: edit

                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: view.controller.prepareInputForm("EDIT", row.record.id)
                }
            }
        }
    }

    FilterDrawer {
        id: filters

        objectName: "prescriberFilters"
        loading: view.controller.tab1.isLoading
        firstChoice: cabinChoice
        onExportClicked: view.controller.exportSpreadsheet()

        Label {
            text: "Cabin Number"
            color: MaterialTheme.onSurfaceVariant
        }
        ComboBox {
            id: cabinChoice

            objectName: "filter1CabinNumber"
            width: parent.width
            model: view.controller.cabinFilterChoices
            textRole: "name"
            valueRole: "id"
            currentIndex: indexOfValue(view.controller.cabinFilter)
            onActivated: view.controller.filterHelper(currentValue)
            popup.background: PopupSurface {}
        }
        Label {
            text: "Sort Order"
            color: MaterialTheme.onSurfaceVariant
        }
        ComboBox {
            objectName: "dataSortOrder"
            width: parent.width
            model: [{ value: "Cabin", name: "Cabin Number" }, { value: "Doctor", name: "Doctor Name" }]
            textRole: "name"
            valueRole: "value"
            currentIndex: view.controller.sortOrder === "Doctor" ? 1 : 0
            onActivated: view.controller.sortOrder = currentValue
            popup.background: PopupSurface {}
        }
    }
}
