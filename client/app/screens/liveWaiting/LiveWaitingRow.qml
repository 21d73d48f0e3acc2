import QtQuick
import QtQuick.Controls
import Curavel

// One cabin of the hall: "<number> [<name>]" in bold, then what the tab counts.
MyCard {
    id: row

    required property var record
    property string figure

    width: ListView.view ? ListView.view.width - 24 : 0
    height: implicitHeight + 4
    x: 12

    Row {
        width: parent.width
        height: 40
        spacing: 8
        leftPadding: 8

        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: row.record.cabinNumber + " [" + row.record.cabinName + "]"
            font.bold: true
            font.pixelSize: 16
        }
        Label {
            objectName: "waitingFigure"
            anchors.verticalCenter: parent.verticalCenter
            text: row.figure
            font.pixelSize: 16
        }
    }
}
