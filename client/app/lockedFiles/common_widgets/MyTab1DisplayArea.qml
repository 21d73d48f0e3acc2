import QtQuick
import Curavel

// Tab 1 of a list page. Settings: `controller`, `rowDelegate`, `showSearch`, `showFilter`,
// `filterIcon`, `filterDrawer` (opened by the filter button) and the filterClicked signal (for a
// button that does something else, such as the spreadsheet export).
ListArea {
    tab: 0
}
