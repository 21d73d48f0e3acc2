pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// A page that writes a prescription for one patient: the patient in the title bar, his phone and
// category, the prescription form (the cabin medicine and instructions, then what the screen adds in
// `extraFields`) beside his picture and notes (then what it adds in `pictureColumn`), his earlier
// prescriptions, and the save button.
Page {
    id: view

    required property PrescriptionDeskController controller
    // The screen's own fields after the instructions, and under the visit details.
    default property alias extraFields: fields.data
    property alias pictureColumn: pictures.data
    readonly property real fieldsWidth: fields.width
    readonly property var patient: controller.patient
    readonly property FormModel form: controller.form
    readonly property bool wide: width >= 1000
    // Whether the screen keeps what was typed when the page closes; if not, closing asks first.
    property bool keepsDraft: false

    background: Rectangle {
        color: MaterialTheme.surface
    }

    header: ToolBar {
        height: 64
        background: Rectangle {
            color: MaterialTheme.surfaceContainerHighest
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 12
            spacing: 12

            PageCloseButton {
                id: closeButton

                page: view
                form: view.keepsDraft ? null : view.form
            }
            Column {
                MyGenderAvatar {
                    anchors.horizontalCenter: parent.horizontalCenter
                    favourOf: view.patient.favourOf ?? ""
                    size: 32
                }
                Label {
                    objectName: "profileRegistration"
                    text: view.patient.allocatedNoDisplay ?? ""
                    font.pixelSize: 11
                }
            }
            Column {
                Layout.fillWidth: true

                Label {
                    objectName: "profileName"
                    width: parent.width
                    text: view.patient.patientName ?? ""
                    font.bold: true
                    font.pixelSize: 18
                    elide: Text.ElideRight
                }
                Label {
                    width: parent.width
                    text: (view.patient.favourOf ?? "") + " " + (view.patient.favourName ?? "")
                    opacity: 0.7
                    elide: Text.ElideRight
                }
            }
            Label {
                visible: !AppResponsive.isSmallScreen
                text: view.controller.ageText
            }
        }
    }

    Flickable {
        id: page

        anchors.fill: parent
        contentHeight: content.implicitHeight + 96
        clip: true
        ScrollBar.vertical: ScrollBar {}

        TapHandler {
            onTapped: page.forceActiveFocus()
        }

        Column {
            id: content

            x: 16
            y: 8
            width: page.width - 32
            spacing: 8

            RowLayout {
                width: parent.width

                FlatButton {
                    text: view.patient.contactNo ?? ""
                    icon.source: "qrc:/Curavel/assets/icons/call.svg"
                    onClicked: NoticeCenter.makePhoneCall(view.patient.contactNo)
                }
                Item {
                    Layout.fillWidth: true
                }
                Label {
                    objectName: "profileCategory"
                    Layout.maximumWidth: AppResponsive.isMobile ? view.width * 0.45 : view.width
                    text: view.patient.distanceCategory ? view.patient.distanceCategory.distanceCategory : ""
                    font.bold: true
                    elide: Text.ElideRight
                }
            }
            Rectangle {
                width: parent.width
                height: 1
                color: MaterialTheme.outline
            }

            GridLayout {
                width: parent.width
                columns: view.wide ? 2 : 1
                columnSpacing: 16
                rowSpacing: 8

                // The fields area.
                Flow {
                    id: fields

                    Layout.preferredWidth: view.wide ? content.width * 0.75 - 16 : content.width
                    Layout.alignment: Qt.AlignTop
                    spacing: 0
                    readonly property real third: view.wide ? width / 3 : width
                    readonly property real half: view.wide ? width / 2 : width

                    FormFieldView {
                        width: fields.third - (view.wide ? 8 : 0)
                        field: view.form ? view.form.field("cabinMedicine") : null
                    }
                    Item {
                        width: 8
                        height: 1
                        visible: view.wide
                    }
                    FormFieldView {
                        id: potency

                        width: fields.third - (view.wide ? 8 : 0)
                        field: view.form ? view.form.field("cabinPotency") : null
                    }
                    // The potency is what a chosen medicine needs next.
                    Connections {
                        target: view.form ? view.form.field("cabinMedicine") : null

                        function onValueChanged() {
                            if (view.form.field("cabinMedicine").value !== "")
                                potency.takeFocus()
                        }
                    }
                    Item {
                        width: 8
                        height: 1
                        visible: view.wide
                    }
                    FormFieldView {
                        width: fields.third
                        field: view.form ? view.form.field("cabinPosology") : null
                    }
                    FormFieldView {
                        width: fields.width
                        field: view.form ? view.form.field("specialInstructions") : null
                    }
                }
                // The picture column.
                Column {
                    id: pictures

                    Layout.preferredWidth: view.wide ? content.width * 0.25 : content.width
                    Layout.alignment: Qt.AlignTop
                    spacing: 8

                    ZoomImage {
                        objectName: "profilePicture"
                        width: parent.width
                        height: 170
                        readonly property string picture: view.patient.profileImage ?? ""
                        source: picture === "" ? "qrc:/Curavel/assets/images/sduser.png"
                                               : BasicApiProvider.mediaUrl("profilePicture", picture)
                        fillMode: picture === "" ? Image.PreserveAspectCrop : Image.PreserveAspectFit
                    }
                    FormFieldView {
                        width: parent.width
                        field: view.form ? view.form.field("complaints") : null
                    }
                    FormFieldView {
                        width: parent.width
                        field: view.form ? view.form.field("visitDetails") : null
                    }
                }
            }

            Repeater {
                model: view.controller.tab1 ? view.controller.tab1.rows : null

                HistoryCard {
                    width: content.width
                    prescriberName: view.patient.prescribedBy ? view.patient.prescribedBy.prescriberName : ""
                }
            }
            BusyIndicator {
                objectName: "historySpinner"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: view.controller.tab1 !== null && view.controller.tab1.moreData
                running: visible
            }
        }
    }

    RoundButton {
        id: saveButton

        objectName: "savePrescriptionButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        width: 56
        height: 56
        icon.source: view.controller.busy ? "" : "qrc:/Curavel/assets/icons/save.svg"
        icon.color: MaterialTheme.onPrimary
        ToolTip.visible: hovered || visualFocus
        ToolTip.text: "Save"
        Accessible.name: "Save"
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        background: Rectangle {
            radius: width / 2
            color: MaterialTheme.primary
            border.width: saveButton.visualFocus ? 2 : 0
            border.color: MaterialTheme.onSurface
        }
        onClicked: {
            page.forceActiveFocus()
            view.controller.save()
        }

        BusyIndicator {
            anchors.centerIn: parent
            width: 32
            height: 32
            visible: view.controller.busy
            running: visible
        }
    }

    Shortcut {
        sequence: "Ctrl+S"
        onActivated: view.controller.save()
    }
    Shortcut {
        sequence: "Escape"
        enabled: closeButton.onTop
        onActivated: closeButton.close()
    }

}
