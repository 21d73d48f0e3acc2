import QtQuick
import QtQuick.Controls
import Curavel

// Draws one FormField: its label, the one input of its kind (a text field, a date, radio choices, a
// drop-down, a switch, a picker with a search box or the rows of a repeatable group), and the message of its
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

    // A view that a list is taking down may see its field go before it does.
    readonly property bool hasField: field !== null
    onHasFieldChanged: input.loadGroup()

    // A check box carries its label beside it.
    Label {
        visible: !root.hasField || root.field.kind !== FormField.Check
        text: root.hasField ? root.field.label : ""
        color: root.hasField && root.field.error !== "" ? MaterialTheme.error : MaterialTheme.onSurfaceVariant
        font.pixelSize: 13
    }

    Loader {
        id: input

        width: parent.width
        active: root.hasField
        // A group's rows hold forms of their own, laid out by the layout that holds this view: the
        // group's input is loaded by address so that the two files do not name each other.
        function loadGroup() {
            if (root.hasField && root.field.kind === FormField.Group && !item)
                setSource("GroupFieldInput.qml", { field: root.field, flickable: root.flickable })
        }

        Component.onCompleted: loadGroup()
        sourceComponent: {
            switch (root.hasField ? root.field.kind : FormField.Group) {
            case FormField.Choice:
                return choiceInput
            case FormField.Date:
                return dateInput
            case FormField.Radio:
                return radioInput
            case FormField.SearchChoice:
            case FormField.SearchText:
                return searchInput
            case FormField.Switch:
                return switchInput
            case FormField.Check:
                return checkInput
            case FormField.Group:
                return null
            default:
                return root.field.lines > 1 ? noteInput : textInput
            }
        }
    }

    // The inputs below are loaded in this view's own context, where `root` is known; a bound
    // component cannot be, since the loader instantiates it for a group's rows too.
    // qmllint disable unqualified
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
        id: noteInput

        NoteFieldInput {
            field: root.field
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
        id: switchInput

        Item {
            implicitHeight: toggle.implicitHeight

            Switch {
                id: toggle

                objectName: root.field.name + "Input"
                checked: root.field.value === "true"
                onToggled: root.field.edit(checked ? "true" : "false")

                // Drawn here: the style's knob is lost under the software renderer.
                indicator: Rectangle {
                    x: toggle.leftPadding
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: 52
                    implicitHeight: 32
                    radius: 16
                    color: toggle.checked ? MaterialTheme.primary : MaterialTheme.surfaceVariant
                    border.color: toggle.checked ? MaterialTheme.primary : MaterialTheme.outline
                    border.width: toggle.visualFocus ? 3 : 2

                    Rectangle {
                        x: toggle.checked ? parent.width - width - 6 : 6
                        anchors.verticalCenter: parent.verticalCenter
                        width: toggle.checked ? 24 : 16
                        height: width
                        radius: width / 2
                        color: toggle.checked ? MaterialTheme.onPrimary : MaterialTheme.outline
                    }
                }
            }
        }
    }

    Component {
        id: checkInput

        Item {
            implicitHeight: box.implicitHeight

            CheckBox {
                id: box

                objectName: root.field.name + "Input"
                text: root.field.label
                checked: root.field.value === "true"
                onToggled: root.field.edit(checked ? "true" : "false")
            }
        }
    }

    Component {
        id: searchInput

        SearchPickerField {
            field: root.field
        }
    }

    // qmllint enable unqualified

    Connections {
        target: root.hasField && root.field.kind === FormField.Group ? input.item : null
        ignoreUnknownSignals: true

        function onAccepted() {
            root.accepted()
        }
    }

    Label {
        objectName: root.hasField ? root.field.name + "Error" : ""
        width: parent.width
        visible: text !== ""
        text: root.hasField ? root.field.error : ""
        color: MaterialTheme.error
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
}
