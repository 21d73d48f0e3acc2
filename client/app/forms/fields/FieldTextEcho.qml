import QtQuick
import Curavel

// Keeps an editor (a TextField or a TextArea) showing its field's value. The field may change what
// was typed (a filter drops letters, a word gets its capital) or be set from elsewhere; the editor
// then shows the value again with the cursor as far from the end as it was, so the next key lands
// where the last one did.
Connections {
    required property FormField field
    // The editor's `text` is written here only: a binding would put the cursor back at one end.
    required property var editor

    target: field

    function onValueChanged() {
        if (editor.text === field.value)
            return
        const fromEnd = editor.length - editor.cursorPosition
        editor.text = field.value
        editor.cursorPosition = Math.max(0, editor.length - fromEnd)
    }

    Component.onCompleted: editor.text = field.value
}
