/*
 * Converts a cell's share to columns, then pixels: four parts, window 1200, row 1000 give 3
 * columns and 250.
 */
#include "widgets/grid_columns.h"

#include <algorithm>
#include <cmath>

int GridColumns::span(int parts, qreal windowWidth)
{
    // Clamping also rules out division by zero.
    parts = std::clamp(parts, 1, 4);
    if (windowWidth < mediumMinWidth || parts == 1)
        return columns;
    if (windowWidth < wideMinWidth)
        return columns / 2;
    return columns / parts;
}

qreal GridColumns::cellWidth(int parts, qreal windowWidth, qreal rowWidth)
{
    return std::floor(rowWidth * span(parts, windowWidth) / columns);
}
