import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

// A page of one tab and cards: the tab bar with its one caption (tapping it reloads nothing), then
// the page's cards, or the skeleton while `loading`.
Page {
    id: tabPage

    property string caption
    property bool loading: false
    default property alias cards: column.data

    background: Rectangle {
        color: MaterialTheme.surface
    }

    // The tab, after the way back of a page opened over another.
    header: Rectangle {
        implicitHeight: 50
        color: MaterialTheme.surface

        PageCloseButton {
            id: closeButton

            page: tabPage
            anchors.verticalCenter: parent.verticalCenter
        }

        TabBar {
            objectName: "tabBar"
            anchors.fill: parent
            anchors.leftMargin: closeButton.visible ? closeButton.width : 0
            Material.accent: MaterialTheme.tertiary
            background: Rectangle {
                color: MaterialTheme.surface
            }

            TabButton {
                height: 50
                contentItem: Text {
                    objectName: "tabCaption0"
                    text: tabPage.caption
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
    }

    // The page's own content; what a page declares goes into `cards`.
    contentData: [
        SkeletonLoader {
            anchors.fill: parent
            visible: tabPage.loading
        },
        Flickable {
            anchors.fill: parent
            visible: !tabPage.loading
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
