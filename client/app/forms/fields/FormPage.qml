import QtQuick
import QtQuick.Controls
import Curavel

// The frame of the pages that carry their own form (login, sign-up, update): the logo of the theme
// above a column of content, centred, 60 per cent of the window wide on desktops, 90 on tablets and
// nearly all of it otherwise, scrolling when it does not fit. A tap outside a field takes the focus.
Page {
    id: page

    property url logo
    property bool doubleBack: false
    readonly property Flickable flickable: scroller
    default property alias content: body.data

    // Takes the keyboard focus away from the fields (before a submit).
    function unfocus() {
        wrapper.forceActiveFocus()
    }

    background: Rectangle {
        color: MaterialTheme.surface
    }

    WrapPageWithUnfocusSafeArea {
        id: wrapper

        anchors.fill: parent
        doubleBack: page.doubleBack

        Flickable {
            id: scroller

            anchors.fill: parent
            contentHeight: Math.max(column.implicitHeight + 48, height)
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: column

                width: AppResponsive.isDesktop ? page.width * 0.6 : AppResponsive.isTablet ? page.width * 0.9 : page.width - 32
                x: (page.width - width) / 2
                y: Math.max(24, (scroller.height - implicitHeight) / 2)
                spacing: 20

                Image {
                    objectName: "pageLogo"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(parent.width, 320)
                    height: width * 0.35
                    fillMode: Image.PreserveAspectFit
                    source: page.logo
                    smooth: true
                    mipmap: true
                }

                Column {
                    id: body

                    width: parent.width
                    spacing: 16
                }
            }
        }
    }
}
