pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// The picture chooser of entry forms, drawn by the app itself so that it looks the same with or
// without a graphics card: the folders and pictures of one folder. Arrows move, Enter (or a double
// click) opens a folder or takes a picture, Backspace goes up a folder, Escape closes.
Dialog {
    id: chooser

    // A picture was taken (`file`), or the chooser was closed without one (an empty address).
    signal finished(url file)

    objectName: "pictureChooser"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 32, 560) : 0
    height: parent ? Math.min(parent.height - 32, 600) : 0
    modal: true
    focus: true
    padding: 16
    closePolicy: Popup.CloseOnEscape
    background: PopupSurface {}
    Overlay.modal: ModalDim {}

    onOpened: list.forceActiveFocus()
    onRejected: finished("")

    function take(row) {
        const file = folders.choose(row)
        if (String(file) === "")
            return
        accept()
        finished(file)
    }

    PictureFolderModel {
        id: folders

        // Another folder: the keys start at its first row.
        onFolderChanged: {
            list.currentIndex = 0
            list.forceActiveFocus()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        Label {
            text: "Choose a picture"
            font.pixelSize: 18
            font.bold: true
            color: MaterialTheme.onSurface
        }
        RowLayout {
            Layout.fillWidth: true

            IconButton {
                objectName: "pictureChooserUp"
                enabled: folders.canGoUp
                icon.source: "qrc:/Curavel/assets/icons/arrow_forward.svg"
                rotation: 180
                icon.color: MaterialTheme.onSurface
                focusPolicy: Qt.NoFocus
                Accessible.name: "Up"
                onClicked: folders.goUp()
            }
            Label {
                objectName: "pictureChooserFolder"
                Layout.fillWidth: true
                text: folders.folder
                elide: Text.ElideLeft
                color: MaterialTheme.onSurfaceVariant
            }
        }
        Label {
            visible: text !== ""
            text: folders.error !== "" ? folders.error : list.count === 0 ? "No folders or pictures here" : ""
            color: folders.error !== "" ? MaterialTheme.error : MaterialTheme.onSurfaceVariant
        }
        ListView {
            id: list

            objectName: "pictureChooserList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: folders
            keyNavigationWraps: false
            highlightMoveDuration: 0
            ScrollBar.vertical: ScrollBar {}
            Keys.onReturnPressed: chooser.take(currentIndex)
            Keys.onEnterPressed: chooser.take(currentIndex)
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Backspace) {
                    folders.goUp()
                    event.accepted = true
                }
            }

            delegate: ItemDelegate {
                id: entry

                required property int index
                required property string name
                required property bool isFolder
                required property url address

                width: ListView.view.width
                height: 48
                highlighted: ListView.isCurrentItem
                focusPolicy: Qt.NoFocus
                // The current row holds the keyboard focus; a button would take Enter as a click.
                Keys.onReturnPressed: chooser.take(index)
                Keys.onEnterPressed: chooser.take(index)
                onClicked: list.currentIndex = index
                onDoubleClicked: chooser.take(index)
                background: Rectangle {
                    color: entry.highlighted ? Qt.rgba(MaterialTheme.primary.r, MaterialTheme.primary.g,
                                                       MaterialTheme.primary.b, 0.16) : "transparent"
                    radius: 8
                }
                contentItem: RowLayout {
                    spacing: 12

                    TintedIcon {
                        visible: entry.isFolder
                        Layout.preferredWidth: 28
                        Layout.preferredHeight: 28
                        source: "qrc:/Curavel/assets/icons/folder.svg"
                        color: MaterialTheme.primary
                    }
                    Image {
                        visible: !entry.isFolder
                        Layout.preferredWidth: 28
                        Layout.preferredHeight: 28
                        source: entry.isFolder ? "" : entry.address
                        sourceSize.width: 56
                        sourceSize.height: 56
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                    }
                    Label {
                        Layout.fillWidth: true
                        text: entry.name
                        elide: Text.ElideMiddle
                        color: MaterialTheme.onSurface
                    }
                }
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight

            FlatButton {
                objectName: "pictureChooserCancel"
                text: "Cancel"
                onClicked: chooser.reject()
            }
            FlatButton {
                objectName: "pictureChooserOpen"
                text: "Open"
                filled: true
                enabled: list.currentIndex >= 0
                onClicked: chooser.take(list.currentIndex)
            }
        }
    }
}
