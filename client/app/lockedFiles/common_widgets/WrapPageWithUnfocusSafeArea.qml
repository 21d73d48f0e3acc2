import QtQuick
import QtQuick.Controls
import Curavel

// Holds a page's content. A tap on the page outside a field takes the keyboard focus away from
// the field. With `doubleBack`, the back key first only warns, and a second press within two
// seconds leaves the application.
Item {
    id: wrapper

    focus: true

    property bool doubleBack: false
    default property alias content: holder.data

    // Below the content, so it only sees taps that no field or button took.
    MouseArea {
        anchors.fill: parent
        onPressed: mouse => {
            wrapper.forceActiveFocus()
            mouse.accepted = false
        }
    }

    Item {
        id: holder

        anchors.fill: parent
    }

    Keys.onReleased: event => {
        if (!wrapper.doubleBack || event.key !== Qt.Key_Back)
            return
        event.accepted = true
        if (backWindow.running)
            Qt.quit()
        backWindow.restart()
        backMessage.open()
    }

    Timer {
        id: backWindow

        interval: 2000
    }

    ToolTip {
        id: backMessage

        objectName: "backAgainMessage"
        x: (wrapper.width - width) / 2
        y: wrapper.height - height - 48
        timeout: 4000
        text: "Press back again to exit"
    }
}
