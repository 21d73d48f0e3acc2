import QtQuick

// A grid cell of which 2 share a row on a wide window (see GridColumns).
GridCell {
    parts: 2
}
