import QtQuick
import QtQuick.Controls
import Curavel

// The input of a Date field: the day as "ddd, dd-MM-yyyy", a calendar on a tap (or Space, or the
// first digit of a typed day, which goes on in the calendar's day box), and, when the field has an
// action icon, a button (reached with Tab) whose sheet sets the date from an age in years.
TextField {
    id: dateField

    required property FormField field

    objectName: field.name + "Input"
    readOnly: true
    text: field.value === "" ? ""
          : Qt.formatDate(Date.fromLocaleDateString(Qt.locale("C"), field.value, "yyyy-MM-dd"), "ddd, dd-MM-yyyy")
    placeholderText: field.hint
    leftPadding: 12
    rightPadding: ageButton.visible ? ageButton.width + 8 : 12
    topInset: 0
    bottomInset: 0
    background: FieldFrame {
        focused: dateField.activeFocus
        failed: dateField.field.error !== ""
    }

    Keys.onSpacePressed: picker.open()
    Keys.onPressed: event => {
        if (event.text.length !== 1 || event.text < "0" || event.text > "9")
            return
        picker.open()
        picker.startTyping(event.text)
        event.accepted = true
    }

    TapHandler {
        onTapped: picker.open()
    }

    IconButton {
        id: ageButton

        objectName: dateField.field.name + "Action"
        visible: String(dateField.field.actionIcon) !== ""
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        icon.source: dateField.field.actionIcon
        icon.color: MaterialTheme.primary
        focusPolicy: Qt.TabFocus
        activeFocusOnTab: visible
        onClicked: ageSheet.open()
    }

    ManualAgePopup {
        id: ageSheet

        field: dateField.field
    }

    DatePopup {
        id: picker

        objectName: dateField.field.name + "Calendar"
        y: dateField.height
        value: dateField.field.value
        onPicked: day => dateField.field.edit(day)
    }
}
