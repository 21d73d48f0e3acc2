import QtQuick
import QtQuick.Controls
import Curavel

// Holds a list screen back while the camp's settings and lists load: a spinner, or after a failed
// load a way to load them again; the screen's content once they are in.
Item {
    id: gate

    default property alias content: holder.data
    readonly property Catalogues catalogues: Catalogues
    readonly property bool loading: catalogues !== null && catalogues.recordsLoading
    readonly property bool failed: loading && catalogues.recordsFailed

    BusyIndicator {
        anchors.centerIn: parent
        visible: gate.loading && !gate.failed
        running: visible
    }

    EmptyFailureNoInternetView {
        objectName: "recordsFailedView"
        anchors.fill: parent
        visible: gate.failed
        title: "Camp lists not loaded"
        text: "The camp's settings and lists could not be loaded from the camp server. Check the connection and press Retry."
        animation: NoInternetAnimation {}
        action: FlatButton {
            objectName: "retryRecordsButton"
            text: "Retry"
            filled: true
            focus: true
            Component.onCompleted: forceActiveFocus()
            onClicked: Session.retryLoads()
        }
    }

    Item {
        id: holder

        anchors.fill: parent
        visible: !gate.loading
    }
}
