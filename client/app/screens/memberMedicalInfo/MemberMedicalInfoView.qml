pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// A patient's document pictures of one kind, one card per day (newest first): the day's heading
// folds its pictures away; each picture shows its remarks and edit button, and opens large when
// pressed. "Add New" enters a picture.
Page {
    id: view

    objectName: "memberMedicalInfoView"

    required property MemberMedicalInfoController controller

    background: Rectangle {
        color: MaterialTheme.surface
    }

    ListScreen {
        anchors.fill: parent
        controller: view.controller
        leading: PageCloseButton {
            id: closeButton

            page: view
        }
        showSearch: false
        onAddNewClicked: view.controller.prepareInputForm("NEW")
        rowModels: [view.controller.dateGroups]
        rowDelegate: MyCard {
            id: day

            required property var modelData
            property bool expanded: true

            objectName: "mediaDay"
            width: ListView.view ? ListView.view.width - 24 : 0
            x: 12

            ColumnLayout {
                width: parent.width
                spacing: 0

                ItemDelegate {
                    objectName: "mediaDayHeading"
                    Layout.fillWidth: true
                    text: day.modelData.heading
                    font.bold: true
                    icon.source: "qrc:/Curavel/assets/icons/expand_more.svg"
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    onClicked: day.expanded = !day.expanded
                }
                Repeater {
                    model: day.expanded ? day.modelData.media : []

                    ItemDelegate {
                        id: item

                        required property var modelData

                        objectName: "mediaItem"
                        Layout.fillWidth: true
                        height: 56
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        onClicked: picture.show(BasicApiProvider.mediaUrl("documents", item.modelData.profileImage))
                        contentItem: RowLayout {
                            spacing: 12

                            MyThumbnail {
                                objectName: "mediaThumbnail"
                                source: BasicApiProvider.mediaUrl("documents", item.modelData.profileImage)
                            }
                            Label {
                                objectName: "mediaRemarks"
                                Layout.fillWidth: true
                                text: item.modelData.remarks
                                font.bold: true
                                elide: Text.ElideRight
                            }
                            ListTrailingIcon {
                                onClicked: view.controller.prepareInputForm("EDIT", item.modelData.id)
                            }
                        }
                    }
                }
            }
        }
    }

    MediaPictureDialog {
        id: picture
    }

    Shortcut {
        sequence: "Escape"
        enabled: closeButton.onTop && !picture.opened
        onActivated: closeButton.close()
    }
}
