import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One line of a dense row: kept on one line, its text shrinking (down to size 8) to fit.
Label {
    Layout.fillWidth: true
    maximumLineCount: 1
    fontSizeMode: Text.HorizontalFit
    minimumPixelSize: 8
    font.pixelSize: 14
    elide: Text.ElideRight
}
