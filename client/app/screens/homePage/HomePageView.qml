import QtQuick
import QtQuick.Controls
import Curavel

// The welcome page: the camp's welcome note in a card headed "Note".
SingleTabPage {
    id: view

    objectName: "homePageView"

    required property HomePageController controller

    caption: controller.tab1Title
    loading: controller.isLoadingTab1

    MyCard {
        width: parent.width
        showTitle: true
        title: "Note"
        icon: "qrc:/Curavel/assets/icons/receipt.svg"

        Label {
            objectName: "welcomeNote"
            width: parent.width
            padding: 8
            text: view.controller.welcomeNote
            wrapMode: Text.Wrap
            font.pixelSize: 15
        }
    }
}
