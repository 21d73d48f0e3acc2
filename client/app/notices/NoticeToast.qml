import QtQuick
import QtQuick.Controls
import Curavel

// One toast notice: the kind's icon, the message and a close button on the primary colour.
Item {
    id: toast

    required property int toastId
    required property string kind
    required property string message
    required property url icon

    objectName: "toast_" + kind
    implicitHeight: Math.max(56, text.implicitHeight + 28)

    SoftShadow {
        anchors.fill: face
        color: MaterialTheme.primary
        radius: face.radius
        blur: 16
        offsetY: 6
    }

    Rectangle {
        id: face

        anchors.fill: parent
        radius: 12
        color: MaterialTheme.primary

        TintedIcon {
            id: kindIcon

            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            source: toast.icon
            color: MaterialTheme.onPrimary
        }

        Text {
            id: text

            objectName: "toastText"
            anchors.left: kindIcon.right
            anchors.leftMargin: 12
            anchors.right: closeButton.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            text: toast.message
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            font.pixelSize: 15
            font.bold: true
            color: MaterialTheme.onPrimary
        }

        FlatButton {
            id: closeButton

            objectName: "toastClose"
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 36
            implicitHeight: 36
            leftPadding: 9
            rightPadding: 9
            radius: 18
            icon.source: "qrc:/Curavel/assets/icons/close.svg"
            tint: MaterialTheme.onPrimary
            onClicked: NoticeCenter.toasts.close(toast.toastId)
        }
    }
}
