import QtQuick

// A picture cropped to fill a circle.
Canvas {
    id: circle

    property url source

    Image {
        id: picture

        visible: false
        source: circle.source
        asynchronous: true
        onStatusChanged: circle.requestPaint()
    }

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        if (picture.status !== Image.Ready)
            return
        ctx.beginPath()
        ctx.arc(width / 2, height / 2, Math.min(width, height) / 2, 0, 2 * Math.PI)
        ctx.closePath()
        ctx.clip()
        // Fill the circle: the picture's middle square, scaled.
        const side = Math.min(picture.implicitWidth, picture.implicitHeight)
        ctx.drawImage(picture, (picture.implicitWidth - side) / 2, (picture.implicitHeight - side) / 2, side, side,
                      0, 0, width, height)
    }
}
