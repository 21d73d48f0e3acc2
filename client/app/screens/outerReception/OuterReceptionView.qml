pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

// Outer reception: the new patients waiting for a token, with the waiting counts per distance
// category in the caption; pressing a patient gives him his token.
Page {
    id: view

    objectName: "outerReceptionView"

    required property OuterReceptionController controller

    background: Rectangle {
        color: MaterialTheme.surface
    }

    ListScreen {
        anchors.fill: parent
        controller: view.controller
        resetOnTap: false
        showAddNew: false
        rowDelegate: OuterReceptionRow {
            presses: view.controller.tab1.presses
            onActivated: chosen => view.controller.assignToken(chosen.id)
        }
    }
}
