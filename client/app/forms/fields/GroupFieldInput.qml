pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Curavel

// The rows of a repeatable group (the medicines of a prescription): each row is a framed form of
// its own with a remove button at its end; the add button under the rows appends an empty row and
// moves the focus into it. Given the focus, the add button takes it.
FocusScope {
    id: group

    required property FormField field
    property Flickable flickable
    signal accepted

    implicitHeight: rows.implicitHeight

    Column {
        id: rows

        width: parent.width
        spacing: 8

        Repeater {
            model: group.field.group

            Rectangle {
                id: row

                required property FormModel rowForm
                required property int index

                objectName: group.field.name + "Row" + index
                width: rows.width
                height: rowLayout.height + 8
                radius: 6
                color: "transparent"
                border.width: 1
                border.color: MaterialTheme.outline

                FormLayout {
                    id: rowLayout

                    x: 4
                    y: 4
                    width: parent.width - removeButton.width - 8
                    form: row.rowForm
                    flickable: group.flickable
                    onAccepted: group.accepted()
                }

                IconButton {
                    id: removeButton

                    objectName: group.field.name + "Remove" + row.index
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    icon.source: "qrc:/Curavel/assets/icons/delete.svg"
                    icon.color: MaterialTheme.error
                    focusPolicy: Qt.StrongFocus
                    ToolTip.visible: hovered || visualFocus
                    ToolTip.text: "Remove"
                    // The row goes with its button: the keyboard stays in the group, on its add button.
                    onClicked: {
                        addButton.forceActiveFocus()
                        group.field.group.removeRow(row.index)
                    }
                }
            }
        }

        FlatButton {
            id: addButton

            objectName: group.field.name + "Add"
            focus: true
            outlined: true
            focusPolicy: Qt.StrongFocus
            text: group.field.addLabel
            icon.source: "qrc:/Curavel/assets/icons/add.svg"
            onClicked: group.field.group.addEmptyRow()
        }
    }
}
