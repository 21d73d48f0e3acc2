import QtQuick
import QtQuick.Controls
import Curavel

// The keyboard's place in the window: an outline around the item holding the active focus, or, when
// a list holds it, around the list's current row. It lies above pages and popups alike and is a
// plain outline, so it draws the same with and without a GPU. It follows its item frame by frame,
// since an item moves without telling (a list scrolls, a page slides in).
Rectangle {
    id: ring

    required property Window window
    // The item outlined; null while nothing worth outlining has the focus.
    readonly property Item target: {
        const item = window.activeFocusItem
        if (!item || item === window.contentItem)
            return null
        // A list or grid view: it has a current item and moves it with the keys.
        if (item["keyNavigationEnabled"] !== undefined && item["currentItem"] !== undefined)
            return item["currentItem"]
        return item
    }

    function follow() {
        if (!target || !target.visible || target.width <= 0 || target.height <= 0 || !parent) {
            visible = false
            return
        }
        const at = target.mapToItem(parent, 0, 0)
        x = at.x - border.width - 1
        y = at.y - border.width - 1
        width = target.width + 2 * (border.width + 1)
        height = target.height + 2 * (border.width + 1)
        visible = true
    }

    objectName: "focusRing"
    parent: Overlay.overlay
    z: 1e6
    visible: false
    color: "transparent"
    radius: 6
    border.width: 2
    border.color: MaterialTheme.tertiary
    onTargetChanged: follow()

    Connections {
        target: ring.window

        function onAfterAnimating() {
            ring.follow()
        }
    }
}
