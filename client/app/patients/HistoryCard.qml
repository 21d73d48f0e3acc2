import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// One earlier prescription: its date in a square box, the visit details, the medicine pills and the
// instructions, with the patient's prescriber on a label over the top edge, or, when `modifiable`,
// in a line at its end beside "Modify". `byOldDate` dates a prescription carried over from before
// the system by its old date.
Item {
    id: card

    required property var record
    property string prescriberName
    property bool byOldDate: false
    property bool modifiable: false

    signal modifyClicked
    readonly property real lineWidth: width * (AppResponsive.isDesktop ? 0.8 : 0.65)
    readonly property date created: new Date(byOldDate && record.isOldData ? record.oldDate : record.createdAt)
    readonly property real bodyHeight: Math.max(dateBox.height, entries.implicitHeight) + 22

    implicitHeight: bodyHeight + (modifiable ? footerLine.implicitHeight + 4 : 0) + 10

    MyCard {
        anchors.fill: parent
        anchors.topMargin: 10
    }

    Rectangle {
        id: dateBox

        x: 12
        y: 22
        width: 76
        height: 76
        radius: 8
        color: MaterialTheme.primary

        Column {
            anchors.centerIn: parent

            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Qt.formatDate(card.created, "dd")
                color: MaterialTheme.onPrimary
                font.pixelSize: 28
                font.bold: true
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Qt.formatDate(card.created, "MMM") + " - " + Qt.formatDate(card.created, "yyyy")
                color: MaterialTheme.onPrimary
                font.pixelSize: 11
            }
        }
    }

    ColumnLayout {
        id: entries

        anchors.left: dateBox.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: 22
        spacing: 6

        Label {
            visible: card.record.visitDetails !== ""
            Layout.maximumWidth: card.lineWidth
            text: card.record.visitDetails
            wrapMode: Text.Wrap
        }
        MedicinePill {
            objectName: "cabinPill"
            visible: !!card.record.cabinMedicine
            kind: "cabin"
            stacking: true
            first: card.record.cabinMedicine ? card.record.cabinMedicine.valueName : ""
            second: card.record.cabinPotency
            third: card.record.cabinPosology ? card.record.cabinPosology.valueName : "-"
        }
        MedicinePill {
            visible: card.record.sachitMedicine !== ""
            kind: "sachit"
            stacking: true
            first: card.record.sachitMedicine
            second: card.record.noOfSachit
            third: card.record.sachitPosology ? card.record.sachitPosology.valueName : "-"
        }
        MedicinePill {
            kind: "vial"
            first: card.record.vialMedicine
            second: card.record.vialRepeat ? card.record.vialRepeat.valueName : "-"
            third: String(card.record.vialDays)
        }
        Label {
            visible: card.record.specialInstructions !== ""
            Layout.maximumWidth: card.lineWidth
            text: (card.record.isAdminNote ? "ADMIN NOTE : " : "") + " " + card.record.specialInstructions
            wrapMode: Text.Wrap
        }
    }

    ColumnLayout {
        id: footerLine

        x: 12
        y: card.bodyHeight + 4
        width: card.width - 24
        visible: card.modifiable
        spacing: 4

        Rectangle {
            Layout.fillWidth: true
            height: 1
            color: MaterialTheme.outline
        }
        RowLayout {
            Layout.fillWidth: true

            Label {
                Layout.fillWidth: true
                text: card.prescriberName
                font.bold: true
                elide: Text.ElideRight
            }
            FlatButton {
                objectName: "modifyButton"
                text: "Modify"
                icon.source: "qrc:/Curavel/assets/icons/arrow_forward.svg"
                onClicked: card.modifyClicked()
            }
        }
    }

    Rectangle {
        visible: card.prescriberName !== "" && !card.modifiable
        anchors.right: parent.right
        anchors.rightMargin: 16
        width: prescriber.implicitWidth + 20
        height: 22
        radius: 11
        color: MaterialTheme.primary

        Label {
            id: prescriber

            anchors.centerIn: parent
            text: card.prescriberName
            color: MaterialTheme.onPrimary
            font.pixelSize: 12
            maximumLineCount: 1
        }
    }
}
