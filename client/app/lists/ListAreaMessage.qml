import QtQuick
import Curavel

// What a list area shows in place of its rows: the no-network page or the nothing-found page.
EmptyFailureNoInternetView {
    property bool offline: false

    title: offline ? "Network Error" : "Content unavailable"
    text: offline ? "Internet not found !!" : "Content not found"
    animation: offline ? noInternet : nothingFound

    Component {
        id: noInternet

        NoInternetAnimation {}
    }
    Component {
        id: nothingFound

        EmptyContentAnimation {}
    }
}
