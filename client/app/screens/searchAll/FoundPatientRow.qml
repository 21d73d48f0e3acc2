import QtQuick
import Curavel

// A patient of the pharmacy's look-up lists: age, district and category (with the patient type on
// the search), the registration and token numbers, the case taker and the prescriber. Pressing it
// (or Enter on it) emits `activated` when `pressable`.
ReceptionPatientCard {
    id: row

    property bool showType: false

    AgeDistrictLine {
        card: row
        text: DateTimeHandler.ageText(row.dateOfBirth) + " | " + row.record.district + " | " + "<font color='"
              + (row.marked ? MaterialTheme.error : MaterialTheme.onSurface) + "'>"
              + row.record.distanceCategory.distanceCategory + "</font>"
              + (row.showType ? " | " + row.record.patientType : "")
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 8
    }
    RegistrationChips {
        card: row
    }
    CaseLine {
        record: row.record
    }
}
