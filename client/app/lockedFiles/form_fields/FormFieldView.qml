pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Curavel

// Draws one FormField: its label, the one input of its kind (a text field, a date, radio choices, a
// drop-down, a picker with a search box or the rows of a repeatable group), and the message of its
// first failing check. Typing goes to the field, which filters and checks it.
Column {
    id: root

    required property FormField field
    // Passwords: whether the text is hidden; the eye icon asks to change it.
    property bool obscured: false
    // The page's scrolling area, for a group's rows to bring their fields into sight.
    property Flickable flickable
    signal toggleObscured
    signal accepted

    spacing: 4

    function takeFocus() {
        (input.item as Item)?.forceActiveFocus()
    }

    Label {
        text: root.field.label
        color: root.field.error !== "" ? MaterialTheme.error : MaterialTheme.onSurfaceVariant
        font.pixelSize: 13
    }

    Loader {
        id: input

        width: parent.width
        // A group's rows hold forms of their own, laid out by the layout that holds this view: the
        // group's input is loaded by address so that the two files do not name each other.
        Component.onCompleted: {
            if (root.field.kind === FormField.Group)
                setSource("GroupFieldInput.qml", { field: root.field, flickable: root.flickable })
        }
        sourceComponent: {
            switch (root.field.kind) {
            case FormField.Choice:
                return choiceInput
            case FormField.Date:
                return dateInput
            case FormField.Radio:
                return radioInput
            case FormField.SearchChoice:
            case FormField.SearchText:
                return searchInput
            case FormField.Group:
                return null
            default:
                return textInput
            }
        }
    }

    Component {
        id: textInput

        TextFieldInput {
            field: root.field
            obscured: root.obscured
            onToggleObscured: root.toggleObscured()
            onAccepted: root.accepted()
        }
    }

    Component {
        id: dateInput

        DateFieldInput {
            field: root.field
        }
    }

    Component {
        id: radioInput

        RadioFieldInput {
            field: root.field
        }
    }

    Component {
        id: choiceInput

        ChoiceFieldInput {
            field: root.field
        }
    }

    Component {
        id: searchInput

        SearchPickerField {
            field: root.field
        }
    }

    Connections {
        target: root.field.kind === FormField.Group ? input.item : null
        ignoreUnknownSignals: true

        function onAccepted() {
            root.accepted()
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
