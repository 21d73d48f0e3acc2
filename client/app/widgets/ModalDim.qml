import QtQuick

// What lies under a modal popup: darkened in either colour scheme (the style's own dim lightens
// the dark scheme).
Rectangle {
    property real strength: 0.5

    color: Qt.rgba(0, 0, 0, strength)
}
