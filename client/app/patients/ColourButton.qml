import QtQuick
import QtQuick.Controls
import Curavel

// A filled button in its own colour with a white caption as written; a ring shows keyboard focus.
Button {
    id: button

    property color tint
    property color ink: "white"

    implicitHeight: 44
    leftPadding: 16
    rightPadding: 16
    font.bold: true
    font.capitalization: Font.MixedCase

    contentItem: Text {
        text: button.text
        font: button.font
        color: button.ink
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 10
        color: button.down ? Qt.darker(button.tint, 1.2) : button.tint
        border.color: MaterialTheme.onSurface
        border.width: button.visualFocus ? 2 : 0
    }
}
