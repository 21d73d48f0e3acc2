import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// A new patient waiting for his token: age (on a wide window), distance category and district as
// chips; the whole card asks for his token.
ReceptionPatientCard {
    id: row

    pressable: true

    Flow {
        Layout.fillWidth: true
        spacing: 6

        Chip {
            visible: row.wide
            text: DateTimeHandler.ageText(row.dateOfBirth)
        }
        Chip {
            objectName: "categoryChip"
            text: row.record.distanceCategory.distanceCategory
            fill: row.marked ? MaterialTheme.error : MaterialTheme.surface
            ink: row.marked ? MaterialTheme.onError : MaterialTheme.onSurface
        }
        Chip {
            text: row.record.district
        }
    }

    trailing: TintedIcon {
        width: 36
        height: 36
        source: "qrc:/Curavel/assets/icons/ticket.svg"
        color: MaterialTheme.primary
    }
}
