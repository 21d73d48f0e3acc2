import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

// A list screen's floating button in its bottom right corner, with its own face (the style's face is
// lost under software rendering): a round icon with a tooltip, or, `extended`, the icon captioned.
// A spinner takes the place of the icon while `busy`. Enter works as Space does. A `shortcut`
// presses it while it is shown and enabled, and is named in its tooltip (which then shows for the
// extended button too).
Button {
    id: button

    property bool extended: false
    property bool busy: false
    property string tip
    property string shortcut

    anchors.right: parent.right
    anchors.bottom: parent.bottom
    anchors.margins: 20
    text: extended ? tip : ""
    font.capitalization: Font.MixedCase
    icon.color: MaterialTheme.onPrimaryContainer
    icon.width: 24
    icon.height: 24
    Material.foreground: MaterialTheme.onPrimaryContainer
    ToolTip.visible: (!extended || shortcut !== "") && (hovered || visualFocus)
    ToolTip.text: shortcut === "" ? tip : tip + " (" + shortcut + ")"
    Accessible.name: tip
    width: extended ? implicitWidth : height
    height: 56
    topInset: 0
    bottomInset: 0
    leftPadding: extended ? 16 : 0
    rightPadding: extended ? 20 : 0
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    background: Rectangle {
        radius: 16
        color: button.down ? Qt.darker(MaterialTheme.primaryContainer, 1.1) : MaterialTheme.primaryContainer
        border.width: button.visualFocus ? 2 : 0
        border.color: MaterialTheme.primary
    }

    Shortcut {
        sequence: button.shortcut
        enabled: button.shortcut !== "" && button.visible && button.enabled && !button.busy
        onActivated: button.clicked()
    }

    BusyIndicator {
        anchors.centerIn: parent
        width: 32
        height: 32
        visible: button.busy
        running: visible
    }
}
