pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Curavel

// The drop-down of a Choice field over its choices, shown by their labels where it has them.
ComboBox {
    id: comboBox

    required property FormField field

    objectName: field.name + "Input"
    model: field.choiceLabels.length > 0 ? field.choiceLabels : field.choices
    currentIndex: field.choiceIndex
    displayText: currentIndex < 0 ? "" : currentText
    topInset: 0
    bottomInset: 0
    leftPadding: 12
    background: FieldFrame {
        focused: comboBox.activeFocus
        failed: comboBox.field.error !== ""
    }
    onActivated: index => field.edit(field.choices[index])
    popup.background: PopupSurface {}
    delegate: MenuEntry {
        required property string modelData
        required property int index

        width: ListView.view ? ListView.view.width : implicitWidth
        text: modelData
        highlighted: comboBox.highlightedIndex === index
    }
}
