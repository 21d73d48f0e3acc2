import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

// A button that shows the progress of its action: idle shows the label and runs the action when
// tapped; loading, success and failure show their own face and ignore taps.
Button {
    id: button

    property string label
    property int buttonState: ButtonState.Idle
    property url idleIcon: "qrc:/Curavel/assets/icons/send.svg"
    property int fontSize: 16

    // Emitted for a tap on the idle face only.
    signal triggered

    readonly property bool idle: buttonState === ButtonState.Idle

    height: 45
    topInset: 0
    bottomInset: 0
    // The icon follows the label.
    LayoutMirroring.enabled: true

    text: {
        switch (buttonState) {
        case ButtonState.Loading: return "Loading"
        case ButtonState.Fail: return "Failed"
        case ButtonState.Success: return ""
        default: return label
        }
    }
    icon.source: {
        switch (buttonState) {
        case ButtonState.Loading: return ""
        case ButtonState.Fail: return "qrc:/Curavel/assets/icons/cancel.svg"
        case ButtonState.Success: return "qrc:/Curavel/assets/icons/check.svg"
        default: return idleIcon
        }
    }
    icon.color: buttonState === ButtonState.Fail ? "#B71C1C" : Material.foreground
    font.bold: true
    font.pixelSize: fontSize
    font.letterSpacing: 2
    font.capitalization: Font.MixedCase

    Material.foreground: buttonState === ButtonState.Fail ? "#B71C1C"
                       : buttonState === ButtonState.Success ? "white" : MaterialTheme.onSecondary

    // Drawn here rather than by the style, so every renderer shows the same flat face.
    background: Rectangle {
        implicitHeight: 45
        radius: 6
        color: {
            const face = button.buttonState === ButtonState.Fail ? "#FFCDD2"
                       : button.buttonState === ButtonState.Success ? "#2E7D32" : MaterialTheme.secondary
            return button.down ? Qt.darker(face, 1.15) : face
        }
    }

    onClicked: if (idle) triggered()
}
