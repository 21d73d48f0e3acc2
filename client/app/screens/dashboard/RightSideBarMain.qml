import QtQuick
import Curavel

// The end drawer's content: the side panel when it was opened for notifications and the member
// has a list, the profile card otherwise.
Rectangle {
    id: content

    required property DashboardController controller

    color: MaterialTheme.surface

    SidePanel {
        objectName: "sidePanel"
        anchors.fill: parent
        visible: content.controller.showsSidePanel
        sidePanel: content.controller.sidePanel
    }

    ProfileCard {
        objectName: "profileCard"
        anchors.fill: parent
        visible: !content.controller.showsSidePanel
        controller: content.controller
    }
}
