import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

// The filter panel of a list screen, from the window's end side: "Filters", a divider, the screen's
// choices (the children), then "Download Excel" (unless not `exportable`), or a spinner while `loading`.
Drawer {
    id: drawer

    property bool loading: false
    property bool exportable: true
    // The choice that takes the keyboard when the panel opens.
    property Item firstChoice: null
    default property alias content: choices.data
    signal exportClicked

    parent: Overlay.overlay
    edge: Qt.RightEdge
    width: Math.min((parent ? parent.width : 400) * 0.8, 320)
    height: parent ? parent.height : 600
    Overlay.modal: ModalDim {}
    background: PopupSurface {
        radius: 0
        border.width: 0
    }
    onOpened: firstChoice?.forceActiveFocus()

    Column {
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 12

        Label {
            text: "Filters"
            font.pixelSize: 20
            font.bold: true
        }
        MenuSeparator {
            width: parent.width
        }
        Column {
            id: choices

            width: parent.width
            spacing: 12
        }
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: drawer.loading
            running: visible
        }
        FlatButton {
            objectName: "downloadExcel"
            width: parent.width
            visible: drawer.exportable && !drawer.loading
            filled: true
            text: "Download Excel"
            icon.source: "qrc:/Curavel/assets/icons/list_spreadsheet.svg"
            onClicked: drawer.exportClicked()
        }
    }
}
