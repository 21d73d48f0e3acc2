import QtQuick
import QtQuick.Controls
import Curavel

// A tool button (an icon, or a short text) whose hover, focus and press marks are drawn here: the
// style's ripple lands in the window's top-left corner under the software renderer. Enter presses it
// as Space does.
ToolButton {
    id: button

    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        implicitWidth: 48
        implicitHeight: 48
        radius: Math.min(width, height) / 2
        color: Qt.rgba(MaterialTheme.onSurface.r, MaterialTheme.onSurface.g, MaterialTheme.onSurface.b,
                       button.down ? 0.16 : button.hovered || button.visualFocus ? 0.08 : 0)
        border.width: button.visualFocus ? 2 : 0
        border.color: MaterialTheme.primary
    }
}
