import QtQuick
import Curavel

// The centred page shown instead of a list that is empty or could not be loaded: a looping
// animation, a title, a text and, when given, an action under them.
Item {
    id: view

    property string title
    property string text
    property Component animation
    property Component action

    objectName: "emptyFailureView"

    Column {
        anchors.centerIn: parent
        width: Math.min(view.width - 32, 360)
        spacing: 8

        Loader {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 160
            height: 160
            sourceComponent: view.animation
        }
        Text {
            objectName: "emptyTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: view.title
            wrapMode: Text.Wrap
            font.pixelSize: 16
            font.bold: true
            color: MaterialTheme.onSurface
        }
        Text {
            objectName: "emptyText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: view.text
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: MaterialTheme.onSurfaceVariant
        }
        Loader {
            anchors.horizontalCenter: parent.horizontalCenter
            active: view.action !== null
            sourceComponent: view.action
        }
    }
}
