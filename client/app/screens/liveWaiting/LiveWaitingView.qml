pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Curavel

// Hall waiting: per cabin, how many patients wait and which tokens the hall holds.
Page {
    id: view

    objectName: "liveWaitingView"

    required property LiveWaitingController controller

    background: Rectangle {
        color: MaterialTheme.surface
    }

    RecordsGate {
        anchors.fill: parent

        ListScreen {
            anchors.fill: parent
            controller: view.controller
            showAddNew: false
            showSearch: false
            rowDelegates: [
                countingRow,
                tokenRow
            ]
        }
    }

    Component {
        id: countingRow

        LiveWaitingRow {
            figure: view.controller.countText(record.waitingCount)
        }
    }

    Component {
        id: tokenRow

        LiveWaitingRow {
            figure: ": " + record.tokenFrom + " to " + record.tokenTill + " Tokens"
        }
    }
}
