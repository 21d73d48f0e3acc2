pragma ComponentBehavior: Bound

import QtQuick
import Curavel

// Three texts of a medicine line (for example dose, times and days) in one rounded group whose
// border tells the kind: "cabin" green, "sachit" amber, anything else grey. With `stacking` the boxes
// stand in a column on mobile-sized windows.
Rectangle {
    id: pill

    property string kind
    property string first
    property string second
    property string third
    property bool stacking: false

    readonly property bool stacked: stacking && AppResponsive.isMobile
    readonly property int textSize: AppResponsive.isDesktop ? 32 : 24
    readonly property color kindColor: kind === "cabin" ? "#2E7D32" : kind === "sachit" ? "#FFA000" : "#9E9E9E"

    implicitWidth: boxes.implicitWidth + 2 * border.width
    implicitHeight: boxes.implicitHeight + 2 * border.width
    radius: 8
    color: "transparent"
    border.color: kindColor
    border.width: 2

    Grid {
        id: boxes

        objectName: "pillBoxes"
        anchors.centerIn: parent
        columns: pill.stacked ? 1 : 3

        Repeater {
            model: [pill.first, pill.second, pill.third]

            Rectangle {
                required property string modelData
                required property int index

                objectName: "pillBox" + index
                width: Math.max(40, label.implicitWidth + 16)
                height: Math.max(30, label.implicitHeight + 4)
                color: "transparent"

                // Dividers between boxes, in the group's colour.
                Rectangle {
                    visible: parent.index > 0
                    width: pill.stacked ? parent.width : pill.border.width
                    height: pill.stacked ? pill.border.width : parent.height
                    color: pill.kindColor
                }
                Text {
                    id: label

                    anchors.centerIn: parent
                    text: parent.modelData
                    font.pixelSize: pill.textSize
                    color: MaterialTheme.onSurface
                }
            }
        }
    }
}
