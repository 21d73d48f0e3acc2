import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// A prescribed patient waiting with his prescription: name and relation, registration and token,
// age, district and (on wide screens) his prescriber, the prescription's note and videography
// remarks when it has them, and his Rx number at the end. Pressing it emits `activated`.
ReceptionPatientCard {
    id: row

    readonly property var prescription: record.patientPrescription

    showPhone: false
    pressable: true

    RegistrationChips {
        card: row
        alwaysToken: true
    }
    Flow {
        Layout.fillWidth: true
        spacing: 6

        Label {
            height: 24
            verticalAlignment: Text.AlignVCenter
            text: DateTimeHandler.ageText(row.dateOfBirth) + " | " + row.record.district + " | "
        }
        Chip {
            objectName: "prescriberChip"
            visible: row.wide && !!row.record.prescribedBy
            maxWidth: parent.width
            text: row.record.prescribedBy ? row.record.prescribedBy.prescriberName : ""
        }
    }
    Label {
        objectName: "noteLine"
        Layout.fillWidth: true
        visible: row.prescription.specialInstructions !== ""
        text: "Note : " + row.prescription.specialInstructions
        wrapMode: Text.Wrap
    }
    Label {
        objectName: "remarksLine"
        Layout.fillWidth: true
        visible: row.prescription.videoGraphyRemarks !== ""
        text: "Video Remarks : " + row.prescription.videoGraphyRemarks
        wrapMode: Text.Wrap
    }

    trailing: Item {
        width: rxChip.width + 12
        height: rxChip.height

        Chip {
            id: rxChip

            objectName: "rxChip"
            text: (row.wide ? "Rx # " : "") + row.record.rxNoDisplay
            edge: MaterialTheme.primary
        }
    }
}
