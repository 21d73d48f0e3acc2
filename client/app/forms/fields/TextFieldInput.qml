pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Curavel

// The text input of a Text, Password or TypeAhead field. A type-ahead field lists its suggestions
// under it; the arrow keys move through them and Enter takes the highlighted one.
TextField {
    id: textField

    required property FormField field
    property bool obscured: false
    signal toggleObscured

    readonly property bool suggesting: field.kind === FormField.TypeAhead && activeFocus && field.suggestions.length > 0

    objectName: field.name + "Input"
    placeholderText: field.hint
    readOnly: field.readOnly
    echoMode: field.kind === FormField.Password && obscured ? TextInput.Password : TextInput.Normal
    inputMethodHints: field.keyboard === FormField.Number ? Qt.ImhDigitsOnly
                    : field.keyboard === FormField.Email ? Qt.ImhEmailCharactersOnly : Qt.ImhNone
    leftPadding: 12
    rightPadding: eye.visible || action.visible ? eye.width + 8 : 12
    selectByMouse: true
    topInset: 0
    bottomInset: 0
    background: FieldFrame {
        focused: textField.activeFocus
        failed: textField.field.error !== ""
    }

    onTextEdited: field.edit(textField.text)

    Keys.onPressed: event => {
        if (!suggesting)
            return
        // Escape closes the suggestions only, not the form around them.
        if (event.key === Qt.Key_Escape) {
            field.setSuggestions([])
            event.accepted = true
        } else if (event.key === Qt.Key_Down) {
            suggestionList.currentIndex = Math.min(suggestionList.currentIndex + 1, suggestionList.count - 1)
            event.accepted = true
        } else if (event.key === Qt.Key_Up) {
            suggestionList.currentIndex = Math.max(suggestionList.currentIndex - 1, 0)
            event.accepted = true
        } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && suggestionList.currentIndex >= 0) {
            field.choose(field.suggestions[suggestionList.currentIndex])
            event.accepted = true
        }
    }

    FieldTextEcho {
        field: textField.field
        editor: textField
    }

    Connections {
        target: textField.field

        function onSuggestionsChanged() {
            suggestionList.currentIndex = -1
        }
    }

    IconButton {
        id: action

        objectName: textField.field.name + "Action"
        visible: String(textField.field.actionIcon) !== ""
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        icon.source: textField.field.actionIcon
        icon.color: MaterialTheme.primary
        focusPolicy: Qt.NoFocus
        onClicked: textField.field.actionTriggered()
    }

    // Suggestions of a type-ahead field, under it while the user types.
    Popup {
        objectName: textField.field.name + "Suggestions"
        y: textField.height
        width: textField.width
        height: Math.min(suggestionList.contentHeight, 240)
        padding: 0
        background: PopupSurface {}
        visible: textField.suggesting
        closePolicy: Popup.NoAutoClose

        ListView {
            id: suggestionList

            anchors.fill: parent
            clip: true
            currentIndex: -1
            model: textField.field.suggestions

            delegate: MenuEntry {
                required property string modelData
                required property int index

                objectName: textField.field.name + "Suggestion" + index
                width: suggestionList.width
                text: modelData
                highlighted: ListView.isCurrentItem
                onTriggered: textField.field.choose(modelData)
            }
        }
    }

    IconButton {
        id: eye

        objectName: textField.field.name + "Eye"
        visible: textField.field.kind === FormField.Password
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        icon.source: textField.obscured ? "qrc:/Curavel/assets/icons/visibility.svg"
                                        : "qrc:/Curavel/assets/icons/visibility_off.svg"
        icon.color: MaterialTheme.onSurfaceVariant
        focusPolicy: Qt.NoFocus
        onClicked: textField.toggleObscured()
    }
}
