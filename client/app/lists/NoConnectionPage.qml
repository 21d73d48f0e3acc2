import QtQuick
import Curavel

// What a tab shows in place of its rows while there is no connection or the server did not answer
// its last request: the no-connection page. "Retry" checks the connection, then emits retried for
// the tab's owner to ask again.
ListAreaMessage {
    id: page

    required property ListTab tab
    readonly property bool failed: Connectivity.connectionState === 0 || (tab.unanswered && !tab.isLoading)

    signal retried

    visible: failed
    offline: true
    onRetryRequested: {
        Connectivity.checkMyConnect()
        page.retried()
    }
}
