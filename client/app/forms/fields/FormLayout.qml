pragma ComponentBehavior: Bound

import QtQuick
import Curavel

// The one layout of a form, for the entry form page (fields in the grid, each in the cell its
// `parts` give) and for the pages that carry their own form (`stacked`: field under field). When the
// form asks for its first invalid field, that field takes the keyboard focus and `flickable` (the
// page's scrolling area, if any) brings it into sight.
ResponsiveGrid {
    id: layout

    required property FormModel form
    property Flickable flickable
    property bool stacked: false
    // For a password field: whether its text is hidden, and the request to change that.
    property bool obscured: true
    signal toggleObscured
    // Enter in a field.
    signal accepted

    spacing: stacked ? 14 : 0

    Repeater {
        id: fields

        model: layout.form ? layout.form.fields : []

        GridCell {
            id: cell

            required property FormField modelData

            visible: modelData.shown
            parts: layout.stacked ? 1 : modelData.parts
            margin: layout.stacked ? 0 : 5

            FormFieldView {
                field: cell.modelData
                flickable: layout.flickable
                obscured: layout.obscured
                onToggleObscured: layout.toggleObscured()
                onAccepted: layout.accepted()
            }
        }
    }

    // The keyboard focus in the first field (a form just opened).
    function focusFirst() {
        const cell = fields.itemAt(0) as GridCell
        if (cell && cell.content)
            (cell.content as FormFieldView).takeFocus()
    }

    Connections {
        target: layout.form

        function onFocusRequested(index) {
            const cell = fields.itemAt(index) as GridCell
            if (!cell || !cell.content)
                return
            (cell.content as FormFieldView).takeFocus()
            const flick = layout.flickable
            if (flick) {
                const y = cell.mapToItem(flick.contentItem, 0, 0).y - 24
                flick.contentY = Math.max(0, Math.min(y, flick.contentHeight - flick.height))
            }
        }
    }
}
