import QtQuick
import QtQuick.Controls
import Curavel

// The input of a Text field of several lines: a box showing up to `field.lines` lines before it
// scrolls. Tab leaves the box instead of typing a tab; Enter starts a new line and Ctrl+Enter
// submits the form, as Enter does in a one-line field.
ScrollView {
    id: note

    required property FormField field
    signal accepted

    height: Math.min(area.implicitHeight, field.lines * 20 + 24)

    TextArea {
        id: area

        objectName: note.field.name + "Input"
        placeholderText: note.field.hint
        wrapMode: TextEdit.Wrap
        KeyNavigation.priority: KeyNavigation.BeforeItem
        Keys.onTabPressed: event => {
            nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
            event.accepted = true
        }
        Keys.onBacktabPressed: event => {
            nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            event.accepted = true
        }
        Keys.onPressed: event => {
            if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && (event.modifiers & Qt.ControlModifier)) {
                note.accepted()
                event.accepted = true
            }
        }
        onTextChanged: if (text !== note.field.value) note.field.edit(text)
        FieldTextEcho {
            field: note.field
            editor: area
        }
        background: FieldFrame {
            focused: area.activeFocus
            failed: note.field.error !== ""
        }
    }
}
