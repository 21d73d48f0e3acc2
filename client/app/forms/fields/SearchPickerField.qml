pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// A field chosen from a list with a search box: it shows the chosen text (the hint when none) and
// a drop-down arrow; pressing it opens the picker, a centred dialog on desktop widths and a sheet
// across the window's bottom elsewhere. The rows and the choosing are SearchPickerModel's.
AbstractButton {
    id: control

    required property FormField field
    readonly property bool chosen: field.shownText !== ""

    objectName: field.name + "Input"
    implicitHeight: 48
    leftPadding: 12
    rightPadding: 8
    focusPolicy: Qt.StrongFocus
    text: chosen ? field.shownText : field.hint
    onClicked: picker.open()

    background: FieldFrame {
        focused: control.activeFocus || picker.visible
        failed: control.field.error !== ""
    }

    contentItem: RowLayout {
        spacing: 8

        Label {
            Layout.fillWidth: true
            text: control.text
            elide: Text.ElideRight
            font.pixelSize: 16
            color: control.chosen ? MaterialTheme.onSurface : MaterialTheme.onSurfaceVariant
        }

        TintedIcon {
            width: 24
            height: 24
            source: "qrc:/Curavel/assets/icons/arrow_drop_down.svg"
            color: MaterialTheme.onSurfaceVariant
        }
    }

    Popup {
        id: picker

        readonly property bool dialog: AppResponsive.isDesktop
        readonly property real roomWidth: parent ? parent.width : 0
        readonly property real roomHeight: parent ? parent.height : 0
        // Text on the white face of the chosen row, dark in either theme.
        readonly property color inkOnWhite: MaterialTheme.dark ? MaterialTheme.onInverseSurface : MaterialTheme.onSurface

        objectName: control.field.name + "Picker"
        parent: Overlay.overlay
        modal: true
        Overlay.modal: ModalDim {}
        focus: true
        padding: 12
        width: dialog ? Math.min(500, roomWidth) : roomWidth
        height: Math.min(dialog ? 600 : 500, roomHeight, implicitHeight)
        x: (roomWidth - width) / 2
        y: dialog ? (roomHeight - height) / 2 : roomHeight - height

        onAboutToShow: search.text = ""
        onOpened: search.forceActiveFocus()

        background: PopupSurface {
            sheet: !picker.dialog
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 8

            TextField {
                id: search

                objectName: control.field.name + "Search"
                Layout.fillWidth: true
                placeholderText: "Search"
                leftPadding: 40
                rightPadding: 12
                topInset: 0
                bottomInset: 0
                selectByMouse: true
                background: Rectangle {
                    implicitHeight: 44
                    radius: 4
                    color: "transparent"
                    border.width: search.activeFocus ? 2 : 1
                    border.color: search.activeFocus ? MaterialTheme.primary : MaterialTheme.outline

                    TintedIcon {
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20
                        source: "qrc:/Curavel/assets/icons/search.svg"
                        color: MaterialTheme.onSurfaceVariant
                    }
                }
            }

            ListView {
                id: rows

                objectName: control.field.name + "Rows"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: contentHeight
                clip: true
                spacing: 2
                boundsBehavior: Flickable.StopAtBounds
                model: SearchPickerModel {
                    id: choices

                    field: control.field
                    filterText: search.text
                }

                delegate: ItemDelegate {
                    id: row

                    required property int index
                    required property string mainValue
                    required property string subText
                    required property bool selected

                    objectName: control.field.name + "Row" + index
                    width: rows.width
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 10
                    bottomPadding: 10
                    onClicked: {
                        choices.choose(index)
                        picker.close()
                    }

                    background: Rectangle {
                        radius: 5
                        color: row.selected ? "white"
                             : Qt.rgba(MaterialTheme.primary.r, MaterialTheme.primary.g, MaterialTheme.primary.b,
                                       row.down ? 0.16 : row.hovered ? 0.08 : 0)
                        border.width: row.selected ? 2 : 0
                        border.color: MaterialTheme.primary
                    }

                    contentItem: Column {
                        spacing: 2

                        Label {
                            width: parent.width
                            text: row.mainValue
                            elide: Text.ElideRight
                            font.pixelSize: 15
                            color: row.selected ? picker.inkOnWhite : MaterialTheme.onSurface
                        }
                        Label {
                            width: parent.width
                            visible: row.subText !== ""
                            text: row.subText
                            elide: Text.ElideRight
                            font.pixelSize: 13
                            color: row.selected ? picker.inkOnWhite : MaterialTheme.onSurfaceVariant
                            opacity: row.selected ? 0.75 : 1
                        }
                    }
                }
            }
        }
    }
}
