pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Curavel

// The visit scores of one type (chosen in the filter drawer), newest first: the patient, the
// score's date, and the score on its colour.
Page {
    id: view

    objectName: "feedbacksView"

    required property FeedbacksController controller

    background: Rectangle {
        color: MaterialTheme.surface
    }

    ListScreen {
        anchors.fill: parent
        controller: view.controller
        showAddNew: false
        filters: [{ drawer: filters }]
        rowDelegate: DatedPatientRow {
            id: row

            oldDate: record.oldFeedback ?? ""

            trailing: Rectangle {
                objectName: "feedbackScore"
                width: 40
                height: 32
                radius: 8
                color: view.controller.scoreColour(row.record.feedback)

                Label {
                    anchors.centerIn: parent
                    text: row.record.feedback
                    color: "white"
                    font.bold: true
                }
            }
        }
    }

    FilterDrawer {
        id: filters

        objectName: "feedbackFilters"
        exportable: false
        firstChoice: typeChoice

        Label {
            text: "Feedback Type"
            color: MaterialTheme.onSurfaceVariant
        }
        ComboBox {
            id: typeChoice

            objectName: "filter1feedback"
            width: parent.width
            model: view.controller.feedbackTypes
            currentIndex: view.controller.chosenTypeIndex
            onActivated: index => view.controller.filterHelper(view.controller.feedbackTypes[index])
            popup.background: PopupSurface {}
        }
    }
}
