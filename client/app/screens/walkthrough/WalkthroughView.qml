pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

Page {
    id: view

    objectName: "walkthroughView"

    required property WalkthroughController controller

    background: Rectangle {
        color: MaterialTheme.surface
    }

    // The keyboard turns the pages as a swipe does: the arrows go back and on, Enter goes on and, on
    // the last page, gets started.
    function onKey(key) {
        if (!controller)
            return false
        if (key === Qt.Key_Right && !controller.onLastPage)
            controller.nextPage()
        else if (key === Qt.Key_Left && controller.currentPage > 0)
            controller.currentPage = controller.currentPage - 1
        else if (key === Qt.Key_Return || key === Qt.Key_Enter)
            controller.onLastPage ? controller.getStarted() : controller.nextPage()
        else
            return false
        return true
    }

    Component.onCompleted: wrapper.forceActiveFocus()

    WrapPageWithUnfocusSafeArea {
        id: wrapper

        anchors.fill: parent
        Keys.onPressed: event => event.accepted = view.onKey(event.key)

        ListView {
            id: pages

            objectName: "walkthroughPages"
            width: parent.width
            height: view.height * 0.7
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            model: view.controller ? view.controller.pages : []

            delegate: Item {
                id: page

                required property var modelData

                width: pages.width
                height: pages.height

                Image {
                    id: picture

                    y: view.height * 0.1
                    width: parent.width
                    height: view.height * 0.3
                    source: page.modelData.image
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    mipmap: true
                }
                Label {
                    anchors.top: picture.bottom
                    anchors.topMargin: 40
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: page.modelData.caption
                    color: MaterialTheme.primary
                    font.bold: true
                    font.pixelSize: 25
                }
            }

            // A swipe settles on a page; the controller keeps the page number.
            onMovementEnded: view.controller.currentPage = Math.round(contentX / width)
            onWidthChanged: contentX = view.controller ? view.controller.currentPage * width : 0

            NumberAnimation {
                id: turnPage

                target: pages
                property: "contentX"
                duration: 250
                easing.type: Easing.InOutQuad
            }
            Connections {
                target: view.controller

                function onCurrentPageChanged() {
                    turnPage.to = view.controller.currentPage * pages.width
                    turnPage.restart()
                }
            }
        }

        Row {
            id: dots

            anchors.top: pages.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            height: 9
            spacing: 8

            Repeater {
                model: pages.count

                Rectangle {
                    required property int index
                    readonly property bool current: view.controller && index === view.controller.currentPage

                    objectName: "walkthroughDot" + index
                    anchors.verticalCenter: parent.verticalCenter
                    width: current ? 9 : 6
                    height: width
                    radius: width / 2
                    color: current ? MaterialTheme.primary : "grey"

                    Behavior on width {
                        NumberAnimation { duration: 150 }
                    }
                    Behavior on color {
                        ColorAnimation { duration: 150 }
                    }
                }
            }
        }

        Item {
            anchors.top: dots.bottom
            anchors.bottom: parent.bottom
            width: parent.width

            RoundButton {
                id: nextButton

                objectName: "walkthroughNext"
                anchors.centerIn: parent
                visible: view.controller && !view.controller.onLastPage
                width: 50
                height: 50
                radius: 25
                topInset: 0
                bottomInset: 0
                leftInset: 0
                rightInset: 0
                icon.source: "qrc:/Curavel/assets/icons/arrow_forward.svg"
                icon.color: MaterialTheme.onPrimary
                background: Rectangle {
                    radius: 25
                    color: nextButton.down ? Qt.darker(MaterialTheme.primary, 1.15) : MaterialTheme.primary
                }
                onClicked: view.controller.nextPage()
            }

            RmButton {
                objectName: "getStartedButton"
                anchors.centerIn: parent
                visible: view.controller && view.controller.onLastPage
                width: Math.min(parent.width - 40, 320)
                label: ProjectStrings.getStarted
                onTriggered: view.controller.getStarted()
            }
        }
    }
}
