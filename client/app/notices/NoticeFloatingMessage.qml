import QtQuick
import Curavel

// A short message floating at the top of the screen on translucent grey: an optional bold title
// over the text.
Rectangle {
    id: message

    objectName: "floatingMessage"
    visible: NoticeCenter.floatingText !== ""
    implicitWidth: column.implicitWidth + 32
    implicitHeight: column.implicitHeight + 20
    radius: 10
    color: Qt.rgba(0.35, 0.35, 0.35, 0.85)

    Column {
        id: column

        anchors.centerIn: parent
        spacing: 2

        Text {
            objectName: "floatingTitle"
            visible: text !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            text: NoticeCenter.floatingTitle
            font.pixelSize: 16
            font.bold: true
            color: "white"
        }
        Text {
            objectName: "floatingText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: NoticeCenter.floatingText
            font.pixelSize: 14
            font.weight: Font.Light
            color: "white"
        }
    }
}
