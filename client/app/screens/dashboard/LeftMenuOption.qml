import QtQuick
import QtQuick.Controls
import Curavel

// One row of the side menu: the entry's icon and title, highlighted while it is the chosen one and
// ringed while it holds the keyboard focus. Enter opens it as Space does.
AbstractButton {
    id: row

    property url iconSource
    property string title
    property bool selected: false
    property int indent: 0

    implicitHeight: 44
    hoverEnabled: true
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Row {
        leftPadding: 16 + row.indent
        spacing: 14

        TintedIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            source: row.iconSource
            color: row.selected ? MaterialTheme.onSecondaryContainer : MaterialTheme.onSurfaceVariant
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 16 - row.indent - 22 - 14 - 8
            text: row.title
            // A long title shrinks a little before it is cut.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 16
            font.bold: row.selected
            color: row.selected ? MaterialTheme.onSecondaryContainer : MaterialTheme.onSurface
        }
    }

    background: Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        radius: height / 2
        color: row.selected ? MaterialTheme.secondaryContainer
             : row.down ? Qt.rgba(MaterialTheme.onSurface.r, MaterialTheme.onSurface.g, MaterialTheme.onSurface.b, 0.12)
             : row.hovered ? Qt.rgba(MaterialTheme.onSurface.r, MaterialTheme.onSurface.g, MaterialTheme.onSurface.b, 0.06)
             : "transparent"
        border.width: row.visualFocus ? 2 : 0
        border.color: MaterialTheme.primary
    }
}
