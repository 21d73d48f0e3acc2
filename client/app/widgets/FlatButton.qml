import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl as Impl
import Curavel

// A text button with its own face (the style's face is lost under software rendering): `filled`
// paints it in `tint` with `inkOnFill` content; otherwise the content is in `tint` on a clear face.
AbstractButton {
    id: button
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    property color tint: MaterialTheme.primary
    property color inkOnFill: "white"
    property bool filled: false
    property bool outlined: false
    property real radius: 20
    readonly property color content: filled ? inkOnFill : tint

    implicitHeight: 40
    implicitWidth: Math.max(64, implicitContentWidth + leftPadding + rightPadding)
    font.pixelSize: 14
    font.bold: true
    font.capitalization: Font.MixedCase // captions keep the case they are written in
    hoverEnabled: true

    icon.width: 18
    icon.height: 18
    icon.color: content
    spacing: 6
    leftPadding: 12
    rightPadding: 12

    contentItem: Impl.IconLabel {
        spacing: button.spacing
        icon: button.icon
        text: button.text
        font: button.font
        color: button.content
    }

    background: Rectangle {
        radius: button.radius
        color: button.filled ? (button.down ? Qt.darker(button.tint, 1.15) : button.tint)
                             : Qt.rgba(button.tint.r, button.tint.g, button.tint.b,
                                       button.down ? 0.2 : button.hovered ? 0.08 : 0)
        border.width: button.visualFocus ? 2 : button.outlined ? 1 : 0
        border.color: button.visualFocus ? MaterialTheme.onSurface : button.tint
    }
}
