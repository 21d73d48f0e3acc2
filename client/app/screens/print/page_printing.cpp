/*
 * Draws a PDF on a printer as one image per page, centred and scaled to the printable area with
 * its proportions kept. matchPaper sets the paper from the document and so belongs before
 * printPages, which reads the layout, resolution and page range from the printer.
 */
#include "screens/print/page_printing.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>

#include <algorithm>

namespace PagePrinting {

namespace {

// Pages are drawn from images of at most this many dots per inch: sharp on paper without images
// of hundreds of megabytes on a printer that reports a very high resolution.
constexpr double maxImageDpi = 300.0;

} // namespace

void matchPaper(QPrinter &printer, const QPdfDocument &document)
{
    if (document.pageCount() < 1)
        return;
    const QSizeF points = document.pagePointSize(0);
    printer.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point),
                                      points.width() > points.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF()));
}

Result<void> printPages(QPdfDocument &document, QPrinter &printer)
{
    const int count = document.pageCount();
    if (document.status() != QPdfDocument::Status::Ready || count < 1)
        return Result<void>::fail(QStringLiteral("There is no document to print yet."));
    // In QPrinter a first page of 0 means no range was set, so the whole document prints.
    const bool range = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    const int first = range ? std::min(printer.fromPage(), count) - 1 : 0;
    // Pages count from 1 in the printer and from 0 in the document. With 5 pages, a range of 4 to
    // 9 gives indexes 3 and 4; a range of 7 to 9 gives only the last page.
    const int last = range ? std::clamp(printer.toPage(), first + 1, count) - 1 : count - 1;

    QPainter painter;
    if (!painter.begin(&printer))
        return Result<void>::fail(QStringLiteral("The printer could not be started."));
    // Only the size is used: the painter's origin already lies at the corner of the printable
    // area.
    const QRectF area(QPointF(), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    const double dpi = std::min(double(printer.resolution()), maxImageDpi);
    for (int page = first; page <= last; ++page) {
        // Beginning the painter opens the first sheet, so a new one is asked for only from the
        // second page on.
        if (page > first && !printer.newPage()) {
            painter.end();
            return Result<void>::fail(QStringLiteral("The printer refused page %1.").arg(page + 1));
        }
        const QSizeF points = document.pagePointSize(page);
        QSizeF target = points.scaled(area.size(), Qt::KeepAspectRatio);
        const QRectF place(area.center() - QPointF(target.width(), target.height()) / 2, target);
        // A point is 1/72 inch: 595 points at 300 dpi make 2479 pixels. The image is never larger
        // than its place on paper, and drawImage stretches a smaller one.
        const QSize pixels = (points * dpi / 72.0).toSize().boundedTo(target.toSize().expandedTo(QSize(1, 1)));
        painter.drawImage(place, document.render(page, pixels));
    }
    if (!painter.end())
        return Result<void>::fail(QStringLiteral("The printer did not take the document."));
    return Result<void>::ok();
}

} // namespace PagePrinting
