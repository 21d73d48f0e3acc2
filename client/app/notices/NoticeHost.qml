pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Curavel

// Draws what NoticeCenter holds, above the pages: the banner across the top (the window keeps
// `bannerRoom` clear for it, so that it covers no page's bar or controls), toasts stacked in the top
// right corner, the floating message, and the dialogs. It takes no input itself, so the page
// underneath stays usable.
Item {
    id: host

    objectName: "noticeHost"
    readonly property real bannerRoom: banner.visible ? banner.height + 1 : 0

    NoticeBanner {
        id: banner

        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
    }

    // Toasts are read above everything, open drawers too: a popup stacked over the others, as
    // large as the column of toasts only, so that presses beside it reach what lies beneath.
    Popup {
        objectName: "toastLayer"
        x: host.width - width - 16
        y: banner.visible ? banner.height + 12 : 16
        z: 10
        width: Math.min(380, host.width - 32)
        height: toasts.implicitHeight
        padding: 0
        background: null
        closePolicy: Popup.NoAutoClose
        visible: NoticeCenter.toasts.count > 0
        // Each toast comes and goes on its own; the layer itself shows and hides at once.
        enter: null
        exit: null

        Column {
            id: toasts

            objectName: "toastColumn"
            width: parent.width
            spacing: 14

            Repeater {
                model: NoticeCenter.toasts

                NoticeToast {
                    width: toasts.width
                }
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
