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
                required property string modelData
                required property int index

                objectName: scope.field.name + "Choice" + index
                focus: index === Math.max(0, scope.field.choiceIndex)
                text: scope.field.choiceLabels[index] || modelData
                checked: scope.field.value === modelData
                onClicked: scope.field.edit(modelData)
            }
        }
    }
}
