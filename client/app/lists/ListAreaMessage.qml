import QtQuick
import Curavel

// What a list area shows in place of its rows: the no-connection page, with "Retry" (which emits
// retryRequested), or the nothing-found page.
EmptyFailureNoInternetView {
    id: message

    property bool offline: false

    signal retryRequested

    title: offline ? "Network Error" : "Content unavailable"
    text: offline ? "Internet not found !!" : "Content not found"
    animation: offline ? noInternet : nothingFound
    action: offline ? retry : null

    Component {
        id: noInternet

        NoInternetAnimation {}
    }
    Component {
        id: nothingFound

        EmptyContentAnimation {}
    }
    // Loaded by the page's own loader, so the component cannot be bound to this file's context.
    // qmllint disable unqualified
    Component {
        id: retry

        FlatButton {
            objectName: "retryButton"
            text: "Retry"
            filled: true
            onClicked: message.retryRequested()
        }
    }
    // qmllint enable unqualified
}
