import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// A patient waiting at a pharmacy window: his numbers, age, district and prescriber, then the
// medicines to hand out (cabin, sachit, vial; an empty slot shows nothing) and the prescriber's note,
// three lines of it and the whole note on demand. A prescription corrected after its slip was
// printed is marked. The row does nothing when pressed; a keyboard user reads the queue row by row
// with the list's arrows.
MyCard {
    id: row

    required property var record
    readonly property var prescription: record.patientPrescription
    readonly property Catalogues catalogues: Catalogues
    readonly property bool marked: catalogues !== null && record.distanceCategory.id === catalogues.markedDistanceCategory
    readonly property bool wide: AppResponsive.isDesktop
    property bool wholeNote: false
    readonly property string dateOfBirth: typeof record.patientDob === "string" ? record.patientDob
                                                                                 : Qt.formatDate(record.patientDob, "yyyy-MM-dd")

    function nameOf(entry) {
        return entry ? entry.valueName : "-"
    }

    width: ListView.view ? ListView.view.width - 24 : 0
    height: implicitHeight + 4
    x: 12

    Item {
        width: parent.width
        height: Math.max(details.implicitHeight + 8, 56)

        MyGenderAvatar {
            x: 8
            y: 8
            favourOf: row.record.favourOf
        }

        ColumnLayout {
            id: details

            anchors.left: parent.left
            anchors.leftMargin: 64
            anchors.right: parent.right
            anchors.rightMargin: 8
            y: 4
            spacing: 2

            FitLine {
                objectName: "patientName"
                text: row.record.patientName
                font.bold: true
                font.pixelSize: 16
            }
            FitLine {
                text: row.record.favourOf + " " + row.record.favourName
            }
            Flow {
                Layout.fillWidth: true
                spacing: 6

                Chip {
                    objectName: "registrationChip"
                    text: (row.wide ? "Regn # " : "") + row.record.allocatedNoDisplay
                    fill: row.marked ? MaterialTheme.error : MaterialTheme.surface
                    ink: row.marked ? MaterialTheme.onError : MaterialTheme.onSurface
                }
                Chip {
                    objectName: "tokenChip"
                    text: (row.wide ? "Token # " : "") + row.record.tokenNoDisplay
                }
                Chip {
                    objectName: "rxChip"
                    text: (row.wide ? "Rx # " : "") + row.record.rxNoDisplay
                    edge: MaterialTheme.tertiary
                }
                Chip {
                    objectName: "correctedChip"
                    visible: row.record.correctedAfterPrinting
                    text: "Corrected After Printing"
                    fill: MaterialTheme.errorContainer
                    ink: MaterialTheme.onErrorContainer
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 6

                FitLine {
                    Layout.fillWidth: false
                    text: DateTimeHandler.ageText(row.dateOfBirth) + " | " + row.record.district + " | "
                }
                Chip {
                    objectName: "prescriberChip"
                    visible: row.wide && !!row.record.prescribedBy
                    maxWidth: parent.width
                    text: row.record.prescribedBy ? row.record.prescribedBy.prescriberName : ""
                }
                Item {
                    Layout.fillWidth: true
                }
            }
            FitLine {
                objectName: "cabinLine"
                visible: !!row.prescription.cabinMedicine
                text: "Cabin : " + row.nameOf(row.prescription.cabinMedicine) + " | " + row.prescription.cabinPotency
                      + " | " + row.nameOf(row.prescription.cabinPosology)
            }
            FitLine {
                objectName: "sachitLine"
                visible: row.prescription.sachitMedicine !== ""
                text: "Sachit : " + row.prescription.sachitMedicine + " | " + row.prescription.noOfSachit + " | "
                      + row.nameOf(row.prescription.sachitPosology)
            }
            FitLine {
                objectName: "vialLine"
                visible: row.prescription.vialMedicine !== ""
                text: "Vial : " + row.prescription.vialMedicine + " | " + row.nameOf(row.prescription.vialRepeat) + " | "
                      + row.prescription.vialDays
            }
            Label {
                id: note

                objectName: "noteLine"
                Layout.fillWidth: true
                visible: row.prescription.specialInstructions !== ""
                text: "Note : " + row.prescription.specialInstructions
                font.pixelSize: 14
                wrapMode: Text.Wrap
                maximumLineCount: row.wholeNote ? 1000 : 3
                elide: Text.ElideRight
            }
            FlatButton {
                objectName: "wholeNoteButton"
                visible: note.visible && (note.truncated || row.wholeNote)
                text: row.wholeNote ? "Show Less" : "Show Whole Note"
                onClicked: row.wholeNote = !row.wholeNote
            }
        }
    }
}
