pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

// The case takers: a searchable list of picture and name, each with its edit button, and "Add New".
Page {
    id: view

    objectName: "doctorView"

    required property DoctorController controller

    background: Rectangle {
        color: MaterialTheme.surface
    }

    ListScreen {
        anchors.fill: parent
        controller: view.controller
        extendedAddNew: true
        onAddNewClicked: view.controller.prepareInputForm("NEW")
        rowDelegate: MyCard {
            id: row

            required property var record

            width: ListView.view ? ListView.view.width - 24 : 0
            height: implicitHeight + 4
            x: 12
            Component.onCompleted: view.controller.refreshCataloguesOnce()

            Item {
                width: parent.width
                height: 56

                MyThumbnail {
                    id: picture

                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    visible: (row.record.profileImage || "") !== ""
                    source: visible ? BasicApiProvider.mediaUrl("profilePicture", row.record.profileImage) : ""
                }

                MyTextAvatar {
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !picture.visible
                    text: row.record.doctorName
                    size: 40
                    shape: MyTextAvatar.Shape.Square
                }

                Label {
                    objectName: "doctorName"
                    anchors.left: parent.left
                    anchors.leftMargin: 64
                    anchors.right: edit.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.record.doctorName
                    font.pixelSize: 16
                    font.bold: true
                    maximumLineCount: 1
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 10
                }

                ListTrailingIcon {
                    id: edit

                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: view.controller.prepareInputForm("EDIT", row.record.id)
                }
            }
        }
    }
}
