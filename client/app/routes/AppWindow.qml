import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

ApplicationWindow {
    id: window

    objectName: "appWindow"
    visible: true
    width: 1280
    height: 800
    title: ProjectStrings.appTitle

    Material.theme: MaterialTheme.dark ? Material.Dark : Material.Light
    Material.primary: MaterialTheme.primary
    Material.accent: MaterialTheme.primary
    Material.background: MaterialTheme.surface
    Material.foreground: MaterialTheme.onSurface

    Binding {
        target: AppResponsive
        property: "width"
        value: window.width
    }

    // The page starts under the banner while one shows.
    AppRouteStack {
        anchors.fill: parent
        anchors.topMargin: notices.bannerRoom
    }

    NoticeHost {
        id: notices

        anchors.fill: parent
    }

    FocusRing {
        window: window
    }
}
