import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// One patient waiting at a cabin-side desk: picture or gender avatar, name, relation, phone, age and
// district, an optional case taker, and a number chip at the end. Pressing it (or Enter on it as
// its list's current row) emits `pressed`; with `showPicture`, pressing the picture emits `picturePressed`.
MyCard {
    id: row

    required property var record
    // The end chip: its caption and whether it stands on the error colour.
    property string numberText
    property bool marked: false
    property bool showPicture: false
    property bool showDistrict: true
    property string caseTaker
    property alias presses: press.presses
    // The record pressed, as it was when the press began.
    signal pressed(var chosen)
    signal picturePressed

    readonly property string dateOfBirth: typeof record.patientDob === "string" ? record.patientDob
                                                                                 : Qt.formatDate(record.patientDob, "yyyy-MM-dd")

    width: ListView.view ? ListView.view.width - 24 : 0
    height: implicitHeight + 4
    x: 12
    readonly property RowPress press: RowPress {
        id: press

        record: row.record
        onActed: chosen => row.pressed(chosen)
    }

    Item {
        width: parent.width
        height: Math.max(details.implicitHeight + 8, 56)

        MouseArea {
            anchors.fill: parent
            onPressed: press.begin()
            onClicked: press.finish()
        }

        MyThumbnail {
            id: picture

            x: 8
            y: 8
            visible: row.showPicture && (row.record.profileImage || "") !== ""
            source: visible ? BasicApiProvider.mediaUrl("profilePicture", row.record.profileImage) : ""
        }

        MyGenderAvatar {
            x: 8
            y: 8
            visible: !picture.visible
            favourOf: row.record.favourOf
        }

        // With `showPicture` the picture (or avatar) is a button of its own, also reached by Tab.
        Rectangle {
            objectName: "pictureButton"
            x: 6
            y: 6
            width: 44
            height: 44
            radius: 22
            visible: row.showPicture
            color: "transparent"
            border.color: MaterialTheme.primary
            border.width: activeFocus ? 2 : 0
            activeFocusOnTab: row.showPicture
            Keys.onReturnPressed: row.picturePressed()
            Keys.onEnterPressed: row.picturePressed()
            Keys.onSpacePressed: row.picturePressed()

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: row.picturePressed()
            }
        }

        ColumnLayout {
            id: details

            anchors.left: parent.left
            anchors.leftMargin: 64
            anchors.right: numberChip.left
            anchors.rightMargin: 8
            y: 4
            spacing: 2

            Label {
                objectName: "patientName"
                Layout.fillWidth: true
                text: row.record.patientName
                font.bold: true
                font.pixelSize: 16
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: row.record.favourOf + " " + row.record.favourName
                elide: Text.ElideRight
            }
            FlatButton {
                leftPadding: 4
                rightPadding: 8
                implicitHeight: 28
                radius: 6
                font.bold: false
                text: row.record.contactNo
                icon.source: "qrc:/Curavel/assets/icons/call.svg"
                icon.width: 16
                icon.height: 16
                onClicked: NoticeCenter.makePhoneCall(row.record.contactNo)
            }
            Flow {
                Layout.fillWidth: true
                spacing: 6

                Chip {
                    text: DateTimeHandler.ageText(row.dateOfBirth)
                }
                Chip {
                    visible: row.showDistrict
                    maxWidth: details.width
                    text: row.record.district
                }
                Label {
                    objectName: "caseTaker"
                    visible: row.caseTaker !== ""
                    width: Math.min(implicitWidth, details.width)
                    elide: Text.ElideRight
                    height: 24
                    verticalAlignment: Text.AlignVCenter
                    text: row.caseTaker
                    font.bold: true
                }
            }
        }

        Chip {
            id: numberChip

            objectName: "numberChip"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: row.numberText
            fill: row.marked ? MaterialTheme.error : MaterialTheme.surface
            ink: row.marked ? MaterialTheme.onError : MaterialTheme.onSurface
        }
    }
}
