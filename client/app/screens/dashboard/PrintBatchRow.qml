import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// A print batch of a pharmacy window: "Batch N", the day and time it was printed, its number of
// slips and its first patients' tokens, so the batch to reprint can be found; a batch one of whose
// slips was corrected after printing says which. Tapping it opens its document on the print screen.
AbstractButton {
    id: row
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    required property string title
    required property string date
    required property string time
    required property string slips
    required property string tokens
    required property string superseded

    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    leftPadding: 14
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    hoverEnabled: true

    background: Rectangle {
        radius: 10
        color: row.down ? Qt.darker(MaterialTheme.surfaceContainerHighest, 1.1) : MaterialTheme.surfaceContainerHighest
        border.width: row.visualFocus ? 2 : 0
        border.color: MaterialTheme.primary
    }
    contentItem: ColumnLayout {
        spacing: 2

        RowLayout {
            Layout.fillWidth: true

            Label {
                Layout.fillWidth: true
                text: row.title + " | " + row.slips
                font.bold: true
                font.pixelSize: 14
                elide: Text.ElideRight
            }
            ClockTime {
                time: row.date + " " + row.time
            }
        }
        Label {
            objectName: "batchTokens"
            Layout.fillWidth: true
            text: row.tokens
            font.pixelSize: 12
            elide: Text.ElideRight
            color: MaterialTheme.onSurfaceVariant
        }
        Label {
            objectName: "batchSuperseded"
            Layout.fillWidth: true
            visible: row.superseded !== ""
            text: row.superseded
            font.pixelSize: 12
            font.bold: true
            wrapMode: Text.Wrap
            color: MaterialTheme.error
        }
    }
}
