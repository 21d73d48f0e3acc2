import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Curavel

// The dashboard's application bar: menu button, logo, the icon tabs and the date badge on wide
// windows, then the notifications and settings buttons.
Rectangle {
    id: appBar

    required property DashboardController controller
    required property Session session

    implicitHeight: 65
    color: MaterialTheme.surfaceContainerHighest

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 8

        RoundIconButton {
            objectName: "menuButton"
            icon.source: "qrc:/Curavel/assets/icons/menu.svg"
            ToolTip.text: AppResponsive.isDesktop ? "Show or hide the side menu" : "Open the side menu"
            onClicked: appBar.controller.menu.menuButtonPressed()
        }

        Image {
            objectName: "appLogo"
            visible: !AppResponsive.isMiniScreen
            Layout.preferredWidth: AppResponsive.isMobile ? appBar.width * 0.25 : AppResponsive.isDesktop ? 150 : 120
            Layout.preferredHeight: 48
            fillMode: Image.PreserveAspectFit
            horizontalAlignment: Image.AlignLeft
            source: MaterialTheme.dark ? "qrc:/Curavel/assets/images/logoDark.png" : "qrc:/Curavel/assets/images/logo.png"
            smooth: true
            mipmap: true
        }

        Item {
            Layout.fillWidth: true
        }

        CustomTabBar {
            objectName: "topTabBar"
            visible: !AppResponsive.isMobile
            menu: appBar.controller.menu
            Layout.preferredWidth: appBar.width * 0.47
            Layout.fillHeight: true
        }

        Item {
            Layout.fillWidth: true
        }

        Rectangle {
            objectName: "dateBadge"
            visible: !AppResponsive.isMobile && !appBar.session.demoAndRegistration && !appBar.session.userLoading
            Layout.preferredWidth: 75
            Layout.preferredHeight: 42
            radius: 8
            color: MaterialTheme.secondaryContainer

            Column {
                anchors.centerIn: parent

                Label {
                    objectName: "badgeDay"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: appBar.controller.sync.badgeDay
                    font.bold: true
                    font.pixelSize: 16
                    color: MaterialTheme.onSecondaryContainer
                }
                Label {
                    objectName: "badgeMonthYear"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: appBar.controller.sync.badgeMonthYear
                    font.pixelSize: 11
                    color: MaterialTheme.onSecondaryContainer
                }
            }
        }

        RoundIconButton {
            objectName: "notifyButton"
            icon.source: "qrc:/Curavel/assets/icons/notifications.svg"
            face: MaterialTheme.surface
            ToolTip.text: "Recent patients"
            onClicked: appBar.controller.openMainEndDrawer("notify")
        }

        RoundIconButton {
            objectName: "settingsButton"
            icon.source: "qrc:/Curavel/assets/icons/settings.svg"
            face: MaterialTheme.surface
            ToolTip.text: "Profile"
            onClicked: appBar.controller.openMainEndDrawer("setting")
        }
    }
}
