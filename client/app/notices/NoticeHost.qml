pragma ComponentBehavior: Bound

import QtQuick
import Curavel

// Draws what NoticeCenter holds, above the pages: the banner across the top, toasts stacked in the
// top right corner, the floating message, and the dialogs. It takes no input itself, so the page
// underneath stays usable.
Item {
    id: host

    objectName: "noticeHost"

    NoticeBanner {
        id: banner

        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
    }

    Column {
        id: toasts

        objectName: "toastColumn"
        anchors.top: parent.top
        anchors.topMargin: banner.visible ? banner.height + 12 : 16
        anchors.right: parent.right
        anchors.rightMargin: 16
        width: Math.min(380, host.width - 32)
        spacing: 14

        Repeater {
            model: NoticeCenter.toasts

            NoticeToast {
                width: toasts.width
            }
        }
    }

    NoticeFloatingMessage {
        anchors.top: parent.top
        anchors.topMargin: banner.visible ? banner.height + 24 : 24
        anchors.horizontalCenter: parent.horizontalCenter
    }

    AlertConfirmDialog {}
    CardConfirmDialog {}
    NoticeMessageDialog {}
}
