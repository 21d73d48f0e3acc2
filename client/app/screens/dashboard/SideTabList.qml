pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Curavel

// One tab of the side panel: the no-connection page when the server could not be reached ("Retry"
// fetches again), a placeholder while it loads, the empty page when it has no rows, otherwise its
// patients or print batches.
Item {
    id: area

    required property DashboardSidePanel sidePanel
    required property SideBarTab tab
    required property int tabIndex

    NoConnectionPage {
        id: noNetwork

        objectName: "sideTabNoNetwork" + area.tabIndex
        anchors.fill: parent
        tab: area.tab
        onRetried: area.tab.fetch()
    }

    NotifySkeleton {
        objectName: "sideTabSkeleton" + area.tabIndex
        anchors.fill: parent
        visible: !noNetwork.failed && area.tab.isLoading
    }

    SideTabEmptyPage {
        objectName: "sideTabEmpty" + area.tabIndex
        anchors.fill: parent
        visible: !noNetwork.failed && !area.tab.isLoading && area.tab.rowCount === 0
    }

    ListView {
        id: list

        objectName: "sideTabList" + area.tabIndex
        anchors.fill: parent
        anchors.margins: 8
        visible: !noNetwork.failed && !area.tab.isLoading && area.tab.rowCount > 0
        clip: true
        spacing: 8
        boundsBehavior: Flickable.StopAtBounds
        model: area.tab.rows
        delegate: area.tab.printFlag ? batchRow : patientRow
        ScrollBar.vertical: ScrollBar {}
    }

    Component {
        id: patientRow

        PatientNotifyRow {
            required property int index

            objectName: "patientRow" + index
            width: list.width
            texts: area.tab.rowTexts(index)
        }
    }

    Component {
        id: batchRow

        PrintBatchRow {
            required property int index
            readonly property var texts: area.tab.rowTexts(index)

            objectName: "batchRow" + index
            width: list.width
            title: texts.title ?? ""
            date: texts.date ?? ""
            time: texts.time ?? ""
            slips: texts.slips ?? ""
            tokens: texts.tokens ?? ""
            superseded: texts.superseded ?? ""
            onClicked: area.sidePanel.openPrintBatch(area.tabIndex, index)
        }
    }
}
