pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// A field chosen from a list with a search box: it shows the chosen text (the hint when none) and
// a drop-down arrow; pressing it opens the picker, a centred dialog on desktop widths and a sheet
// across the window's bottom elsewhere. The rows and the choosing are SearchPickerModel's.
// By keyboard: Space, Enter or Down opens it; typing filters, Up/Down move the current row, Enter
// chooses it, Tab chooses it and moves on to the next field, Escape closes the picker alone.
AbstractButton {
    id: control

    required property FormField field
    readonly property bool chosen: field.shownText !== ""

    // Chooses row `index` of the filtered rows and closes the picker; false when there is no such row.
    function pick(index) {
        if (index < 0 || index >= rows.count)
            return false
        choices.choose(index)
        picker.close()
        return true
    }

    objectName: field.name + "Input"
    implicitHeight: 48
    leftPadding: 12
    rightPadding: 8
    focusPolicy: Qt.StrongFocus
    text: chosen ? field.shownText : field.hint
    onClicked: picker.open()
    Keys.onReturnPressed: picker.open()
    Keys.onEnterPressed: picker.open()
    Keys.onDownPressed: picker.open()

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

        // Set while Tab leaves the picker for the next field, which keeps the focus it was given.
        property bool movingOn: false

        onAboutToShow: search.text = ""
        onOpened: search.forceActiveFocus()
        // The keyboard comes back to the field as the picker starts to close, not once it has
        // faded out: by then the desk may have typed on into the next field. A choice that sent the
        // keyboard on to another field (a medicine's potency) keeps it there.
        onAboutToHide: {
            if (!movingOn && picker.activeFocus)
                control.forceActiveFocus(Qt.PopupFocusReason)
            movingOn = false
        }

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
                onTextChanged: rows.currentIndex = 0
                Keys.onUpPressed: rows.decrementCurrentIndex()
                Keys.onDownPressed: rows.incrementCurrentIndex()
                Keys.onReturnPressed: control.pick(rows.currentIndex)
                Keys.onEnterPressed: control.pick(rows.currentIndex)
                Keys.onTabPressed: {
                    picker.movingOn = true
                    if (!control.pick(rows.currentIndex))
                        picker.close()
                    control.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                }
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
                highlightFollowsCurrentItem: false
                onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)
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
                    readonly property bool current: ListView.isCurrentItem

                    objectName: control.field.name + "Row" + index
                    width: rows.width
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 10
                    bottomPadding: 10
                    onClicked: control.pick(index)

                    background: Rectangle {
                        radius: 5
                        color: row.selected ? "white"
                             : Qt.rgba(MaterialTheme.primary.r, MaterialTheme.primary.g, MaterialTheme.primary.b,
                                       row.down || row.current ? 0.16 : row.hovered ? 0.08 : 0)
                        border.width: row.selected || row.current ? 2 : 0
                        border.color: row.current ? MaterialTheme.tertiary : MaterialTheme.primary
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
