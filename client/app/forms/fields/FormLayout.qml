pragma ComponentBehavior: Bound

import QtQuick
import Curavel

// The one layout of a form, for the entry form page (fields in the grid, each in the cell its
// `parts` give) and for the pages that carry their own form (`stacked`: field under field). A field
// with a card heading starts a card: the heading over a divider, then that card's fields. When the
// form asks for its first invalid field, that field takes the keyboard focus and `flickable` (the
// page's scrolling area, if any) brings it into sight.
Column {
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
        id: cardRuns

        model: layout.form ? layout.form.cards : []

        Column {
            id: run

            required property FormCard modelData
            readonly property Repeater cells: cellRepeater

            width: layout.width
            spacing: layout.spacing

            Text {
                objectName: "formCardTitle"
                visible: run.modelData.heading !== ""
                x: 5
                topPadding: 12
                bottomPadding: 8
                text: run.modelData.heading
                font.pixelSize: 15
                font.bold: true
                color: MaterialTheme.onSurface
            }
            Rectangle {
                visible: run.modelData.heading !== ""
                x: 5
                width: parent.width - 10
                height: 1
                color: MaterialTheme.outline
                opacity: 0.4
            }

            ResponsiveGrid {
                width: parent.width
                spacing: layout.spacing

                Repeater {
                    id: cellRepeater

                    model: run.modelData.fields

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
            }
        }
    }

    // The cell of the form's field `index`.
    function cellAt(index) {
        for (let i = cardRuns.count - 1; i >= 0; --i) {
            const run = cardRuns.itemAt(i)
            if (run && index >= run.modelData.first)
                return run.cells.itemAt(index - run.modelData.first) as GridCell
        }
        return null
    }

    // The keyboard focus in the first field (a form just opened).
    function focusFirst() {
        const cell = cellAt(0)
        if (cell && cell.content)
            (cell.content as FormFieldView).takeFocus()
    }

    Connections {
        target: layout.form

        function onFocusRequested(index) {
            const cell = layout.cellAt(index)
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
