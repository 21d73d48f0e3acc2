import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// The numbers of an old patient: his registration number (on the error colour for the marked
// distance category) and, once he holds one (or always, with `alwaysToken`; never without
// `showToken`), his token; then whatever the screen adds.
Flow {
    id: chips

    required property ReceptionPatientCard card
    property bool alwaysToken: false
    property bool showToken: true

    Layout.fillWidth: true
    spacing: 6

    Chip {
        objectName: "registrationChip"
        text: (chips.card.wide ? "Regn # " : "") + chips.card.record.allocatedNoDisplay
        fill: chips.card.marked ? MaterialTheme.error : MaterialTheme.surface
        ink: chips.card.marked ? MaterialTheme.onError : MaterialTheme.onSurface
    }
    Chip {
        objectName: "tokenChip"
        visible: chips.showToken && (chips.alwaysToken || chips.card.record.tokenNo !== 0)
        text: (chips.card.wide ? "Token # " : "") + chips.card.record.tokenNoDisplay
        edge: MaterialTheme.tertiary
    }
}
