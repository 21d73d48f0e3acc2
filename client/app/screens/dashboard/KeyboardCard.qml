pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// The "Keyboard" card of the side menu: the desk shortcuts, each beside what it does.
Rectangle {
    id: card

    readonly property var shortcuts: [
        { keys: "Ctrl+F", action: "Search box" },
        { keys: "Ctrl+N", action: "Add New" },
        { keys: "Ctrl+P", action: "Create Print Batch / Print" },
        { keys: "F5", action: "Reload the list" },
        { keys: "Alt+Left", action: "Back" },
        { keys: "Tab", action: "Next control" },
        { keys: "Up / Down", action: "Move in a list" },
        { keys: "Enter", action: "Open the row, save the form" },
        { keys: "Escape", action: "Close" }
    ]

    objectName: "keyboardCard"
    implicitHeight: column.implicitHeight + 24
    radius: 12
    color: MaterialTheme.surfaceContainerHighest

    ColumnLayout {
        id: column

        x: 12
        y: 12
        width: parent.width - 24
        spacing: 4

        Label {
            text: "Keyboard"
            font.bold: true
            font.pixelSize: 15
            color: MaterialTheme.onSurface
        }

        Repeater {
            model: card.shortcuts

            RowLayout {
                id: line

                required property var modelData

                Layout.fillWidth: true
                spacing: 8

                Label {
                    Layout.preferredWidth: 76
                    text: line.modelData.keys
                    font.bold: true
                    font.pixelSize: 13
                    color: MaterialTheme.primary
                }
                Label {
                    Layout.fillWidth: true
                    text: line.modelData.action
                    font.pixelSize: 13
                    elide: Text.ElideRight
                    color: MaterialTheme.onSurfaceVariant
                }
            }
        }
    }
}
