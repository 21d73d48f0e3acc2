import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// Sets a date of birth from an age in years, when the exact date is not known.
Popup {
    id: sheet

    required property FormField field

    objectName: "manualAgeSheet"
    parent: Overlay.overlay
    width: Math.min(parent ? parent.width : 400, 500)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    modal: true
    focus: true
    // Typing goes straight into the age; Escape closes the sheet.
    onOpened: age.forceActiveFocus()
    Overlay.modal: ModalDim {}
    padding: 20
    background: PopupSurface {
        sheet: true
    }
    onAboutToShow: age.text = ""

    contentItem: ColumnLayout {
        spacing: 12

        Label {
            text: "Manual Age For Date of Birth"
            font.pixelSize: 18
            font.bold: true
        }

        Label {
            text: "Manual Age"
            color: age.acceptableInput || age.text === "" ? MaterialTheme.onSurfaceVariant : MaterialTheme.error
        }

        TextField {
            id: age

            objectName: "manualAgeInput"
            Layout.fillWidth: true
            placeholderText: "-"
            inputMethodHints: Qt.ImhDigitsOnly
            validator: RegularExpressionValidator {
                regularExpression: /[0-9]{1,3}/
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight

            Button {
                text: "Cancel"
                flat: true
                onClicked: sheet.close()
            }
            Button {
                objectName: "manualAgeUpdate"
                text: "Update"
                highlighted: true
                onClicked: {
                    if (sheet.field.applyManualAge(age.text))
                        sheet.close()
                }
            }
        }
    }
}
