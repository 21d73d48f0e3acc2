import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

// The entry form page: the handed-over fields in the grid, the picture area first when the form has
// one, a floating Save button, and Delete in the bar for an existing record.
Page {
    id: view

    objectName: "commonAreaView"

    required property CommonAreaController controller
    // The form shown; null when the page was opened without one, or its screen has gone.
    required property FormSession session
    // Only this form's own save or delete holds its Save button.
    readonly property bool busy: session !== null && session.busy

    // Typing goes to the first field at once; Escape and Tab work from the start.
    Component.onCompleted: {
        if (!session)
            controller.leaveEmpty()
        wrapper.forceActiveFocus()
        formLayout.focusFirst()
    }

    // Save is offered while a form is open; the Save button, and Enter in a field, run it.
    function save() {
        if (view.busy || !view.session)
            return
        wrapper.forceActiveFocus()
        view.session.save()
    }

    // Escape closes the form as the close button does (a field's open suggestions take it first).
    Keys.onEscapePressed: backButton.close()

    background: Rectangle {
        color: MaterialTheme.surface
    }

    header: ToolBar {
        height: 56
        Material.background: MaterialTheme.surface

        PageCloseButton {
            id: backButton

            objectName: "formBackButton"
            page: view
            form: view.session ? view.session.form : null
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            icon.source: "qrc:/Curavel/assets/icons/close.svg"
        }

        Label {
            objectName: "formPageTitle"
            anchors.left: backButton.right
            anchors.right: deleteButton.left
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            text: view.session ? view.session.pageTitle : ""
            color: MaterialTheme.onSurface
            font.pixelSize: 20
            font.bold: true
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12
            maximumLineCount: 1
        }

        IconButton {
            id: deleteButton

            objectName: "deleteFormButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: visible ? implicitWidth : backButton.width
            opacity: visible ? 1 : 0
            visible: view.session !== null && view.session.showDelete
            icon.source: "qrc:/Curavel/assets/icons/delete.svg"
            icon.color: MaterialTheme.error
            icon.width: 36
            icon.height: 36
            ToolTip.visible: hovered
            ToolTip.text: "Delete Data"
            onClicked: view.controller.requestDelete(view.session)
        }
    }

    WrapPageWithUnfocusSafeArea {
        id: wrapper

        anchors.fill: parent

        Flickable {
            id: scroller

            anchors.fill: parent
            // The fields scroll below the title bar, never under it.
            clip: true
            contentHeight: formLayout.y + formLayout.implicitHeight + 120
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                x: 12
                y: 12
                width: scroller.width - 24

                GridCell {
                    parts: 1
                    visible: view.session !== null && view.session.pictureHost !== null

                    FormPictureArea {
                        host: view.session ? view.session.pictureHost : null
                    }
                }

                FormLayout {
                    id: formLayout

                    width: parent.width
                    form: view.session ? view.session.form : null
                    flickable: scroller
                    onAccepted: view.save()
                }
            }
        }
    }

    RoundButton {
        objectName: "saveFormButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        width: 64
        height: 64
        visible: view.session !== null
        enabled: !view.busy
        background: Rectangle {
            radius: width / 2
            color: MaterialTheme.primary
            opacity: view.busy ? 0.7 : 1
        }
        ToolTip.visible: hovered
        ToolTip.text: "Save"
        icon.source: view.busy ? "" : "qrc:/Curavel/assets/icons/save.svg"
        icon.color: MaterialTheme.onPrimary
        icon.width: 34
        icon.height: 34
        onClicked: view.save()

        BusyIndicator {
            anchors.centerIn: parent
            width: 36
            height: 36
            visible: view.busy
            running: visible
            Material.accent: "white"
        }
    }
}
