pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Curavel

// A list screen: the tab bar over one list area per tab of `controller`, the open one shown, and
// the floating add button when `showAddNew` is set: a round "+" unless `extendedAddNew` asks for the
// captioned one; the lists keep room under their last row for it. `showSearch` gives the tabs their
// search box. Every tab draws its rows with
// `rowDelegate`, unless `rowDelegates` gives a tab its own (by tab number); `rowModels` gives a tab
// (by number) rows of the screen's own making instead of its records. `filters` gives a tab
// (by number) its filter button: {icon, drawer}, either optional; a tap emits filterClicked.
// The keyboard starts in the open tab's search box (its rows without one); Ctrl+F comes back to the
// search box, Ctrl+N presses the add button and F5 reloads the open tab, while the screen is shown.
Item {
    id: screen

    required property ListPageController controller
    property Component rowDelegate
    property var rowDelegates: []
    property var rowModels: []
    property bool showAddNew: true
    // Room under the last row for a screen's own floating button.
    property real floatingRoom: 0
    property bool extendedAddNew: false
    property bool showSearch: true
    property bool resetOnTap: true
    property var filters: []
    // Items before the tab captions, in the tab bar.
    property alias leading: tabBar.leading

    signal addNewClicked
    signal filterClicked(int tab)

    readonly property ListArea openArea: areas.count > screen.controller.selectedTab
                                         ? areas.itemAt(screen.controller.selectedTab) as ListArea : null

    // Once the tabs' areas exist.
    Timer {
        running: true
        interval: 0
        onTriggered: {
            if (screen.openArea)
                screen.openArea.takeFocus()
        }
    }

    Shortcut {
        sequence: "Ctrl+F"
        enabled: screen.visible && screen.showSearch && screen.openArea !== null
        onActivated: screen.openArea.takeFocus()
    }
    Shortcut {
        sequence: "F5"
        enabled: screen.visible
        onActivated: screen.controller.resetThenFetchNewData(screen.controller.selectedTab, "reload")
    }

    MyTabBar {
        id: tabBar

        width: parent.width
        controller: screen.controller
        resetOnTap: screen.resetOnTap
    }

    LiveMark {
        anchors.right: tabBar.right
        anchors.top: tabBar.top
        anchors.margins: 6
    }

    Repeater {
        id: areas

        model: screen.controller.tabs

        ListArea {
            required property ListTab modelData

            anchors.top: tabBar.bottom
            anchors.bottom: screen.bottom
            width: screen.width
            visible: screen.controller.selectedTab === modelData.index
            controller: screen.controller
            tab: modelData
            readonly property var filter: screen.filters[modelData.index] ?? null

            rowDelegate: screen.rowDelegates[modelData.index] ?? screen.rowDelegate
            rowModel: screen.rowModels[modelData.index] ?? modelData.rows
            bottomRoom: screen.showAddNew ? addNew.height + 2 * addNew.anchors.margins : screen.floatingRoom
            showSearch: screen.showSearch
            showFilter: filter !== null
            filterIcon: filter?.icon ?? "qrc:/Curavel/assets/icons/list_filter.svg"
            filterDrawer: filter?.drawer ?? null
            onFilterClicked: screen.filterClicked(modelData.index)
        }
    }

    AddNewButton {
        id: addNew

        visible: screen.showAddNew
        extended: screen.extendedAddNew
        shortcut: "Ctrl+N"
        onClicked: screen.addNewClicked()
    }
}
