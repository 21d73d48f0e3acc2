/*
 * Draws one page of the controller's document and keeps the image for repaints. A new controller,
 * page or document goes through documentChanged, which drops the image, while a new size is
 * noticed in paint.
 */
#include "screens/print/pdf_page_item.h"

#include "screens/print/print_controller.h"

#include <QPainter>
#include <QQuickWindow>

PdfPageItem::PdfPageItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    connect(this, &QQuickItem::widthChanged, this, &QQuickItem::update);
    connect(this, &QQuickItem::heightChanged, this, &QQuickItem::update);
}

void PdfPageItem::setController(PrintController *controller)
{
    if (controller == m_controller)
        return;
    // The former controller must no longer reset this item.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (m_controller)
        connect(m_controller, &PrintController::documentChanged, this, &PdfPageItem::documentChanged);
    documentChanged();
}

void PdfPageItem::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    documentChanged();
}

void PdfPageItem::documentChanged()
{
    // paint compares only the size, so another page of equal size would otherwise show the old
    // image.
    m_image = {};
    emit pageChanged();
    update();
}

double PdfPageItem::aspect() const
{
    // Without a page the proportions of upright A4 are used, about 1.41.
    if (!m_controller || m_page < 0 || m_page >= m_controller->pageCount())
        return 297.0 / 210.0;
    const QSizeF points = m_controller->document().pagePointSize(m_page);
    return points.width() > 0 ? points.height() / points.width() : 297.0 / 210.0;
}

void PdfPageItem::paint(QPainter *painter)
{
    painter->fillRect(boundingRect(), Qt::white);
    if (!m_controller || m_page < 0 || m_page >= m_controller->pageCount())
        return;
    // Rendered in device pixels to stay sharp: 400 by 566 at a ratio of 2 gives 800 by 1132.
    const qreal scale = window() ? window()->devicePixelRatio() : 1.0;
    const QSize pixels = (size() * scale).toSize();
    if (pixels.isEmpty())
        return;
    if (m_image.size() != pixels)
        m_image = m_controller->document().render(m_page, pixels);
    painter->drawImage(boundingRect(), m_image);
}
