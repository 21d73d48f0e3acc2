import QtQuick
import Curavel

// The floating add button of a list screen: a round "+" with the tooltip "Add New", or, `extended`,
// the add icon captioned "Add New".
FloatingButton {
    objectName: "addNewButton"
    tip: "Add New"
    icon.source: "qrc:/Curavel/assets/icons/add.svg"
}
