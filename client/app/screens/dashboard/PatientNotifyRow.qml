import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// A patient in the side panel, a dense card: name; relation; telephone; age, district and distance
// category; registration, token and prescription numbers; and the time of the last step.
Rectangle {
    id: row

    required property string patientName
    required property string favourOf
    required property string favourName
    required property string contactNo
    required property string district
    required property var distanceCategory
    required property string allocatedNoDisplay
    required property int tokenNo
    required property string tokenNoDisplay
    required property int rxSeries
    required property string rxNoDisplay
    // Texts the controller works out: "age", "time", "markedCategory".
    required property var texts

    readonly property bool desktop: AppResponsive.isDesktop

    implicitHeight: layout.implicitHeight + 16
    radius: 10
    color: MaterialTheme.surfaceContainerHighest

    ColumnLayout {
        id: layout

        x: 12
        y: 8
        width: row.width - 24
        spacing: 2

        RowLayout {
            Layout.fillWidth: true

            Label {
                Layout.fillWidth: true
                text: row.patientName
                elide: Text.ElideRight
                font.bold: true
                font.pixelSize: 14
            }
            ClockTime {
                time: row.texts.time ?? ""
            }
        }
        Label {
            Layout.fillWidth: true
            text: row.favourOf + " " + row.favourName
            elide: Text.ElideRight
            font.pixelSize: 12
            color: MaterialTheme.onSurfaceVariant
        }
        FlatButton {
            objectName: "patientPhone"
            Layout.leftMargin: -8
            implicitHeight: 28
            radius: 14
            text: row.contactNo
            icon.source: "qrc:/Curavel/assets/icons/call.svg"
            font.pixelSize: 12
            font.bold: false
            onClicked: NoticeCenter.makePhoneCall(row.contactNo)
        }
        Flow {
            Layout.fillWidth: true

            Label {
                text: (row.texts.age ?? "") + " | " + row.district + " | "
                font.pixelSize: 12
            }
            Label {
                objectName: "patientCategory"
                text: row.distanceCategory.distanceCategory
                font.pixelSize: 12
                color: row.texts.markedCategory ? MaterialTheme.error : MaterialTheme.onSurface
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 4

            FlatButton {
                implicitHeight: 26
                radius: 13
                font.pixelSize: 12
                text: (row.desktop ? "Regn # " : "") + row.allocatedNoDisplay
            }
            FlatButton {
                visible: row.tokenNo !== 0
                implicitHeight: 26
                radius: 13
                font.pixelSize: 12
                text: (row.desktop ? "Token # " : "") + row.tokenNoDisplay
            }
        }
        Label {
            visible: row.rxSeries !== 0
            text: (row.desktop ? "Rx # " : "") + row.rxNoDisplay
            font.bold: true
            font.pixelSize: 12
        }
    }
}
