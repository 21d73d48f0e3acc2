import QtQuick
import QtQuick.Controls
import Curavel

// Camp configuration: the camp information and hall-limit forms, and for administrators the resets
// of the new patients' tokens and records and of the old patients' tokens.
SingleTabPage {
    id: view

    objectName: "resetNewView"

    required property ResetNewController controller

    caption: controller.tab1Title
    loading: controller.isLoadingTab1

    MyCard {
        width: parent.width

        Flow {
            width: parent.width
            spacing: 12
            padding: 8

            ColourButton {
                objectName: "campInfoButton"
                text: "Camp Info"
                tint: "#7B1FA2"
                onClicked: view.controller.businessInfoDisplay()
            }
            ColourButton {
                objectName: "hallLimitButton"
                text: "Hall Limit"
                tint: "#2E7D32"
                onClicked: view.controller.softwarePresetDisplay()
            }
        }
    }

    MyCard {
        width: parent.width
        visible: view.controller.resetsAllowed
        showTitle: true
        title: "New Patients"

        Flow {
            width: parent.width
            spacing: 12
            padding: 8

            ColourButton {
                objectName: "resetNewTokening"
                text: "Reset Tokening"
                tint: "#FF8F00"
                onClicked: view.controller.resetNewTokening()
            }
            ColourButton {
                objectName: "resetNewData"
                text: "Reset Data"
                tint: "#C62828"
                onClicked: view.controller.resetNewData()
            }
        }
    }

    MyCard {
        width: parent.width
        visible: view.controller.resetsAllowed
        showTitle: true
        title: "Old Patients"

        Flow {
            width: parent.width
            spacing: 12
            padding: 8

            ColourButton {
                objectName: "resetOldTokening"
                text: "Reset Tokening"
                tint: "#E64A19"
                onClicked: view.controller.resetOldTokening()
            }
        }
    }
}
