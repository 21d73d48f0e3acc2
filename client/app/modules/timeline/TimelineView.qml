pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// A patient's prescriptions, newest first: each a prescription card ending in his prescriber and
// "Modify"; "Add New" writes a direct prescription for accounts allowed to.
Page {
    id: view

    objectName: "timelineView"

    required property TimelineController controller
    readonly property string prescriberName: controller.patient.prescribedBy ? controller.patient.prescribedBy.prescriberName : ""

    background: Rectangle {
        color: MaterialTheme.surface
    }

    ListScreen {
        anchors.fill: parent
        controller: view.controller
        showSearch: false
        showAddNew: view.controller.mayAddNew
        onAddNewClicked: view.controller.addNew()
        rowDelegate: HistoryCard {
            id: card

            width: ListView.view ? ListView.view.width - 24 : 0
            x: 12
            byOldDate: true
            prescriberName: view.prescriberName
            footer: ColumnLayout {
                spacing: 4

                Rectangle {
                    Layout.fillWidth: true
                    height: 1
                    color: MaterialTheme.outline
                }
                RowLayout {
                    Layout.fillWidth: true

                    Label {
                        Layout.fillWidth: true
                        text: view.prescriberName
                        font.bold: true
                        elide: Text.ElideRight
                    }
                    FlatButton {
                        objectName: "modifyButton"
                        text: "Modify"
                        icon.source: "qrc:/Curavel/assets/icons/arrow_forward.svg"
                        onClicked: view.controller.modify(card.record.id)
                    }
                }
            }
        }
    }

    Shortcut {
        sequence: "Escape"
        onActivated: AppNavigator.back()
    }
}
