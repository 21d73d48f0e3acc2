import QtQuick
import QtQuick.Controls
import Curavel

// An entry of a menu or a drop-down whose highlight is drawn here: the style's ripple lands in the
// window's top-left corner under the software renderer.
MenuItem {
    id: entry

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 48
        color: Qt.rgba(MaterialTheme.onSurface.r, MaterialTheme.onSurface.g, MaterialTheme.onSurface.b,
                       entry.down ? 0.16 : entry.highlighted || entry.hovered || entry.visualFocus ? 0.08 : 0)
    }
}
