import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

// Draws one FormField: its label, the input (a text field or a drop-down of its choices), and the
// message of its first failing check. Typing goes to the field, which filters and checks it.
Column {
    id: root

    required property FormField field
    // Passwords: whether the text is hidden; the eye icon asks to change it.
    property bool obscured: false
    signal toggleObscured
    signal accepted

    spacing: 4

    function takeFocus() {
        input.item.forceActiveFocus()
    }

    Label {
        text: root.field.label
        color: root.field.error !== "" ? MaterialTheme.error : MaterialTheme.onSurfaceVariant
        font.pixelSize: 13
    }

    Loader {
        id: input

        width: parent.width
        sourceComponent: root.field.kind === FormField.Choice ? choiceInput : textInput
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

    Component {
        id: textInput

        TextField {
            id: textField

            objectName: root.field.name + "Input"
            text: root.field.value
            placeholderText: root.field.hint
            echoMode: root.field.kind === FormField.Password && root.obscured ? TextInput.Password : TextInput.Normal
            inputMethodHints: root.field.keyboard === FormField.Number ? Qt.ImhDigitsOnly
                            : root.field.keyboard === FormField.Email ? Qt.ImhEmailCharactersOnly : Qt.ImhNone
            rightPadding: eye.visible ? eye.width + 8 : padding
            selectByMouse: true
            topInset: 0
            bottomInset: 0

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
    }

    Component {
        id: choiceInput

        ComboBox {
            objectName: root.field.name + "Input"
            model: root.field.choices
            currentIndex: root.field.choices.indexOf(root.field.value)
            displayText: currentIndex < 0 ? "" : currentText
            topInset: 0
            bottomInset: 0
            onActivated: index => root.field.edit(root.field.choices[index])
        }
    }
}
