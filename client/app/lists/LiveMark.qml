import QtQuick
import Curavel

// A small dot in the corner of a list's tab bar while the desk has lost the camp's change stream
// (the lists then catch up once a minute, or when it is back); nothing while the stream is live.
Rectangle {
    objectName: "liveMark"
    width: 10
    height: 10
    radius: 5
    color: MaterialTheme.error
    visible: ChangeFeed.open && !ChangeFeed.live
}
