import QtQuick

// A grid cell of which 3 share a row on a wide window (see GridColumns).
GridCell {
    parts: 3
}
