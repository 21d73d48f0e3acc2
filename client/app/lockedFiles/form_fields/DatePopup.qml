import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// A month calendar for picking a day no later than today. `value` and the picked day are
// "yyyy-MM-dd" texts.
Popup {
    id: popup

    property string value
    signal picked(string day)

    readonly property date today: new Date()
    property int month: today.getMonth()
    property int year: today.getFullYear()

    width: 320
    padding: 8
    background: PopupSurface {}
    modal: true
    focus: true
    // The date field keeps the focus its press gave it; Escape reaches the calendar only with the focus.
    onOpened: contentItem.forceActiveFocus()
    Overlay.modal: ModalDim {}

    onAboutToShow: {
        const shown = value === "" ? today : Date.fromLocaleDateString(Qt.locale("C"), value, "yyyy-MM-dd")
        month = shown.getMonth()
        year = shown.getFullYear()
    }

    function step(months) {
        const total = year * 12 + month + months
        year = Math.floor(total / 12)
        month = total % 12
    }

    ColumnLayout {
        anchors.fill: parent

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
                horizontalAlignment: Text.AlignHCenter
                text: Qt.locale("C").standaloneMonthName(popup.month) + " " + popup.year
                font.bold: true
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
