import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// A month calendar for picking a day no later than today, over a box where the day can be typed
// ("dd-MM-yyyy", Enter takes it) and with a year that can be typed. `value` and the picked day are
// "yyyy-MM-dd" texts.
Popup {
    id: popup

    property string value
    signal picked(string day)

    readonly property date today: new Date()
    property int month: today.getMonth()
    property int year: today.getFullYear()
    // Whether the calendar was opened by typing a day, which the day box then holds.
    property bool typedFirst: false

    width: 360
    padding: 8
    background: PopupSurface {}
    modal: true
    focus: true
    // Typing goes to the day box at once, over the day shown (selected, so that a day typed at once
    // replaces it); Escape closes the calendar.
    onOpened: {
        typed.forceActiveFocus()
        if (!typedFirst)
            typed.selectAll()
    }
    Overlay.modal: ModalDim {}

    onAboutToShow: {
        const shown = value === "" ? today : Date.fromLocaleDateString(Qt.locale("C"), value, "yyyy-MM-dd")
        month = shown.getMonth()
        year = shown.getFullYear()
        typed.text = value === "" ? "" : Qt.formatDate(shown, "dd-MM-yyyy")
        typed.failed = false
        typedFirst = false
    }

    // A typed day is taken when it is a real day no later than today.
    function takeTyped(text) {
        const day = Date.fromLocaleDateString(Qt.locale("C"), text, "dd-MM-yyyy")
        if (isNaN(day.getTime()) || Qt.formatDate(day, "dd-MM-yyyy") !== text || day > today)
            return false
        picked(Qt.formatDate(day, "yyyy-MM-dd"))
        close()
        return true
    }

    // The calendar was opened by typing: the day box starts with what was typed.
    function startTyping(text) {
        typedFirst = true
        typed.text = text
        typed.failed = false
        typed.forceActiveFocus()
    }

    function step(months) {
        const total = year * 12 + month + months
        year = Math.floor(total / 12)
        month = total % 12
    }

    ColumnLayout {
        anchors.fill: parent

        TextField {
            id: typed

            property bool failed: false

            objectName: popup.objectName + "Typed"
            Layout.fillWidth: true
            placeholderText: "dd-MM-yyyy"
            inputMethodHints: Qt.ImhDigitsOnly
            topInset: 0
            bottomInset: 0
            leftPadding: 12
            background: FieldFrame {
                focused: typed.activeFocus
                failed: typed.failed
            }
            onTextEdited: failed = false
            onAccepted: failed = !popup.takeTyped(text)
        }

        RowLayout {
            Layout.fillWidth: true

            IconButton {
                text: "<<"
                onClicked: popup.step(-12)
            }
            IconButton {
                text: "<"
                onClicked: popup.step(-1)
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignRight
                text: Qt.locale("C").standaloneMonthName(popup.month)
                font.bold: true
            }
            // The year, typed: Enter shows that year's month.
            TextField {
                id: yearInput

                objectName: popup.objectName + "Year"
                implicitWidth: 64
                text: String(popup.year)
                font.bold: true
                horizontalAlignment: TextInput.AlignHCenter
                inputMethodHints: Qt.ImhDigitsOnly
                validator: IntValidator {
                    bottom: 1900
                    top: popup.today.getFullYear()
                }
                topInset: 0
                bottomInset: 0
                background: FieldFrame {
                    implicitHeight: 36
                    focused: yearInput.activeFocus
                    failed: !yearInput.acceptableInput
                }
                onAccepted: popup.year = Number(text)
            }
            IconButton {
                text: ">"
                onClicked: popup.step(1)
            }
            IconButton {
                text: ">>"
                onClicked: popup.step(12)
            }
        }

        DayOfWeekRow {
            Layout.fillWidth: true
            // The calendar's locale has no type qmllint knows; it is a plain QLocale.
            // qmllint disable type
            locale: Qt.locale("C")
            // qmllint enable type
        }

        MonthGrid {
            id: grid

            Layout.fillWidth: true
            month: popup.month
            year: popup.year
            // The calendar's locale has no type qmllint knows; it is a plain QLocale.
            // qmllint disable type
            locale: Qt.locale("C")
            // qmllint enable type

            delegate: Label {
                required property var model

                readonly property bool future: model.date > popup.today
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                opacity: model.month === grid.month && !future ? 1 : 0.3
                text: model.day
                font.bold: Qt.formatDate(model.date, "yyyy-MM-dd") === popup.value
                color: font.bold ? MaterialTheme.primary : MaterialTheme.onSurface
            }

            onClicked: day => {
                if (day > popup.today)
                    return
                popup.picked(Qt.formatDate(day, "yyyy-MM-dd"))
                popup.close()
            }
        }
    }
}
