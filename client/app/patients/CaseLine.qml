import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// The last line of an old patient: his case taker as plain text and his prescriber as a chip.
Row {
    id: line

    required property var record

    Layout.fillWidth: true
    spacing: 8
    visible: !!record.doctor || !!record.prescribedBy

    Label {
        anchors.verticalCenter: parent.verticalCenter
        visible: !!line.record.doctor
        text: line.record.doctor ? line.record.doctor.doctorName : ""
    }
    Chip {
        objectName: "prescriberChip"
        visible: !!line.record.prescribedBy
        text: line.record.prescribedBy ? line.record.prescribedBy.prescriberName : ""
    }
}
