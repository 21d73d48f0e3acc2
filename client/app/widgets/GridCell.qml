import QtQuick
import Curavel

// One cell of the 12-column grid of forms and cards (see GridColumns), holding one element that
// takes the cell's width less a margin (5 unless given) on every side. Placed in a ResponsiveGrid.
Item {
    id: cell

    property int parts: 1
    default property Item content

    width: parent ? GridColumns.cellWidth(parts, AppResponsive.width, parent.width) : 0
    height: content ? content.height + 2 * margin : 0

    property real margin: 5

    onContentChanged: {
        if (!content)
            return
        content.parent = cell
        content.x = Qt.binding(() => cell.margin)
        content.y = Qt.binding(() => cell.margin)
        content.width = Qt.binding(() => cell.width - 2 * cell.margin)
    }
}
