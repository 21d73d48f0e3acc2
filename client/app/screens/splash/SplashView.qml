import QtQuick
import QtQuick.Controls
import Curavel

Page {
    id: view

    objectName: "splashView"

    required property SplashController controller

    background: Rectangle {
        color: MaterialTheme.surface
    }

    Image {
        objectName: "splashLogo"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -creditBar.height / 2
        width: Math.min(view.width * 0.6, 420)
        height: Math.min(view.height * 0.4, width * 0.35)
        fillMode: Image.PreserveAspectFit
        source: view.controller ? view.controller.logo : ""
        smooth: true
        mipmap: true
    }

    Rectangle {
        id: creditBar

        objectName: "creditBar"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 50
        color: MaterialTheme.secondaryContainer

        Column {
            anchors.centerIn: parent

            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: ProjectStrings.poweredBy
                color: MaterialTheme.onSecondaryContainer
            }
            Label {
                objectName: "creditLine"
                anchors.horizontalCenter: parent.horizontalCenter
                text: view.controller ? view.controller.creditLine : ""
                color: MaterialTheme.onSecondaryContainer
                font.bold: true
                font.pixelSize: 16
            }
        }
    }
}
