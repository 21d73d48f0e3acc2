import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A filled button of the configuration page in its own colour, white text.
Button {
    property color tint

    height: 48
    Material.background: tint
    Material.foreground: "white"
    font.bold: true
}
