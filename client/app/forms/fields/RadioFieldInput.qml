pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Curavel

// The choices of a Radio field side by side, wrapping, each captioned by its label. Given the
// focus, the chosen choice (else the first) takes it.
FocusScope {
    id: scope

    required property FormField field

    implicitHeight: flow.implicitHeight

    Flow {
        id: flow

        objectName: scope.field.name + "Input"
        width: parent.width
        spacing: 4

        Repeater {
            model: scope.field.choices

            RadioButton {
                id: radio

                required property string modelData
                required property int index

                objectName: scope.field.name + "Choice" + index
                focus: index === Math.max(0, scope.field.choiceIndex)
                text: scope.field.choiceLabels[index] || modelData
                checked: scope.field.value === modelData
                onClicked: scope.field.edit(modelData)

                // Drawn here, with its hover and focus marks: the style's ripple lands in the
                // window's top-left corner under the software renderer.
                indicator: Rectangle {
                    x: radio.leftPadding
                    y: (radio.height - height) / 2
                    implicitWidth: 32
                    implicitHeight: 32
                    radius: 16
                    color: Qt.rgba(MaterialTheme.primary.r, MaterialTheme.primary.g, MaterialTheme.primary.b,
                                   radio.down ? 0.16 : radio.hovered || radio.visualFocus ? 0.1 : 0)
                    border.width: radio.visualFocus ? 2 : 0
                    border.color: MaterialTheme.primary

                    Rectangle {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        radius: 10
                        color: "transparent"
                        border.width: 2
                        border.color: radio.checked ? MaterialTheme.primary : MaterialTheme.onSurfaceVariant

                        Rectangle {
                            anchors.centerIn: parent
                            width: 10
                            height: 10
                            radius: 5
                            color: MaterialTheme.primary
                            visible: radio.checked
                        }
                    }
                }
            }
        }
    }
}
