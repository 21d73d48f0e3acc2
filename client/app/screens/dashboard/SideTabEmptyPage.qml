import QtQuick
import Curavel

// What a side panel tab shows when its list is empty.
EmptyFailureNoInternetView {
    title: "Content unavailable"
    text: "Content not found"
    animation: EmptyContentAnimation {}
}
