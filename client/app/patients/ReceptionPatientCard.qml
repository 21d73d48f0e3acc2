import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Curavel

// A patient of the reception lists: the gender avatar, the name, the relation and the phone, then
// the lines a screen adds, and at the end what the screen puts there. With `pressable` the whole
// card is one button (Enter or Space on its list's current row presses it too); `presses` are its
// list's, and `activated` carries the record pressed. `showPhone` false leaves the phone out.
MyCard {
    id: card

    required property var record
    default property alias lines: details.data
    property alias trailing: trailingSlot.data
    property bool pressable: false
    property bool showPhone: true
    property alias presses: press.presses

    signal activated(var chosen)

    readonly property Catalogues catalogues: Catalogues
    readonly property bool marked: catalogues !== null && record.distanceCategory.id === catalogues.markedDistanceCategory
    readonly property bool wide: AppResponsive.isDesktop

    readonly property RowPress press: RowPress {
        id: press

        record: card.record
        onActed: chosen => card.activated(chosen)
    }
    // The stored date of birth as a "yyyy-MM-dd" text, whether it arrives as a date or as a text.
    readonly property string dateOfBirth: typeof record.patientDob === "string" ? record.patientDob
                                                                                 : Qt.formatDate(record.patientDob, "yyyy-MM-dd")

    width: ListView.view ? ListView.view.width - 24 : 0
    height: implicitHeight + 4
    x: 12

    // The card's own content; what a row declares goes into `lines`.
    content: Item {
        width: parent.width
        height: Math.max(details.implicitHeight + 8, 56)

        AbstractButton {
            id: pressArea

            objectName: "patientPress"
            anchors.fill: parent
            enabled: card.pressable
            focusPolicy: Qt.NoFocus
            onPressed: press.begin()
            onClicked: press.finish()
            background: Rectangle {
                radius: 8
                color: pressArea.down ? MaterialTheme.surfaceVariant : "transparent"
            }
        }

        MyGenderAvatar {
            x: 8
            y: 8
            favourOf: card.record.favourOf
        }

        ColumnLayout {
            id: details

            anchors.left: parent.left
            anchors.leftMargin: 64
            anchors.right: trailingSlot.left
            y: 4
            spacing: 2

            Label {
                objectName: "patientName"
                Layout.fillWidth: true
                text: card.record.patientName
                font.bold: true
                font.pixelSize: 16
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: card.record.favourOf + " " + card.record.favourName
                elide: Text.ElideRight
            }
            Button {
                visible: card.showPhone
                flat: true
                padding: 0
                topInset: 0
                bottomInset: 0
                implicitHeight: 28
                text: card.record.contactNo
                icon.source: "qrc:/Curavel/assets/icons/call.svg"
                icon.width: 16
                icon.height: 16
                onClicked: NoticeCenter.makePhoneCall(card.record.contactNo)
            }
        }

        Item {
            id: trailingSlot

            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width
            height: childrenRect.height
        }
    }
}
