import QtQuick
import QtQuick.Controls
import Curavel

// A clock icon and a time of day.
Row {
    id: clock

    property string time

    spacing: 4

    TintedIcon {
        anchors.verticalCenter: parent.verticalCenter
        width: 14
        height: 14
        source: "qrc:/Curavel/assets/icons/clock.svg"
        color: MaterialTheme.onSurfaceVariant
    }
    Label {
        anchors.verticalCenter: parent.verticalCenter
        text: clock.time
        font.pixelSize: 12
        color: MaterialTheme.onSurfaceVariant
    }
}
