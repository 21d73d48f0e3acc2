import QtQuick
import Curavel

// The outlined face every form input sits in; its edge shows focus and a failed check.
Rectangle {
    property bool focused
    property bool failed

    implicitHeight: 48
    radius: 6
    color: MaterialTheme.surfaceContainerHighest
    border.width: focused ? 2 : 1
    border.color: failed ? MaterialTheme.error : focused ? MaterialTheme.primary : MaterialTheme.outline
}
