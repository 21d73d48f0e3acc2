import QtQuick
import QtQuick.Controls
import Curavel

FormPage {
    id: view

    objectName: "signUpInitView"
    logo: controller ? controller.logo : ""

    required property SignUpInitController controller

    function submit() {
        view.unfocus()
        view.controller.submit()
    }

    Label {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "New Account"
        color: MaterialTheme.primary
        font.bold: true
        font.pixelSize: 28
    }

    Label {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "Welcome to Curavel Family"
        color: MaterialTheme.onSurfaceVariant
        font.pixelSize: 15
    }

    FormLayout {
        objectName: "signUpInitForm"
        stacked: true
        width: parent.width
        form: view.controller ? view.controller.form : null
        flickable: view.flickable
        onAccepted: view.submit()
    }

    RmButton {
        objectName: "proceedButton"
        width: parent.width
        label: "Proceed"
        buttonState: view.controller ? view.controller.buttonState : ButtonState.Idle
        onTriggered: view.submit()
    }

    SignInFooter {
        anchors.horizontalCenter: parent.horizontalCenter
        onSignIn: view.controller.signIn()
    }
}
