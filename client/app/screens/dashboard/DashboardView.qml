import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// The dashboard: the application bar, the chosen screen (beside the side menu on wide windows),
// the icon tabs at the bottom on narrow ones, and the two drawers. Only a progress indicator while
// the menu or the member is being loaded.
Page {
    id: view

    objectName: "dashboardView"

    required property DashboardController controller
    readonly property Session session: Session
    readonly property bool loading: !controller || !session || controller.menu.loading || session.userLoading
                                    || session.staffFetching
    readonly property real drawerWidth: Math.min(280, view.width * 0.85)

    background: Rectangle {
        color: MaterialTheme.surface
    }

    BusyIndicator {
        objectName: "dashboardProgress"
        anchors.centerIn: parent
        visible: view.loading
        running: visible
    }

    ColumnLayout {
        objectName: "dashboardScaffold"
        anchors.fill: parent
        visible: !view.loading
        spacing: 0

        DashboardAppBar {
            Layout.fillWidth: true
            Layout.preferredHeight: 65
            controller: view.controller
            session: view.session
        }

        // The side column takes one part of the width and the screen five.
        Item {
            id: bodyArea

            readonly property bool showsSideColumn: AppResponsive.isDesktop && view.controller.menu.showDesktopSideBar

            Layout.fillWidth: true
            Layout.fillHeight: true

            SideBarOptionsList {
                id: sideColumn

                objectName: "sideColumn"
                visible: bodyArea.showsSideColumn
                width: visible ? bodyArea.width / 6 : 0
                height: bodyArea.height
                namePrefix: "column"
                menu: view.controller.menu
                controller: view.controller
            }

            Rectangle {
                visible: bodyArea.showsSideColumn
                x: sideColumn.width - 1
                width: 1
                height: bodyArea.height
                color: MaterialTheme.outline
                opacity: 0.4
            }

            // The chosen screen's view, given its screen's controller for as long as it shows; the
            // screen chosen again keeps its view.
            Loader {
                id: body

                property string shownPath: ""

                function showScreen() {
                    const path = view.controller.menu.currentScreenPath
                    if (path === shownPath)
                        return
                    shownPath = path
                    if (path === "") {
                        body.source = ""
                        return
                    }
                    const controller = MainBinding.controllerFor(path)
                    body.setSource(view.controller.menu.currentScreen, { controller: controller })
                    MainBinding.keepWhile(controller, body.item)
                }

                objectName: "dashboardBody"
                x: sideColumn.width
                width: bodyArea.width - sideColumn.width
                height: bodyArea.height
                clip: true
                Component.onCompleted: showScreen()

                Connections {
                    target: view.controller.menu

                    function onCurrentScreenChanged() {
                        body.showScreen()
                    }
                }
            }
        }

        Rectangle {
            visible: AppResponsive.isMobile
            Layout.fillWidth: true
            Layout.preferredHeight: 60
            color: MaterialTheme.surfaceContainerHighest

            CustomTabBar {
                objectName: "bottomTabBar"
                anchors.fill: parent
                menu: view.controller.menu
                indicatorOnTop: true
                namePrefix: "bottomTab"
            }
        }
    }

    Drawer {
        id: leftDrawer

        objectName: "leftDrawer"
        Overlay.modal: ModalDim {
            strength: 0.45
        }
        background: PopupSurface {
            radius: 0
            border.width: 0
        }
        edge: Qt.LeftEdge
        width: view.drawerWidth
        height: view.height
        onOpened: view.controller.menu.leftDrawerOpen = true
        onClosed: view.controller.menu.leftDrawerOpen = false

        SideBarOptionsList {
            anchors.fill: parent
            namePrefix: "drawer"
            menu: view.controller.menu
            controller: view.controller
        }
    }

    Drawer {
        id: endDrawer

        objectName: "endDrawer"
        Overlay.modal: ModalDim {
            strength: 0.45
        }
        background: PopupSurface {
            radius: 0
            border.width: 0
        }
        edge: Qt.RightEdge
        width: view.drawerWidth
        height: view.height
        onOpened: view.controller.endDrawerOpen = true
        onClosed: view.controller.endDrawerOpen = false

        RightSideBarMain {
            anchors.fill: parent
            controller: view.controller
        }
    }

    Connections {
        target: view.controller.menu

        function onLeftDrawerOpenChanged() {
            if (view.controller.menu.leftDrawerOpen)
                leftDrawer.open()
            else
                leftDrawer.close()
        }
    }

    Connections {
        target: view.controller

        function onEndDrawerOpenChanged() {
            if (view.controller.endDrawerOpen)
                endDrawer.open()
            else
                endDrawer.close()
        }
    }
}
