import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Curavel

// One patient in a list: picture or gender avatar, name, relation, phone, age, district and
// category, the registration and token numbers, the doctor and prescriber, and the row's menu
// (`showMenu`: the patient's media, where `mediaAvailable`, and "Edit"). Pressing the row (or Enter
// on it as its list's current row) emits `pressed`.
MyCard {
    id: row

    required property var record
    property bool showMenu: true
    property bool mediaAvailable: false
    signal editRequested(string id)
    // "Report" or "Case Taking" from the row's menu.
    signal mediaRequested(string title)
    property alias presses: press.presses
    // The record pressed, as it was when the press began.
    signal pressed(var chosen)

    readonly property Catalogues catalogues: Catalogues
    readonly property bool marked: catalogues !== null && record.distanceCategory.id === catalogues.markedDistanceCategory
    readonly property bool wide: AppResponsive.isDesktop
    // The stored date of birth as a "yyyy-MM-dd" text, whether it arrives as a date or as a text.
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
            visible: (row.record.profileImage || "") !== "" && row.record.profileImage !== "null"
            source: visible ? BasicApiProvider.mediaUrl("profilePicture", row.record.profileImage) : ""
        }

        MyGenderAvatar {
            x: 8
            y: 8
            visible: !picture.visible
            favourOf: row.record.favourOf
        }

        ColumnLayout {
            id: details

            anchors.left: parent.left
            anchors.leftMargin: 64
            anchors.right: row.showMenu ? menuButton.left : parent.right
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
                objectName: "patientPhone"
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
            Label {
                Layout.fillWidth: true
                textFormat: Text.StyledText
                text: DateTimeHandler.ageText(row.dateOfBirth) + " | " + row.record.district + " | "
                      + "<font color='" + (row.marked ? MaterialTheme.error : MaterialTheme.onSurface) + "'>"
                      + row.record.distanceCategory.distanceCategory + "</font>"
                elide: Text.ElideRight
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
                    visible: row.record.tokenNo !== 0
                    text: (row.wide ? "Token # " : "") + row.record.tokenNoDisplay
                    edge: MaterialTheme.tertiary
                }
                Chip {
                    objectName: "languageChip"
                    visible: (row.record.preferredLanguage || "") !== ""
                    text: row.record.preferredLanguage || ""
                    edge: MaterialTheme.secondary
                }
                Chip {
                    visible: !!row.record.doctor
                    maxWidth: parent.width
                    text: row.record.doctor ? row.record.doctor.doctorName : ""
                }
                Chip {
                    visible: !!row.record.prescribedBy
                    maxWidth: parent.width
                    text: row.record.prescribedBy ? row.record.prescribedBy.prescriberName : ""
                }
            }
        }

        IconButton {
            id: menuButton

            objectName: "patientMenu"
            visible: row.showMenu
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            icon.source: "qrc:/Curavel/assets/icons/more_vert.svg"
            icon.color: MaterialTheme.onSurface
            ToolTip.visible: hovered
            ToolTip.text: "Options"
            onClicked: menu.open()

            Menu {
                id: menu

                y: menuButton.height
                background: PopupSurface {
                    implicitWidth: 200
                }

                MenuEntry {
                    text: "Report Media"
                    enabled: row.mediaAvailable
                    onTriggered: row.mediaRequested("Report")
                }
                MenuEntry {
                    text: "Case Taking Media"
                    enabled: row.mediaAvailable
                    onTriggered: row.mediaRequested("Case Taking")
                }
                MenuEntry {
                    objectName: "editPatient"
                    text: "Edit"
                    onTriggered: row.editRequested(row.record.id)
                }
            }
        }
    }
}
