import QtQuick
import QtQuick.Controls
import Curavel

FormPage {
    id: view

    objectName: "loginView"
    doubleBack: true
    logo: controller ? controller.logo : ""

    required property LoginController controller
    readonly property Session session: Session

    function submit() {
        view.unfocus()
        view.controller.submit()
    }

    Label {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "WELCOME"
        color: MaterialTheme.primary
        font.bold: true
        font.pixelSize: 28
        font.letterSpacing: 2
    }

    Label {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "Hello Member! Please sign-in to your account"
        color: MaterialTheme.onSurfaceVariant
        font.pixelSize: 15
    }

    // Typing goes to the first field at once.
    Component.onCompleted: loginForm.focusFirst()
    // On a desk's first start, to the camp server's address.
    StackView.onActivated: if (view.controller && view.controller.serverToChoose) serverPicker.open()

    FormLayout {
        id: loginForm

        objectName: "loginForm"
        stacked: true
        width: parent.width
        form: view.controller ? view.controller.form : null
        flickable: view.flickable
        obscured: view.controller ? view.controller.passwordHidden : true
        onToggleObscured: view.controller.togglePasswordHidden()
        onAccepted: view.submit()
    }

    RmButton {
        objectName: "signInButton"
        width: parent.width
        label: "Sign In"
        buttonState: view.controller ? view.controller.buttonState : ButtonState.Idle
        onTriggered: view.submit()
    }

    Row {
        objectName: "loginFooter"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: view.session ? view.session.demoAndRegistration : false
        spacing: 24

        FlatButton {
            objectName: "demoLink"
            text: "Let's Try Demo!"
            onClicked: view.controller.demoCredentials()
        }
        FlatButton {
            objectName: "registerLink"
            text: "Register Your Camp?"
            onClicked: view.controller.openSignUp()
        }
    }

    FlatButton {
        objectName: "changeServerLink"
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Change Camp Server"
        onClicked: serverPicker.open()
    }

    CampServerPicker {
        id: serverPicker

        chooser: view.controller.campServer
    }
}
