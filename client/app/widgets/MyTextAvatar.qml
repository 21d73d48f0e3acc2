import QtQuick
import Curavel

// Up to two white letters of a text on a shape coloured by the text's first letter.
Rectangle {
    id: avatar

    enum Shape { Circle, Rounded, Square }

    property string text
    property int shape: MyTextAvatar.Shape.Circle
    property int size: 48

    readonly property int drawnSize: TextAvatar.drawnSize(size)

    width: drawnSize
    height: drawnSize
    radius: shape === MyTextAvatar.Shape.Circle ? drawnSize / 2 : shape === MyTextAvatar.Shape.Rounded ? 8 : 0
    color: TextAvatar.color(text)

    Text {
        objectName: "avatarLetters"
        anchors.centerIn: parent
        text: TextAvatar.initials(avatar.text)
        font.pixelSize: 16
        font.bold: true
        color: "white"
    }
}
