import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Curavel

// A row of something written about a patient (`record`: a note or a score, with the patient inside):
// the patient's card with his registration number, the date it was written and, on a wide window,
// its camp series; then his age, district and prescriber; then the note, when there is one.
Item {
    id: row

    required property var record
    // The date it was written, "yyyy-MM-dd", when it predates the system; else its creation day.
    property string oldDate
    property string note
    property bool pressable: false
    property alias trailing: card.trailing
    signal activated

    width: ListView.view ? ListView.view.width : 0
    height: card.height

    ReceptionPatientCard {
        id: card

        record: row.record.patient
        width: row.width - 24
        showPhone: false
        pressable: row.pressable
        onActivated: row.activated()

        RegistrationChips {
            card: card
            showToken: false

            Chip {
                objectName: "dateChip"
                text: (card.wide ? "Date # " : "") + (row.oldDate !== "" ? DateTimeHandler.myNowDateForUser(row.oldDate)
                                                                         : DateTimeHandler.mongoIdDate(row.record.id))
            }
            Chip {
                objectName: "campChip"
                visible: card.wide
                text: "Camp # : " + row.record.campSeries
            }
        }
        Row {
            id: ageLine

            Layout.fillWidth: true
            // Its width comes from the column, never from its labels, so long ones can be held to it.
            Layout.preferredWidth: 0
            spacing: 4

            Label {
                id: ageText

                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, ageLine.width)
                elide: Text.ElideRight
                text: DateTimeHandler.ageText(card.dateOfBirth) + " | " + card.record.district + " | "
            }
            TintedIcon {
                id: prescriberIcon

                anchors.verticalCenter: parent.verticalCenter
                visible: card.wide && !!card.record.prescribedBy
                width: 16
                height: 16
                source: "qrc:/Curavel/assets/icons/hospital.svg"
                color: MaterialTheme.primary
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                visible: card.wide && !!card.record.prescribedBy
                width: Math.max(0, Math.min(implicitWidth, ageLine.width - ageText.width - prescriberIcon.width
                                                           - 2 * ageLine.spacing))
                elide: Text.ElideRight
                text: card.record.prescribedBy ? card.record.prescribedBy.prescriberName : ""
            }
        }
        Label {
            objectName: "noteText"
            Layout.fillWidth: true
            visible: row.note !== ""
            text: "Note : " + row.note
            wrapMode: Text.Wrap
        }
    }
}
