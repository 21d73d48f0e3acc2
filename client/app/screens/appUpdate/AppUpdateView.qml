import QtQuick
import QtQuick.Controls
import Curavel

FormPage {
    id: view

    objectName: "appUpdateView"
    doubleBack: true
    logo: controller ? controller.logo : ""

    required property AppUpdateController controller

    Rectangle {
        width: parent.width
        height: 1
        color: MaterialTheme.outline
    }

    Label {
        objectName: "newestVersion"
        anchors.horizontalCenter: parent.horizontalCenter
        text: "V" + (view.controller ? view.controller.newestVersion : "")
        color: MaterialTheme.primary
        font.bold: true
        font.pixelSize: 24
    }

    Label {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "To use this app, download the latest version"
        color: MaterialTheme.onSurface
        font.pixelSize: 16
    }

    Button {
        id: updateNow

        objectName: "updateNowButton"
        width: parent.width
        height: 48
        text: "Update Now"
        font.bold: true
        topInset: 0
        bottomInset: 0
        contentItem: Label {
            text: updateNow.text
            font: updateNow.font
            color: MaterialTheme.onPrimary
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 6
            color: updateNow.down ? Qt.darker(MaterialTheme.primary, 1.15) : MaterialTheme.primary
        }
        onClicked: view.controller.updateNow()
    }

    footer: Column {
        objectName: "currentVersionFooter"
        bottomPadding: 16

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Current Version"
            color: MaterialTheme.onSurfaceVariant
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.controller ? view.controller.installedVersion : ""
            color: MaterialTheme.onSurface
            font.bold: true
        }
    }
}
