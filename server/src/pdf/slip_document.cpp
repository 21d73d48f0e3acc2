#include "pdf/slip_document.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>

namespace curavel::pdf {

namespace {

constexpr double kPageWidth = 419.53; // A5 in points
constexpr double kPageHeight = 595.28;
constexpr double kMargin = 28.0;
constexpr double kContentWidth = kPageWidth - 2 * kMargin;
constexpr double kAvailable = kPageHeight - 2 * kMargin - 14; // the footer keeps its line
constexpr double kSmallestScale = 0.85;
// Latin first; the script families take over for Hindi and Punjabi texts.
constexpr const char *kFamilies = "Noto Sans, Noto Sans Devanagari, Noto Sans Gurmukhi, sans-serif";

struct Style
{
    double size = 10;
    bool bold = false;
    PangoAlignment align = PANGO_ALIGN_LEFT;
    int maxLines = 1; // longer texts end in "…"; 0 keeps the whole text
    double grey = 0;  // 0 black, up to 1 white
};

const Style kCampName{15, true, PANGO_ALIGN_CENTER, 2};
const Style kCampLine{9, false, PANGO_ALIGN_CENTER, 1, 0.3};
const Style kSmall{10};
const Style kSmallRight{10, false, PANGO_ALIGN_RIGHT};
const Style kNumber{12, true};
const Style kPatient{15, true, PANGO_ALIGN_LEFT, 2};
const Style kKind{9, true, PANGO_ALIGN_LEFT, 1, 0.4};
const Style kMedicine{22, true, PANGO_ALIGN_LEFT, 2};
const Style kPosology{18, false, PANGO_ALIGN_LEFT, 3};
const Style kDetail{9, false, PANGO_ALIGN_LEFT, 2, 0.4};
const Style kNote{12, false, PANGO_ALIGN_LEFT, 0};
const Style kCorrection{12, true, PANGO_ALIGN_CENTER, 2};
const Style kFooter{8, false, PANGO_ALIGN_CENTER, 1, 0.4};

template <typename T, void (*Free)(T *)>
struct Deleter
{
    void operator()(T *object) const { Free(object); }
};
using Surface = std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_t, cairo_surface_destroy>>;
using Context = std::unique_ptr<cairo_t, Deleter<cairo_t, cairo_destroy>>;
using Font = std::unique_ptr<PangoFontDescription, Deleter<PangoFontDescription, pango_font_description_free>>;

// g_object_unref takes an untyped pointer, so it does not fit Deleter's void (*)(T *) parameter
// without this wrapper.
void releaseLayout(PangoLayout *layout) { g_object_unref(layout); }
using Layout = std::unique_ptr<PangoLayout, Deleter<PangoLayout, releaseLayout>>;

// Called by cairo with successive pieces of the document; target is the string given when the
// surface was made.
cairo_status_t appendBytes(void *target, const unsigned char *data, unsigned int length)
{
    static_cast<std::string *>(target)->append(reinterpret_cast<const char *>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// "2024-03-05T10:19:12.000Z" -> "2024-03-05T10:19:12Z", the form the document dates take.
std::string documentDate(const std::string &timestamp)
{
    // The first 19 characters run up to the seconds. A shorter timestamp gives an empty date.
    return timestamp.size() >= 19 ? timestamp.substr(0, 19) + "Z" : std::string();
}

// Lays out the texts of one page top to bottom, drawing them or only measuring.
class PageWriter
{
public:
    PageWriter(cairo_t *cr, bool draw) : cr_(cr), draw_(draw), layout_(pango_cairo_create_layout(cr))
    {
        pango_layout_set_wrap(layout_.get(), PANGO_WRAP_WORD_CHAR);
    }

    // Writes `text` across `width` from `x` at the current line; returns its height (0 when empty).
    double text(const std::string &text, const Style &style, double x = 0, double width = kContentWidth)
    {
        if (text.empty())
            return 0;
        PangoLayout *layout = prepared(text, style, width);
        int pixelWidth = 0, pixelHeight = 0;
        pango_layout_get_size(layout, &pixelWidth, &pixelHeight);
        if (draw_) {
            cairo_set_source_rgb(cr_, style.grey, style.grey, style.grey);
            cairo_move_to(cr_, x, y_);
            pango_cairo_show_layout(cr_, layout);
        }
        return static_cast<double>(pixelHeight) / PANGO_SCALE;
    }

    // An empty text still moves down by `after`: a slip without line1 keeps a gap of 2 there.
    void line(const std::string &content, const Style &style, double after = 2) { y_ += text(content, style) + after; }

    // `content` in white on a dark band across the page.
    void banner(const std::string &content, const Style &style, double after = 6)
    {
        if (content.empty())
            return;
        constexpr double pad = 3;
        const double height = measured(content, style, kContentWidth - 2 * pad) + 2 * pad;
        if (draw_) {
            cairo_set_source_rgb(cr_, 0.1, 0.1, 0.1);
            cairo_rectangle(cr_, 0, y_, kContentWidth, height);
            cairo_fill(cr_);
        }
        y_ += pad;
        text(content, {style.size, style.bold, style.align, style.maxLines, 1}, pad, kContentWidth - 2 * pad);
        y_ += height - pad + after;
    }

    // Writes the whole lines of `content` that fit above `bottom`; returns the byte offset of the
    // first line left for the next page (content.size() when all of it was written).
    std::size_t flow(const std::string &content, const Style &style, double bottom)
    {
        if (content.empty())
            return 0;
        PangoLayout *layout = prepared(content, style, kContentWidth);
        std::unique_ptr<PangoLayoutIter, Deleter<PangoLayoutIter, pango_layout_iter_free>> lines(
            pango_layout_get_iter(layout));
        const double start = y_;
        double first = -1; // the layout's y of the first line written here
        do {
            PangoRectangle extent;
            pango_layout_iter_get_line_extents(lines.get(), nullptr, &extent);
            const double lineTop = static_cast<double>(extent.y) / PANGO_SCALE;
            const double lineBottom = static_cast<double>(extent.y + extent.height) / PANGO_SCALE;
            PangoLayoutLine *line = pango_layout_iter_get_line_readonly(lines.get());
            // At least one line per page, so a page too short for any still moves on.
            if (first < 0)
                first = lineTop;
            else if (start + lineBottom - first > bottom)
                return static_cast<std::size_t>(line->start_index);
            if (draw_) {
                const double baseline = static_cast<double>(pango_layout_iter_get_baseline(lines.get())) / PANGO_SCALE;
                cairo_set_source_rgb(cr_, style.grey, style.grey, style.grey);
                cairo_move_to(cr_, 0, start - first + baseline);
                pango_cairo_show_layout_line(cr_, line);
            }
            y_ = start + lineBottom - first;
        } while (pango_layout_iter_next_line(lines.get()));
        return content.size();
    }

    // Texts side by side in equal columns; the line is as high as the highest.
    void columns(const std::vector<std::pair<std::string, Style>> &cells, double after = 2)
    {
        // Three cells get 363.53 / 3, about 121.2 points each, and the third starts at about
        // 242.4. The current line moves only after the last cell, so they share one top edge.
        const double width = kContentWidth / static_cast<double>(cells.size());
        double height = 0;
        for (std::size_t i = 0; i < cells.size(); ++i)
            height = std::max(height, text(cells[i].first, cells[i].second, width * static_cast<double>(i), width));
        y_ += height + after;
    }

    void rule()
    {
        // A rule takes up 10 points, 4 above and 6 below, whether it is drawn or only measured.
        y_ += 4;
        if (draw_) {
            cairo_set_source_rgb(cr_, 0.6, 0.6, 0.6);
            cairo_set_line_width(cr_, 0.6);
            cairo_move_to(cr_, 0, y_);
            cairo_line_to(cr_, kContentWidth, y_);
            cairo_stroke(cr_);
        }
        y_ += 6;
    }

    double height() const { return y_; }

private:
    // The layout set to `text` in `style` (plain text, no markup), wrapped at `width`.
    PangoLayout *prepared(const std::string &text, const Style &style, double width)
    {
        Font font(pango_font_description_from_string(kFamilies));
        pango_font_description_set_absolute_size(font.get(), style.size * PANGO_SCALE);
        pango_font_description_set_weight(font.get(), style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        PangoLayout *layout = layout_.get();
        pango_layout_set_font_description(layout, font.get());
        pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_ellipsize(layout, style.maxLines > 0 ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
        pango_layout_set_height(layout, style.maxLines > 0 ? -style.maxLines : -1);
        pango_layout_set_alignment(layout, style.align);
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        return layout;
    }

    double measured(const std::string &text, const Style &style, double width)
    {
        int pixelWidth = 0, pixelHeight = 0;
        pango_layout_get_size(prepared(text, style, width), &pixelWidth, &pixelHeight);
        return static_cast<double>(pixelHeight) / PANGO_SCALE;
    }

    cairo_t *cr_;
    bool draw_;
    Layout layout_;
    double y_ = 0;
};

// Everything of the slip above its note.
void writeHead(PageWriter &page, const MedicineSlip &slip)
{
    page.banner(slip.correction, kCorrection);
    page.line(slip.campName, kCampName);
    page.line(slip.line1, kCampLine);
    page.line(slip.line2, kCampLine);
    page.rule();
    page.columns({{"Date : " + slip.date, kSmall}, {slip.window, kSmallRight}});
    page.columns(
        {{"Regn # " + slip.regnNo, kNumber}, {"Token # " + slip.tokenNo, kNumber}, {"Rx # " + slip.rxNo, kNumber}}, 6);
    page.line(slip.patientName, kPatient);
    std::string about = slip.favour;
    for (const std::string &part : {slip.age, slip.district})
        if (!part.empty())
            about += (about.empty() ? "" : " | ") + part;
    page.line(about, kSmall);
    if (!slip.prescriber.empty())
        page.line("Prescriber : " + slip.prescriber, kSmall);
    page.rule();
    if (slip.medicines.empty())
        page.line("No Medicine In This Prescription", kNote, 8);
    for (const SlipMedicine &medicine : slip.medicines) {
        page.line(medicine.kind, kKind, 1);
        page.line(medicine.medicine, kMedicine, 1);
        page.line(medicine.posology, kPosology, 1);
        page.line(medicine.detail, kDetail, 10);
    }
}

std::string noteOf(const MedicineSlip &slip) { return slip.instructions.empty() ? "" : "Note : " + slip.instructions; }

// Draws (or, without `draw`, only counts) the pages of one slip at `scale`: the whole slip, its note
// running on over further pages headed by the slip's numbers when it does not fit. `endPage(n)` is
// called after page n. Returns the number of pages.
int writeSlipPages(cairo_t *cr, const MedicineSlip &slip, double scale, bool draw,
                   const std::function<void(int)> &endPage)
{
    const std::string note = noteOf(slip);
    std::size_t written = 0;
    int pages = 0;
    do {
        cairo_save(cr);
        cairo_translate(cr, kMargin, kMargin);
        cairo_scale(cr, scale, scale);
        PageWriter page(cr, draw);
        if (pages == 0)
            writeHead(page, slip);
        else
            page.line("Rx # " + slip.rxNo + " | " + slip.patientName + " | Note (Continued)", kSmall, 8);
        written += page.flow(note.substr(written), kNote, kAvailable / scale);
        cairo_restore(cr);
        endPage(++pages);
    } while (written < note.size());
    return pages;
}

} // namespace

std::string renderMedicineSlips(const std::vector<MedicineSlip> &slips, const DocumentInfo &info)
{
    std::string bytes;
    {
        Surface surface(cairo_pdf_surface_create_for_stream(appendBytes, &bytes, kPageWidth, kPageHeight));
        const std::string date = documentDate(info.createdAt);
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, info.title.c_str());
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Curavel camp server");
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_MOD_DATE, date.c_str());
        Context cr(cairo_create(surface.get()));
        const std::size_t total = info.ofTotal == 0 ? slips.size() : info.ofTotal;
        for (std::size_t i = 0; i < slips.size(); ++i) {
            const MedicineSlip &slip = slips[i];
            PageWriter measure(cr.get(), false);
            writeHead(measure, slip);
            measure.flow(noteOf(slip), kNote, std::numeric_limits<double>::max());
            // A full slip is drawn a little smaller to keep it on one page; a longer note runs on.
            const double scale = std::clamp(kAvailable / std::max(measure.height(), 1.0), kSmallestScale, 1.0);
            const int pages = writeSlipPages(cr.get(), slip, scale, false, [](int) {});
            const std::string numbers = "Rx # " + slip.rxNo + " | Slip " + std::to_string(info.firstNumber + i) +
                " Of " + std::to_string(total);
            writeSlipPages(cr.get(), slip, scale, true, [&](int page) {
                cairo_save(cr.get());
                cairo_translate(cr.get(), kMargin, kPageHeight - kMargin - 10);
                PageWriter footer(cr.get(), true);
                footer.line(pages == 1 ? numbers
                                       : numbers + " | Page " + std::to_string(page) + " Of " + std::to_string(pages),
                            kFooter);
                cairo_restore(cr.get());
                cairo_show_page(cr.get());
            });
        }
        cairo_surface_finish(surface.get());
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(std::string("the slip document could not be written: ") +
                                     cairo_status_to_string(cairo_surface_status(surface.get())));
    }
    return bytes;
}

} // namespace curavel::pdf
