import QtQuick
import Curavel

// Shows `desktop` when the space it is given is desktop-wide, `narrow` otherwise.
Item {
    id: widget

    property Component narrow
    property Component desktop
    readonly property bool showsDesktop: AppResponsive.isDesktopWidth(width)

    Loader {
        anchors.fill: parent
        sourceComponent: widget.showsDesktop ? widget.desktop : widget.narrow
    }
}
