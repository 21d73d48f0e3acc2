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
        id: line

        width: parent.width
        height: 40
        spacing: 8
        leftPadding: 8

        Label {
            anchors.verticalCenter: parent.verticalCenter
            // A long cabin name ends in "…" and leaves the figure in view.
            width: Math.max(0, Math.min(implicitWidth, line.width - line.leftPadding - line.spacing
                                                       - waitingFigure.implicitWidth))
            elide: Text.ElideRight
            text: row.record.cabinNumber + " [" + row.record.cabinName + "]"
            font.bold: true
            font.pixelSize: 16
        }
        Label {
            id: waitingFigure

            objectName: "waitingFigure"
            anchors.verticalCenter: parent.verticalCenter
            text: row.figure
            font.pixelSize: 16
        }
    }
}
