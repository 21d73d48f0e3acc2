import QtQuick
import QtQuick.Controls
import Curavel

// Draws one FormField: its label, the input (a text field, a drop-down of its choices, or a picker
// with a search box), and the message of its first failing check. Typing goes to the field, which
// filters and checks it.
Column {
    id: root

    required property FormField field
    // Passwords: whether the text is hidden; the eye icon asks to change it.
    property bool obscured: false
    signal toggleObscured
    signal accepted

    readonly property bool isChoice: field.kind === FormField.Choice
    readonly property bool isDate: field.kind === FormField.Date
    readonly property bool isRadio: field.kind === FormField.Radio
    readonly property bool isSearch: field.kind === FormField.SearchChoice || field.kind === FormField.SearchText
    readonly property bool isText: !isChoice && !isDate && !isRadio && !isSearch

    spacing: 4

    function takeFocus() {
        if (isChoice)
            comboBox.forceActiveFocus()
        else if (isDate)
            dateField.forceActiveFocus()
        else if (isText)
            textField.forceActiveFocus()
        else if (isSearch)
            (searchPicker.item as SearchPickerField).forceActiveFocus()
    }

    Label {
        text: root.field.label
        color: root.field.error !== "" ? MaterialTheme.error : MaterialTheme.onSurfaceVariant
        font.pixelSize: 13
    }

    TextField {
        id: textField

        objectName: visible ? root.field.name + "Input" : ""
        visible: root.isText
        width: parent.width
        text: root.field.value
        placeholderText: root.field.hint
        echoMode: root.field.kind === FormField.Password && root.obscured ? TextInput.Password : TextInput.Normal
        inputMethodHints: root.field.keyboard === FormField.Number ? Qt.ImhDigitsOnly
                        : root.field.keyboard === FormField.Email ? Qt.ImhEmailCharactersOnly : Qt.ImhNone
        leftPadding: 12
        rightPadding: eye.visible || action.visible ? eye.width + 8 : 12
        selectByMouse: true
        topInset: 0
        bottomInset: 0
        background: FieldFrame {
            focused: textField.activeFocus
            failed: root.field.error !== ""
        }

        onTextEdited: root.field.edit(textField.text)
        onAccepted: root.accepted()

        // The field may refuse what was typed (letters in a number); show its value again.
        Connections {
            target: root.field

            function onValueChanged() {
                if (textField.text !== root.field.value)
                    textField.text = root.field.value
            }
        }

        ToolButton {
            id: action

            objectName: root.isText ? root.field.name + "Action" : ""
            visible: String(root.field.actionIcon) !== ""
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            icon.source: root.field.actionIcon
            icon.color: MaterialTheme.primary
            focusPolicy: Qt.NoFocus
            onClicked: root.field.actionTriggered()
        }

        // Suggestions of a type-ahead field, under it while the user types.
        Popup {
            objectName: root.field.name + "Suggestions"
            y: textField.height
            width: textField.width
            height: Math.min(suggestionList.contentHeight, 240)
            padding: 0
            background: PopupSurface {}
            visible: root.field.kind === FormField.TypeAhead && textField.activeFocus
                     && root.field.suggestions.length > 0
            closePolicy: Popup.NoAutoClose

            ListView {
                id: suggestionList

                anchors.fill: parent
                clip: true
                model: root.field.suggestions

                delegate: ItemDelegate {
                    required property string modelData
                    required property int index

                    objectName: root.field.name + "Suggestion" + index
                    width: suggestionList.width
                    text: modelData
                    onClicked: {
                        root.field.edit(modelData)
                        root.field.setSuggestions([])
                    }
                }
            }
        }

        ToolButton {
            id: eye

            objectName: root.field.name + "Eye"
            visible: root.field.kind === FormField.Password
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            icon.source: root.obscured ? "qrc:/Curavel/assets/icons/visibility.svg"
                                       : "qrc:/Curavel/assets/icons/visibility_off.svg"
            icon.color: MaterialTheme.onSurfaceVariant
            focusPolicy: Qt.NoFocus
            onClicked: root.toggleObscured()
        }
    }

    TextField {
        id: dateField

        objectName: visible ? root.field.name + "Input" : ""
        visible: root.isDate
        width: parent.width
        readOnly: true
        text: root.field.value === "" ? ""
              : Qt.formatDate(Date.fromLocaleDateString(Qt.locale("C"), root.field.value, "yyyy-MM-dd"), "ddd, dd-MM-yyyy")
        placeholderText: root.field.hint
        leftPadding: 12
        rightPadding: ageButton.visible ? ageButton.width + 8 : 12
        topInset: 0
        bottomInset: 0
        background: FieldFrame {
            focused: dateField.activeFocus
            failed: root.field.error !== ""
        }

        TapHandler {
            onTapped: picker.open()
        }

        ToolButton {
            id: ageButton

            objectName: root.isDate ? root.field.name + "Action" : ""
            visible: root.isDate && String(root.field.actionIcon) !== ""
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            icon.source: root.field.actionIcon
            icon.color: MaterialTheme.primary
            focusPolicy: Qt.NoFocus
            onClicked: ageSheet.open()
        }

        ManualAgePopup {
            id: ageSheet

            field: root.field
        }

        DatePopup {
            id: picker

            objectName: root.field.name + "Calendar"
            y: dateField.height
            value: root.field.value
            onPicked: day => root.field.edit(day)
        }
    }

    Flow {
        objectName: visible ? root.field.name + "Input" : ""
        visible: root.isRadio
        width: parent.width
        spacing: 4

        Repeater {
            model: root.isRadio ? root.field.choices : []

            RadioButton {
                required property string modelData
                required property int index

                objectName: root.field.name + "Choice" + index
                text: root.field.choiceLabels[index] || modelData
                checked: root.field.value === modelData
                onClicked: root.field.edit(modelData)
            }
        }
    }

    ComboBox {
        id: comboBox

        objectName: visible ? root.field.name + "Input" : ""
        visible: root.isChoice
        width: parent.width
        model: visible ? root.field.choices : []
        currentIndex: root.field.choiceIndex
        displayText: currentIndex < 0 ? "" : currentText
        topInset: 0
        bottomInset: 0
        leftPadding: 12
        background: FieldFrame {
            focused: comboBox.activeFocus
            failed: root.field.error !== ""
        }
        onActivated: index => root.field.edit(root.field.choices[index])
        popup.background: PopupSurface {}
    }

    Loader {
        id: searchPicker

        active: root.isSearch
        visible: active
        width: parent.width
        sourceComponent: SearchPickerField {
            field: root.field
        }
    }

    Label {
        objectName: root.field.name + "Error"
        width: parent.width
        visible: text !== ""
        text: root.field.error
        color: MaterialTheme.error
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
}
