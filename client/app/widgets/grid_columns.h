#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The 12-column grid of forms and cards: how many columns a cell spans at a window width. A cell
// is named by how many of its kind share a row at the widest: one, two, three or four parts.
class GridColumns : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr int columns = 12;
    static constexpr qreal mediumMinWidth = 596;
    static constexpr qreal wideMinWidth = 897;

    explicit GridColumns(QObject *parent = nullptr) : QObject(parent) {}

    // Columns spanned by a cell of `parts` (1 to 4) at `windowWidth`. Below the medium width every
    // cell spans the whole row (this also covers phones narrower than 375).
    Q_INVOKABLE static int span(int parts, qreal windowWidth);
    // The cell's width in a row `rowWidth` wide, rounded down so that a full row never wraps.
    Q_INVOKABLE static qreal cellWidth(int parts, qreal windowWidth, qreal rowWidth);
};
