import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// Sets a date of birth from an age in years, when the exact date is not known. Ages from 0 to 120
// are taken; anything else is refused with the check's message. Enter in the age is Update.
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
    onAboutToShow: {
        age.text = ""
        sheet.error = ""
    }

    property string error

    function update() {
        sheet.error = sheet.field.manualAgeError(age.text)
        if (sheet.field.applyManualAge(age.text))
            sheet.close()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Label {
            text: "Manual Age For Date of Birth"
            font.pixelSize: 18
            font.bold: true
        }

        Label {
            text: "Manual Age"
            color: sheet.error === "" ? MaterialTheme.onSurfaceVariant : MaterialTheme.error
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
            // The check shows as soon as something is typed, and goes once the age is acceptable.
            onTextEdited: sheet.error = text === "" ? "" : sheet.field.manualAgeError(text)
            onAccepted: sheet.update()
        }

        Label {
            objectName: "manualAgeError"
            Layout.fillWidth: true
            visible: text !== ""
            text: sheet.error
            color: MaterialTheme.error
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8

            FlatButton {
                objectName: "manualAgeCancel"
                text: "Cancel"
                onClicked: sheet.close()
            }
            FlatButton {
                objectName: "manualAgeUpdate"
                text: "Update"
                filled: true
                inkOnFill: MaterialTheme.onPrimary
                onClicked: sheet.update()
            }
        }
    }
}
