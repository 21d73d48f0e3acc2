import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

// A page of one tab and cards: the tab bar with its one caption (tapping it reloads nothing), then
// the page's cards, or the skeleton while `loading`.
Page {
    id: page

    property string caption
    property bool loading: false
    default property alias cards: column.data

    background: Rectangle {
        color: MaterialTheme.surface
    }

    header: TabBar {
        objectName: "tabBar"
        height: 50
        Material.accent: MaterialTheme.tertiary
        background: Rectangle {
            color: MaterialTheme.surface
        }

        TabButton {
            height: 50
            contentItem: Text {
                objectName: "tabCaption0"
                text: page.caption
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 8
                font.pixelSize: 16
                font.bold: true
                color: MaterialTheme.tertiary
            }
        }
    }

    // The page's own content; what a page declares goes into `cards`.
    contentData: [
        SkeletonLoader {
            anchors.fill: parent
            visible: page.loading
        },
        Flickable {
            anchors.fill: parent
            visible: !page.loading
            contentHeight: column.implicitHeight + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: column

                x: 12
                y: 12
                width: parent.width - 24
                spacing: 12
            }
        }
    ]
}
