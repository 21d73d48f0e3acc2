import QtQuick
import Curavel

// The round "Search" button in a list screen's lower right corner; a spinner takes the place of its
// icon while `busy`.
FloatingButton {
    objectName: "searchButton"
    tip: "Search"
    icon.source: busy ? "" : "qrc:/Curavel/assets/icons/search.svg"
}
