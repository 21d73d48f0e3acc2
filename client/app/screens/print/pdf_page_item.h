#pragma once

#include "screens/print/print_controller.h"

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// One page of the print screen's document, drawn at the item's size. `aspect` (height / width)
// lets the view give the page its proportions.
class PdfPageItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(PrintController *controller READ controller WRITE setController NOTIFY pageChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(double aspect READ aspect NOTIFY pageChanged)

public:
    explicit PdfPageItem(QQuickItem *parent = nullptr);

    PrintController *controller() const { return m_controller; }
    void setController(PrintController *controller);
    int page() const { return m_page; }
    void setPage(int page);
    double aspect() const;

    void paint(QPainter *painter) override;

signals:
    void pageChanged();

private:
    void documentChanged();

    QPointer<PrintController> m_controller;
    int m_page = 0;
    QImage m_image; // the page as last drawn, kept while the size stays
};
