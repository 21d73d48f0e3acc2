import QtQuick
import Curavel

// The press of a list row. It asks the list's `presses` when the press begins and keeps the record
// under the pointer then; the click hands on that record, never one the row has been given since.
QtObject {
    // The record the row draws, and the presses of its list (none: every press acts).
    required property var record
    property RowPresses presses: null
    property var pressedRecord: null

    signal acted(var record)

    function begin() {
        pressedRecord = (presses === null || presses.admit()) ? record : null
    }
    function finish() {
        const acting = pressedRecord
        pressedRecord = null
        if (acting !== null)
            acted(acting)
    }
    // A key on the row acts unless the list is held; keys know no double-click.
    function now() {
        if (presses === null || !presses.held)
            acted(record)
    }
}
