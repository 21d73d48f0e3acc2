import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

// Draws one tab of a list controller: the no-network page while there is no connection or the
// server did not answer the tab's last request ("Retry" asks again), else the
// search row (when enabled) above the skeleton while the first page loads, the rows with a "more"
// row while further pages exist, or the empty page. Scrolling near the end loads the next page.
// Rows are the screen's delegate in a ListView, so only the visible rows exist at any time. The
// tab is told when it is shown, so a tab with a refresh interval refreshes only then.
// By keyboard the list is one stop of the Tab chain: Up/Down move its current row (kept in view),
// Page Up/Down and Home/End jump, and Enter or Space does what pressing the row does.
Item {
    id: area

    required property ListPageController controller
    required property ListTab tab
    // The rows drawn: the tab's records unless a screen draws a list of its own making.
    property var rowModel: tab.rows
    // The screen's row; it gets the model's roles (`record`, `index`, the record's fields).
    property Component rowDelegate

    property bool showSearch: true
    property bool showFilter: false
    property url filterIcon: "qrc:/Curavel/assets/icons/list_filter.svg"
    // The filter button opens this drawer when given, and emits filterClicked in any case.
    property Drawer filterDrawer: null
    // The "more" row is left out while searching unless this is set.
    property bool moreRowWhileSearching: false
    // Room under the last row, so that a floating button never covers its buttons.
    property real bottomRoom: 0

    signal filterClicked

    readonly property bool offline: noNetwork.failed
    readonly property bool loading: tab.isLoading
    readonly property int usePage: tab.usePage
    readonly property bool moreData: tab.moreData
    readonly property string searchText: tab.searchText
    readonly property int rowCount: rowModel ? (rowModel.count !== undefined ? rowModel.count : rowModel.length) : 0
    readonly property string suffix: "Tab" + (tab.index + 1)

    // The current row and the window's focus, held untyped: what they offer depends on the screen.
    readonly property var currentRow: rows.currentItem
    readonly property var focusedItem: Window.activeFocusItem

    // Where a desk's work in this list starts: its search box, else its rows.
    function takeFocus() {
        if (area.showSearch)
            searchField.forceActiveFocus(Qt.OtherFocusReason)
        else
            rows.forceActiveFocus(Qt.OtherFocusReason)
    }

    // Pressing the current row goes through the row's own press, as its mouse press does: held
    // while the list's row request is on its way, and acting on the record the row shows.
    function pressCurrent() {
        const row = area.currentRow
        if (!row || (row.pressable !== undefined && !row.pressable))
            return
        if (row.press)
            row.press.now()
        else if (typeof row.pressed === "function")
            row.pressed(row.record)
        else if (typeof row.activated === "function")
            row.activated(row.record)
    }

    function within(item, ancestor) {
        for (let at = item; at; at = at.parentItem) {
            if (at === ancestor)
                return true
        }
        return false
    }

    // A row's own buttons are for the mouse: Tab leaves the list for what follows it, and the keyboard
    // coming back (Shift+Tab) stops at the list rather than in its last row.
    function leaveRows(forward) {
        let next = rows.nextItemInFocusChain(forward)
        while (next && next !== rows && area.within(next, rows))
            next = next.nextItemInFocusChain(forward)
        if (next)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    onFocusedItemChanged: {
        const item = area.focusedItem
        if (item && item !== rows && item.focusReason !== Qt.MouseFocusReason && area.within(item, rows))
            rows.forceActiveFocus(Qt.BacktabFocusReason)
    }

    Binding {
        target: area.tab
        property: "shown"
        value: area.visible
    }

    // The record id of the row at `index`, undefined past the rows.
    function idAt(index) {
        if (index < 0 || index >= area.rowCount)
            return undefined
        const row = area.rowModel.get ? area.rowModel.get(index) : area.rowModel[index]
        return row ? row.id : undefined
    }

    function currentInView() {
        const row = rows.currentItem
        return !!row && row.y + row.height > rows.contentY && row.y < rows.contentY + rows.height
    }

    // After a refresh the current row is the record it was on, wherever that record now is; a record
    // that left gives its place to the row now there. Enter must never act on a patient who merely
    // moved up into the old place. A current row the reader had in view stays in view; one he
    // scrolled away from does not pull the view back.
    function keepCurrentOn(id, inView) {
        let at = -1
        for (let index = 0; id !== undefined && index < area.rowCount && at < 0; ++index) {
            if (area.idAt(index) === id)
                at = index
        }
        const contentY = rows.contentY
        rows.currentIndex = at >= 0 ? at : Math.min(rows.currentIndex, area.rowCount - 1)
        if (inView)
            rows.positionViewAtIndex(rows.currentIndex, ListView.Contain)
        else
            rows.contentY = contentY
    }

    // A list loaded anew (a search, a tab tap, a save) starts at its top; a refresh in place keeps
    // the place and the current record.
    Connections {
        target: area.tab

        property var currentId
        property bool currentInView

        function onStartedAnew() {
            rows.positionViewAtBeginning()
        }
        function onReplacing() {
            currentId = area.idAt(rows.currentIndex)
            currentInView = area.currentInView()
        }
        function onReplaced() {
            area.keepCurrentOn(currentId, currentInView)
        }
    }

    NoConnectionPage {
        id: noNetwork

        objectName: "noNetwork" + area.suffix
        anchors.fill: parent
        tab: area.tab
        onRetried: area.controller.retry(area.tab.index)
    }

    Item {
        anchors.fill: parent
        visible: !area.offline

        Row {
            id: searchRow

            x: 12
            y: 8
            width: parent.width - 24
            height: area.showSearch ? 48 : 0
            visible: area.showSearch
            spacing: 8

            TextField {
                id: searchField

                objectName: "search" + area.suffix
                width: parent.width - (filterButton.visible ? filterButton.width + parent.spacing : 0)
                height: parent.height
                topInset: 0
                bottomInset: 0
                topPadding: 0
                bottomPadding: 0
                leftPadding: 44
                verticalAlignment: TextInput.AlignVCenter
                color: MaterialTheme.onSurface
                placeholderTextColor: MaterialTheme.onSurfaceVariant
                placeholderText: "Search..."
                ToolTip.visible: hovered && area.showSearch
                ToolTip.delay: 600
                ToolTip.text: "Search (Ctrl+F)"
                text: area.searchText
                inputMethodHints: Qt.ImhNoPredictiveText
                background: Rectangle {
                    radius: 10
                    color: "transparent"
                    border.color: searchField.activeFocus ? MaterialTheme.primary : "grey"
                    border.width: searchField.activeFocus ? 2 : 1
                }
                onTextEdited: area.controller.editSearch(area.tab.index, text)
                onAccepted: area.controller.submitSearch(area.tab.index)

                TintedIcon {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22
                    height: 22
                    source: "qrc:/Curavel/assets/icons/list_search.svg"
                    color: MaterialTheme.onSurfaceVariant
                }
            }

            AbstractButton {
                id: filterButton
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()

                objectName: "filter" + area.suffix
                visible: area.showFilter
                width: 48
                height: 48
                onClicked: {
                    if (area.filterDrawer)
                        area.filterDrawer.open()
                    area.filterClicked()
                }

                background: Rectangle {
                    radius: 10
                    color: filterButton.down ? MaterialTheme.surfaceVariant : "transparent"
                    border.color: filterButton.visualFocus ? MaterialTheme.primary : "grey"
                    border.width: filterButton.visualFocus ? 2 : 1
                }
                contentItem: Item {
                    TintedIcon {
                        anchors.centerIn: parent
                        width: 24
                        height: 24
                        source: area.filterIcon
                        color: MaterialTheme.onSurface
                    }
                }
            }
        }

        Item {
            id: body

            anchors.top: searchRow.bottom
            anchors.topMargin: area.showSearch ? 8 : 0
            anchors.bottom: parent.bottom
            width: parent.width

            SkeletonLoader {
                anchors.fill: parent
                visible: area.usePage === 1 && area.loading
            }

            ListView {
                id: rows

                objectName: "rows" + area.suffix
                anchors.fill: parent
                visible: !(area.usePage === 1 && area.loading) && (area.loading || area.rowCount > 0)
                model: area.rowModel
                delegate: area.rowDelegate
                reuseItems: true
                bottomMargin: area.bottomRoom
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                activeFocusOnTab: true
                keyNavigationEnabled: true
                highlightFollowsCurrentItem: false
                onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)

                readonly property int pageRows: currentItem ? Math.max(1, Math.floor(height / currentItem.height)) : 1
                function moveTo(index) {
                    currentIndex = Math.max(0, Math.min(count - 1, index))
                }

                Keys.onReturnPressed: area.pressCurrent()
                Keys.onEnterPressed: area.pressCurrent()
                Keys.onSpacePressed: area.pressCurrent()
                Keys.onTabPressed: area.leaveRows(true)
                Keys.onBacktabPressed: area.leaveRows(false)
                Keys.onPressed: event => {
                    switch (event.key) {
                    case Qt.Key_PageDown:
                        moveTo(currentIndex + pageRows)
                        break
                    case Qt.Key_PageUp:
                        moveTo(currentIndex - pageRows)
                        break
                    case Qt.Key_Home:
                        moveTo(0)
                        break
                    case Qt.Key_End:
                        moveTo(count - 1)
                        break
                    default:
                        return
                    }
                    event.accepted = true
                }

                // The "more" row; whether it shows is bound below, from outside the component.
                footer: Item {
                    id: moreRow

                    property bool loading
                    objectName: "moreRow"
                    width: parent ? parent.width : 0
                    height: visible ? 56 : 0

                    // It spins while the next page loads; an idle list draws no frames for it.
                    BusyIndicator {
                        anchors.centerIn: parent
                        width: 36
                        height: 36
                        visible: moreRow.loading
                        running: moreRow.visible && moreRow.loading
                    }
                }
                Binding {
                    target: rows.footerItem
                    property: "visible"
                    value: area.moreData && (area.moreRowWhileSearching || area.searchText === "")
                }
                Binding {
                    target: rows.footerItem
                    property: "loading"
                    value: area.loading
                }

                // The next page is asked for when the end comes within 100 px. The layout is brought up
                // to date first: rows that have just arrived move the end away.
                onContentYChanged: {
                    if (area.loading)
                        return
                    forceLayout()
                    if (originY + contentHeight - (contentY + height) <= 100)
                        area.controller.loadMore(area.tab.index)
                }
            }

            ListAreaMessage {
                objectName: "empty" + area.suffix
                anchors.fill: parent
                visible: !area.loading && area.rowCount === 0
            }
        }
    }
}
