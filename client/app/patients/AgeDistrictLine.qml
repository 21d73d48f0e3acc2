import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// "<age> Yrs | <district> | <category>", the category in the error colour when it is the marked one.
Label {
    required property ReceptionPatientCard card

    Layout.fillWidth: true
    textFormat: Text.StyledText
    text: DateTimeHandler.ageText(card.dateOfBirth) + " | " + card.record.district + " | " + "<font color='"
          + (card.marked ? MaterialTheme.error : MaterialTheme.onSurface) + "'>"
          + card.record.distanceCategory.distanceCategory + "</font>"
    elide: Text.ElideRight
}
