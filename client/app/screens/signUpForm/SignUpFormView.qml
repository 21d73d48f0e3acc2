import QtQuick
import Curavel

FormPage {
    id: view

    objectName: "signUpFormView"
    logo: controller ? controller.logo : ""

    required property SignUpFormController controller

    function submit() {
        view.unfocus()
        view.controller.submit()
    }

    FormLayout {
        objectName: "signUpForm"
        stacked: true
        width: parent.width
        form: view.controller ? view.controller.form : null
        flickable: view.flickable
        onAccepted: view.submit()
    }

    RmButton {
        objectName: "signUpButton"
        width: parent.width
        label: "SIGN UP"
        buttonState: view.controller ? view.controller.buttonState : ButtonState.Idle
        onTriggered: view.submit()
    }

    SignInFooter {
        anchors.horizontalCenter: parent.horizontalCenter
        onSignIn: view.controller.signIn()
    }
}
