pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Curavel

// The patients prescribed on one day, old and new on their own tabs; the filter panel picks the
// day and exports the open tab.
Page {
    id: view

    objectName: "allPrescribedView"

    required property AllPrescribedController controller
    readonly property date shownDay: Date.fromLocaleDateString(Qt.locale("C"), controller.prescriptionDate, "yyyy-MM-dd")

    background: Rectangle {
        color: MaterialTheme.surface
    }

    ListScreen {
        anchors.fill: parent
        controller: view.controller
        showAddNew: false
        filters: [{ drawer: filters }, { drawer: filters }]
        rowDelegate: FoundPatientRow {
            id: prescribed

            pressable: view.controller.mayOpenPatients
            onActivated: view.controller.openTimeline(prescribed.record)
        }
    }

    FilterDrawer {
        id: filters

        objectName: "prescribedFilters"
        loading: view.controller.tab(view.controller.selectedTab).isLoading || view.controller.exporting
        firstChoice: dateButton
        onExportClicked: view.controller.exportSpreadsheet()

        Label {
            text: "Prescription Date"
            color: MaterialTheme.onSurfaceVariant
        }
        Row {
            width: parent.width
            spacing: 4

            FlatButton {
                id: dateButton

                objectName: "filter_date"
                width: parent.width - clearDate.width - parent.spacing
                outlined: true
                tint: MaterialTheme.onSurface
                text: Qt.formatDate(view.shownDay, "ddd, dd-MM-yyyy")
                icon.source: "qrc:/Curavel/assets/icons/calendar.svg"
                Keys.onSpacePressed: picker.open()
                onClicked: picker.open()
            }
            IconButton {
                id: clearDate

                objectName: "clearDate"
                icon.source: "qrc:/Curavel/assets/icons/close.svg"
                icon.color: MaterialTheme.onSurface
                ToolTip.visible: hovered || visualFocus
                ToolTip.text: "Today"
                onClicked: view.controller.setPrescriptionDate("")
            }
        }

        DatePopup {
            id: picker

            objectName: "prescriptionDateCalendar"
            value: view.controller.prescriptionDate
            onPicked: day => view.controller.setPrescriptionDate(day)
        }
    }
}
