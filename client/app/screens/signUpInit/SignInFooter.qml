import QtQuick
import QtQuick.Controls
import Curavel

// "Already have an account?" with its "SIGN IN" link, under both sign-up steps.
Row {
    signal signIn

    spacing: 4

    Label {
        anchors.verticalCenter: parent.verticalCenter
        text: "Already have an account?"
        color: MaterialTheme.onSurfaceVariant
    }
    FlatButton {
        objectName: "signInLink"
        text: "SIGN IN"
        onClicked: parent.signIn()
    }
}
