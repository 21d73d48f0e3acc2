import QtQuick

// Lays grid cells (OnePart ... FourPart) out in rows that wrap.
Flow {
    spacing: 0
}
