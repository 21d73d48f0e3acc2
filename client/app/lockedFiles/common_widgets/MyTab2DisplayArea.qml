import QtQuick
import Curavel

// Tab 2 of a list page; its filter button always shows the filter icon. Settings: `controller`,
// `rowDelegate`, `showSearch`, `showFilter`, `filterDrawer` (opened by the filter button) and the
// filterClicked signal.
ListArea {
    tab: 1
}
