import QtQuick
import QtQuick.Controls
import Curavel

// The way back from a page opened over another, at the start of its bar; the page's Escape calls
// `close()` too. Shown only while `page` lies over another page (not when it is the only one, nor
// inside the dashboard).
IconButton {
    id: button

    required property Item page
    // The page's form whose typed input closing would lose; null for a page with none (or one that
    // keeps it).
    property FormModel form: null
    // The page is the one on top, or coming to be while it slides in: a page's Escape must not also
    // wake those beneath it, which would make the key ambiguous, yet it closes the page as soon as
    // it shows.
    readonly property bool onTop: page.StackView.status === StackView.Active
                                  || page.StackView.status === StackView.Activating

    function close() {
        PageClose.request(button.form)
    }

    objectName: "pageCloseButton"
    visible: page.StackView.index > 0
    icon.source: "qrc:/Curavel/assets/icons/arrow_back.svg"
    icon.color: MaterialTheme.onSurface
    ToolTip.visible: hovered
    ToolTip.text: "Back"
    onClicked: close()
}
