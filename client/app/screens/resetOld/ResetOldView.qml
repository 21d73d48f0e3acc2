import QtQuick
import QtQuick.Controls
import Curavel

// The reset of the old patients' tokens, for administrators.
SingleTabPage {
    id: view

    objectName: "resetOldView"

    required property ResetOldController controller

    caption: controller.tab1Title
    loading: controller.isLoadingTab1

    MyCard {
        width: parent.width
        visible: view.controller.resetsAllowed

        Flow {
            width: parent.width
            padding: 8

            ColourButton {
                objectName: "resetOldTokening"
                text: "Reset Tokening"
                tint: "#FF8F00"
                onClicked: view.controller.resetOldTokening()
            }
        }
    }
}
