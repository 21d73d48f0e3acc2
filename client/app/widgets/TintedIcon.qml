import QtQuick
import QtQuick.Controls.impl as Impl

// A one-colour icon (the application's icons are white shapes, drawn here in `color`).
Impl.IconImage {
    sourceSize.width: width
    sourceSize.height: height
}
