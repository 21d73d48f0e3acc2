import QtQuick
import Curavel

// The banner across the top of the page: the connection and message banners in the primary colour
// on the on-primary colour, the no-network banner in the error colours.
Rectangle {
    id: banner

    readonly property bool noNetwork: NoticeCenter.bannerKind === NoticeCenter.NoNetworkBanner
    readonly property color content: noNetwork ? MaterialTheme.onError : MaterialTheme.primary

    objectName: "noticeBanner"
    visible: NoticeCenter.bannerKind !== NoticeCenter.NoBanner
    implicitHeight: Math.max(56, text.implicitHeight + 24)
    color: noNetwork ? MaterialTheme.error : MaterialTheme.onPrimary

    Rectangle {
        anchors.top: parent.bottom
        width: parent.width
        height: 1
        color: MaterialTheme.outline
        opacity: 0.5
    }

    TintedIcon {
        id: leading

        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        color: banner.content
        source: {
            switch (NoticeCenter.bannerKind) {
            case NoticeCenter.NoNetworkBanner: return "qrc:/Curavel/assets/icons/wifi_off.svg"
            case NoticeCenter.ConnectionBanner: return "qrc:/Curavel/assets/icons/wifi.svg"
            default: return "qrc:/Curavel/assets/icons/notice_info.svg"
            }
        }
    }

    Text {
        id: text

        objectName: "bannerText"
        anchors.left: leading.right
        anchors.leftMargin: 16
        anchors.right: button.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: NoticeCenter.bannerText
        wrapMode: Text.Wrap
        font.pixelSize: 15
        color: banner.content
    }

    FlatButton {
        id: button

        objectName: "bannerButton"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: NoticeCenter.bannerButton
        tint: banner.content
        onClicked: NoticeCenter.pressBannerButton()
    }
}
