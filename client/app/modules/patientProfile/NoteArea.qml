import QtQuick
import QtQuick.Controls
import Curavel

// A multi-line text field of the profile's form, showing up to `lines` lines before it scrolls.
Column {
    id: note

    required property FormField field
    property int lines: 6

    spacing: 4

    Label {
        text: note.field.label
        font.pixelSize: 12
        color: MaterialTheme.onSurfaceVariant
    }
    ScrollView {
        width: parent.width
        height: Math.min(area.implicitHeight, note.lines * 20 + 24)

        TextArea {
            id: area

            objectName: note.field.name + "Input"
            text: note.field.value
            wrapMode: TextEdit.Wrap
            KeyNavigation.priority: KeyNavigation.BeforeItem
            Keys.onTabPressed: event => {
                nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                event.accepted = true
            }
            onTextChanged: if (text !== note.field.value) note.field.edit(text)
            background: FieldFrame {
                focused: area.activeFocus
                failed: note.field.error !== ""
            }
        }
    }
    Label {
        objectName: note.field.name + "Error"
        visible: text !== ""
        text: note.field.error
        color: MaterialTheme.error
        font.pixelSize: 12
    }
}
