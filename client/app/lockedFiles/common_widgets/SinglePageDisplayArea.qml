import QtQuick
import Curavel

// A list without tabs and without a search row, drawn from the controller's tab 1. A screen that
// groups its records gives its own `rowModel` (an array or a list model) and sets
// `moreRowWhileSearching` when its "more" row depends on the more-data flag alone.
ListArea {
    tab: 0
    showSearch: false
}
