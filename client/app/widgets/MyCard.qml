import QtQuick
import Curavel

// A raised card: with `showTitle`, the icon and the title over a divider; then the children laid
// out in the responsive grid.
Item {
    id: card

    property bool showTitle: false
    property string title
    property url icon
    default property alias content: grid.data

    implicitHeight: column.implicitHeight + 16

    SoftShadow {
        anchors.fill: face
        radius: face.radius
        blur: 6
        offsetY: 2
        strength: 0.3
    }

    Rectangle {
        id: face

        anchors.fill: parent
        radius: 12
        color: MaterialTheme.surfaceContainerHighest
    }

    Column {
        id: column

        x: 8
        y: 8
        width: card.width - 16

        Row {
            visible: card.showTitle
            x: 8
            height: 40
            spacing: 8

            TintedIcon {
                visible: String(card.icon) !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                source: card.icon
                color: MaterialTheme.onSurface
            }
            Text {
                objectName: "cardTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: card.title
                font.pixelSize: 15
                font.bold: true
                color: MaterialTheme.onSurface
            }
        }
        Rectangle {
            visible: card.showTitle
            width: parent.width
            height: 1
            color: MaterialTheme.outline
            opacity: 0.4
        }
        ResponsiveGrid {
            id: grid

            width: parent.width
        }
    }
}
