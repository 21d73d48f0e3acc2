pragma ComponentBehavior: Bound

import QtQuick

// A blurred shadow for a rounded box of the same size: rings that grow by `blur` and fade outwards,
// drawn with plain rectangles so every renderer shows it.
Item {
    id: shadow

    property color color: "black"
    property real radius: 12
    property real blur: 16
    property real offsetY: 6
    property real strength: 0.45
    readonly property int rings: 8

    Repeater {
        model: shadow.rings

        Rectangle {
            required property int index
            readonly property real grow: (index + 1) * shadow.blur / (2 * shadow.rings)

            x: -grow
            y: shadow.offsetY - grow
            width: shadow.width + 2 * grow
            height: shadow.height + 2 * grow
            radius: shadow.radius + grow
            color: shadow.color
            opacity: shadow.strength / shadow.rings
        }
    }
}
