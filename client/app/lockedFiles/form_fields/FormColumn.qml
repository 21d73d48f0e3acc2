pragma ComponentBehavior: Bound

import QtQuick
import Curavel

// A page's form, field under field. When the form asks for its first invalid field, that field
// takes the keyboard focus and `flickable` (the page's scrolling area, if any) brings it into sight.
Column {
    id: column

    required property FormModel form
    property Flickable flickable
    // For a password field: whether its text is hidden, and the request to change that.
    property bool obscured: true
    signal toggleObscured
    // Enter in a field.
    signal accepted

    spacing: 14

    Repeater {
        id: fields

        model: column.form ? column.form.fields : []

        FormFieldView {
            required property FormField modelData

            width: column.width
            field: modelData
            obscured: column.obscured
            onToggleObscured: column.toggleObscured()
            onAccepted: column.accepted()
        }
    }

    Connections {
        target: column.form

        function onFocusRequested(index) {
            const item = fields.itemAt(index) as FormFieldView
            if (!item)
                return
            item.takeFocus()
            const flick = column.flickable
            if (flick) {
                const y = item.mapToItem(flick.contentItem, 0, 0).y - 24
                flick.contentY = Math.max(0, Math.min(y, flick.contentHeight - flick.height))
            }
        }
    }
}
