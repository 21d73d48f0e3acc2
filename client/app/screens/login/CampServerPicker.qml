pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Curavel

// "Change Camp Server": the servers the hall announces, an address typed by hand, and, for a server
// this desk has not paired with, its certificate's code to compare with the code the server printed.
// Escape closes it while nothing is being checked.
Popup {
    id: picker

    required property CampServerController chooser
    readonly property bool checking: chooser.stage === CampServerController.Checking
    readonly property bool comparing: chooser.stage === CampServerController.Comparing

    objectName: "campServerPicker"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(520, (parent ? parent.width : 520) - 32)
    modal: true
    focus: true
    padding: 24
    closePolicy: checking ? Popup.NoAutoClose : Popup.CloseOnEscape
    Overlay.modal: ModalDim {}

    onAboutToShow: {
        chooser.open()
        typed.text = chooser.current
    }
    onOpened: typed.forceActiveFocus()
    onClosed: chooser.close()

    Connections {
        target: picker.chooser

        function onChosen() {
            picker.close()
        }
    }

    background: Rectangle {
        radius: 24
        color: MaterialTheme.surfaceContainerHighest
    }

    Column {
        width: picker.availableWidth
        spacing: 12

        Label {
            width: parent.width
            text: picker.comparing ? "Compare The Camp Server's Code" : "Camp Server"
            color: MaterialTheme.onSurface
            font.bold: true
            font.pixelSize: 20
            wrapMode: Text.Wrap
        }

        // Choosing: the hall's servers, then an address typed by hand.
        Column {
            width: parent.width
            spacing: 8
            visible: !picker.comparing

            Label {
                objectName: "campServerNote"
                width: parent.width
                text: picker.chooser.note
                visible: text !== ""
                color: MaterialTheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            Repeater {
                model: picker.chooser.servers

                delegate: FlatButton {
                    id: entry

                    required property var modelData
                    required property int index

                    objectName: "campServer" + index
                    width: parent.width
                    text: entry.modelData.name + "   " + entry.modelData.address
                    enabled: !picker.checking
                    onClicked: picker.chooser.choose(entry.modelData.address)
                }
            }
            Label {
                width: parent.width
                text: "Or type its address, e.g. https://10.0.0.5:8443"
                color: MaterialTheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            TextField {
                id: typed

                objectName: "campServerAddressInput"
                width: parent.width
                placeholderText: "https://"
                enabled: !picker.checking
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                onAccepted: picker.chooser.choose(text)
            }
        }

        // Comparing: the code, large, and what to do with it.
        Column {
            width: parent.width
            spacing: 12
            visible: picker.comparing

            Label {
                width: parent.width
                text: "The camp server at " + picker.chooser.address + " shows this code:"
                color: MaterialTheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "campServerCode"
                anchors.horizontalCenter: parent.horizontalCenter
                text: picker.chooser.code
                color: MaterialTheme.primary
                font.family: "monospace"
                font.bold: true
                font.pixelSize: 30
                font.letterSpacing: 2
            }
            Label {
                objectName: "campServerChangedWarning"
                width: parent.width
                visible: picker.chooser.certificateChanged
                text: "This desk paired with another certificate for this server before. Pair again only if "
                      + "the server was set up again (hall-setup --renew or a new server laptop)."
                color: MaterialTheme.error
                wrapMode: Text.Wrap
            }
            Label {
                width: parent.width
                text: "Compare it with the code the camp server printed (hall-setup, or its log at every start). "
                      + "Pair only if every letter and digit is the same."
                color: MaterialTheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }

        Label {
            objectName: "campServerError"
            width: parent.width
            text: picker.chooser.error
            visible: text !== ""
            color: MaterialTheme.error
            wrapMode: Text.Wrap
        }
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: picker.checking
            running: visible
        }

        Row {
            anchors.right: parent.right
            spacing: 8

            FlatButton {
                objectName: "campServerCancel"
                text: picker.comparing ? "Back" : "Cancel"
                tint: MaterialTheme.error
                enabled: !picker.checking
                onClicked: picker.comparing ? picker.chooser.back() : picker.close()
            }
            FlatButton {
                objectName: picker.comparing ? "campServerPair" : "campServerConnect"
                text: picker.comparing ? "The Codes Match: Pair" : "Connect"
                filled: true
                tint: MaterialTheme.primary
                enabled: !picker.checking
                onClicked: picker.comparing ? picker.chooser.pair() : picker.chooser.choose(typed.text)
            }
        }
    }
}
