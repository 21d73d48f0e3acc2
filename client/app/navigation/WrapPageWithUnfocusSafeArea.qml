import QtQuick
import QtQuick.Controls
import Curavel

// Holds a page's content. A tap on the page outside a field takes the keyboard focus away from
// the field. With `doubleBack`, the back key first only warns, and a second press within two
// seconds leaves the application. On a desktop, Escape and the mouse's back button are the back key.
Item {
    id: wrapper

    focus: true

    property bool doubleBack: false
    default property alias content: holder.data

    function back() {
        if (backWindow.running) {
            Qt.quit()
            return
        }
        backWindow.restart()
        NoticeCenter.showTimedMessage("Press back again to exit", 4000)
    }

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

    // Above the content, so it sees the mouse's back button even over fields; it only watches, so
    // presses still reach the content.
    Item {
        anchors.fill: parent
        z: 1

        TapHandler {
            enabled: wrapper.doubleBack
            acceptedButtons: Qt.BackButton
            onTapped: wrapper.back()
        }
    }

    Keys.onReleased: event => {
        if (!wrapper.doubleBack || (event.key !== Qt.Key_Back && event.key !== Qt.Key_Escape))
            return
        event.accepted = true
        wrapper.back()
    }

    Timer {
        id: backWindow

        interval: 2000
    }
}
