pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Curavel

// The print screen: the document of a print batch, its pages one under another (at most 700 wide),
// and the actions to print it or save it as a file, and to show one slip alone for a reprint. While the document arrives the screen shows how
// far it has come; a failure says why and offers to try again. Pressing the title fetches it anew.
Page {
    id: view

    objectName: "printView"

    required property PrintController controller
    readonly property bool shown: !controller.busy && controller.error === "" && controller.pageCount > 0

    background: Rectangle {
        color: MaterialTheme.surfaceVariant
    }

    header: ToolBar {
        height: 56
        background: Rectangle {
            color: MaterialTheme.surface
        }

        PageCloseButton {
            id: closeButton

            objectName: "printCloseButton"
            page: view
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            icon.source: "qrc:/Curavel/assets/icons/close.svg"
            ToolTip.visible: hovered || visualFocus
            ToolTip.text: "Close"
        }

        FlatButton {
            objectName: "printTitle"
            anchors.centerIn: parent
            // "&&" is a plain "&" (a single one marks a shortcut letter).
            text: "Print && Share"
            font.pixelSize: 20
            tint: MaterialTheme.onSurface
            ToolTip.visible: hovered || visualFocus
            ToolTip.text: "Load the document again"
            onClicked: view.controller.loadDocument()
        }
    }

    Column {
        objectName: "printLoading"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        spacing: 16
        visible: view.controller.busy

        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: parent.visible
        }
        ProgressBar {
            width: parent.width
            indeterminate: view.controller.progress < 0
            value: Math.max(0, view.controller.progress)
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Loading the document"
                  + (view.controller.progress >= 0 ? " … " + Math.round(view.controller.progress * 100) + " %"
                     : view.controller.receivedBytes > 0 ? " … " + Math.round(view.controller.receivedBytes / 1024) + " KB"
                     : " …")
        }
    }

    Column {
        objectName: "printFailure"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 16
        visible: !view.controller.busy && view.controller.error !== ""
        onVisibleChanged: if (visible) retryButton.forceActiveFocus()

        TintedIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 48
            source: "qrc:/Curavel/assets/icons/notice_error.svg"
            color: MaterialTheme.error
        }
        Label {
            objectName: "printError"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "The document could not be shown.\n" + view.controller.error
        }
        FlatButton {
            id: retryButton

            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            filled: true
            text: "Try Again"
            icon.source: "qrc:/Curavel/assets/icons/refresh.svg"
            onClicked: view.controller.loadDocument()
        }
    }

    ListView {
        id: pages

        objectName: "printPages"
        anchors.top: parent.top
        anchors.bottom: actions.top
        width: parent.width
        visible: view.shown
        focus: true
        clip: true
        spacing: 12
        topMargin: 12
        bottomMargin: 12
        boundsBehavior: Flickable.StopAtBounds
        model: view.shown ? view.controller.pageCount : 0
        ScrollBar.vertical: ScrollBar {}
        onVisibleChanged: if (visible) forceActiveFocus()

        // The arrows move by a line, the page keys by a screen.
        function scrollBy(distance) {
            contentY = Math.max(originY - topMargin,
                                Math.min(contentY + distance, originY + contentHeight + bottomMargin - height))
        }
        Keys.onUpPressed: scrollBy(-60)
        Keys.onDownPressed: scrollBy(60)
        Keys.onPressed: event => {
            if (event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown) {
                scrollBy((event.key === Qt.Key_PageUp ? -1 : 1) * (height - 60))
                event.accepted = true
            }
        }

        delegate: Item {
            id: pageHolder

            required property int index

            width: pages.width
            height: pageImage.height

            PdfPageItem {
                id: pageImage

                objectName: "printPage" + pageHolder.index
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(700, pages.width - 24)
                height: width * aspect
                controller: view.controller
                page: pageHolder.index
            }
        }
    }

    Rectangle {
        id: actions

        objectName: "printActions"
        anchors.bottom: parent.bottom
        width: parent.width
        height: view.shown ? 64 : 0
        visible: view.shown
        color: MaterialTheme.surface

        Row {
            anchors.centerIn: parent
            spacing: 16

            FlatButton {
                objectName: "printButton"
                filled: true
                text: "Print"
                icon.source: "qrc:/Curavel/assets/icons/print.svg"
                onClicked: view.controller.print()
            }
            FlatButton {
                objectName: "saveButton"
                outlined: true
                text: "Save as File"
                icon.source: "qrc:/Curavel/assets/icons/save.svg"
                onClicked: view.controller.askWhereToSave()
            }
            SpinBox {
                id: slipChoice

                objectName: "slipChoice"
                visible: view.controller.slipCount > 1 && view.controller.slip === 0 && view.width >= 600
                anchors.verticalCenter: parent.verticalCenter
                from: 1
                to: Math.max(1, view.controller.slipCount)
                editable: true
                Accessible.name: "Slip"
            }
            FlatButton {
                objectName: "oneSlipButton"
                visible: view.controller.slip > 0 || slipChoice.visible
                outlined: true
                text: view.controller.slip > 0 ? "Whole Batch" : "This Slip Only"
                onClicked: view.controller.showSlip(view.controller.slip > 0 ? 0 : slipChoice.value)
            }
        }
    }

    Shortcut {
        sequence: "Escape"
        enabled: closeButton.onTop
        onActivated: closeButton.close()
    }
    Shortcut {
        sequence: "Ctrl+P"
        enabled: view.shown
        onActivated: view.controller.print()
    }
    Shortcut {
        sequence: "Ctrl+S"
        enabled: view.shown
        onActivated: view.controller.askWhereToSave()
    }
    Shortcut {
        sequence: "F5"
        onActivated: view.controller.loadDocument()
    }
}
