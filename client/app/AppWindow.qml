import QtQuick
import QtQuick.Controls.Material

ApplicationWindow {
    visible: true
    width: 1280
    height: 800
    title: "Curavel"
}
