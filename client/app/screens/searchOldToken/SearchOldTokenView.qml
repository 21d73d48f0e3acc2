pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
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

    FloatingSearchButton {
        busy: view.controller.tab1.isLoading || view.controller.tokenBusy || view.controller.feedback.busy
        onClicked: view.controller.submitSearch(0)
    }

    FeedbackDialog {
        feedback: view.controller.feedback
    }
}
