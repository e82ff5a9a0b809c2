/*
 * Paints a filled document's elements on a Qt paint device, and writes it as a PDF or as page
 * images. paintPages starts a new device page before each page but the first; paintPage scales
 * each element from millimetres to device units and draws it. Texts go through a FontCache that
 * holds one font and its metrics per FontSpec and one layout per text. Layouts the page just drawn
 * did not use are dropped when the page ends. writePdf paints into memory, appends an update
 * carrying the full document information, and only then writes the bytes out.
 */
#include "report_engine/render.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextLayout>
#include <deque>
#include <limits>
#include <memory>
#include <unordered_map>

#include "core/output_file.h"
#include "report_engine/fonts.h"
#include "report_engine/report.h"

namespace norva::engine {

namespace {

// Failures to write an output are the user's to read.
struct Textos {
    // Gives tr() to the messages of the errors below.
    Q_DECLARE_TR_FUNCTIONS(norva::engine::Render)
};

// A text laid out once in one font on the painter's device: its width decides where it goes
// and the same glyphs are drawn, so no text is shaped a second time to be painted.
class ShapedText {
  public:
    ShapedText(const QString& text, const QFont& font, QPaintDevice* device)
        : layout_(text, font, device) {
        // No wrapping and a fixed left-to-right direction keep the whole text on one line, so
        // lineAt(0) holds all of it.
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(Qt::LeftToRight);
        layout_.setTextOption(option);
        // Without the cache the layout drops its glyphs at endLayout and shapes again to draw.
        layout_.setCacheEnabled(true);
        layout_.beginLayout();
        QTextLine line = layout_.createLine();
        if (line.isValid()) {
            // A line as wide as a float allows never breaks, so its advance is the text's natural
            // width.
            line.setLineWidth(std::numeric_limits<float>::max());
        }
        layout_.endLayout();
        // Without a valid line, width and ascent stay zero.
        if (line.isValid()) {
            width_ = line.horizontalAdvance();
            ascent_ = line.ascent();
        }
    }
    ShapedText(const ShapedText&) = delete;
    ShapedText& operator=(const ShapedText&) = delete;

    double width() const { return width_; }

    // Draws with the painter's pen, the first glyph's origin at `origin` on the baseline.
    void draw(QPainter& painter, const QPointF& origin) const {
        if (layout_.lineCount() > 0) {
            // QTextLine::draw takes the line's top, so the ascent is subtracted to put the
            // baseline at origin.y().
            layout_.lineAt(0).draw(&painter, QPointF(origin.x(), origin.y() - ascent_));
        }
    }

  private:
    QTextLayout layout_;
    double width_ = 0;
    double ascent_ = 0;
};

// Fonts and their metrics on the painter's device, made once per font of a document, and the
// texts laid out in them (a report repeats most of its texts).
class FontCache {
  public:
    explicit FontCache(QPaintDevice* device) : device_(device) {}
    QPaintDevice* device() const { return device_; }

    struct Entry {
        FontSpec key;
        QFont font;
        QFontMetricsF metrics;
        // Kept per entry so shaped() can lay a text out without reaching back into the cache.
        QPaintDevice* device;
        struct Slot {
            std::unique_ptr<ShapedText> shaped;
            bool used = false;
        };
        // Keyed by the exact text: an elided form of a text takes a slot of its own.
        std::unordered_map<QString, Slot> texts;

        const ShapedText& shaped(const QString& text) {
            // operator[] creates an empty slot for a text not seen yet, which is then laid out
            // once.
            Slot& slot = texts[text];
            if (!slot.shaped) {
                slot.shaped = std::make_unique<ShapedText>(text, font, device);
            }
            // Marks the slot for endPage, so a text used on this page survives into the next.
            slot.used = true;
            return *slot.shaped;
        }
    };

    // Keeps the texts the page just drawn used (headings, captions, repeated values) and lets
    // the others go, so a long document holds about one page of layouts.
    void endPage() {
        for (Entry& entry : entries_) {
            for (auto it = entry.texts.begin(); it != entry.texts.end();) {
                // The flag is cleared on survivors, so a text the next page does not use is
                // dropped after that page.
                if (it->second.used) {
                    it->second.used = false;
                    ++it;
                } else {
                    it = entry.texts.erase(it);
                }
            }
        }
    }

    // Fonts match only field by field with exact point sizes, so 8.0 and 8.01 make two entries.
    Entry& get(const FontSpec& wanted) {
        for (Entry& entry : entries_) {
            const FontSpec& f = entry.key;
            if (f.pointSize == wanted.pointSize && f.bold == wanted.bold &&
                f.italic == wanted.italic && f.family == wanted.family) {
                return entry;
            }
        }
        const QFont font = toQFont(wanted);
        // push_back on a deque leaves references to earlier entries valid, so an Entry& held by a
        // caller survives a new font.
        entries_.push_back({wanted, font, QFontMetricsF(font, device_), device_, {}});
        return entries_.back();
    }

  private:
    QPaintDevice* device_;
    std::deque<Entry> entries_;
};

// A text in its cell `r` (device units): inside the cell's margins, on the baseline of its
// own font, shrunk or cut when it is wider than the room it has.
void drawText(QPainter& painter, FontCache& fonts, const Element& e, const QRectF& r,
              double margin) {
    FontCache::Entry& entry = fonts.get(e.font);
    QString text = e.text;
    // The layout is a single line, so newlines are drawn as spaces.
    if (text.contains(QLatin1Char('\n'))) {
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    // The cell less a margin on each side, never negative: a width of 2 with a margin of 1.5 gives
    // 0.
    const double room = std::max(0.0, r.width() - 2 * margin);
    // The baseline comes from the element's own font, so a shrunk text stays on the same baseline
    // as its neighbours.
    const double baseline = r.top() + entry.metrics.ascent();
    const ShapedText* shaped = &entry.shaped(text);
    // A shrunk text is laid out in a font of its own, used once.
    std::unique_ptr<ShapedText> shrunk;
    // Every fit other than Shrink, Auto included, takes the elide branch.
    if (shaped->width() > room) {
        if (e.fit == TextFit::Shrink) {
            QFont font = entry.font;
            // The first guess scales by room over width: 8 pt, width 120, room 100 gives 6.67 pt.
            // Each miss takes off 2 %, for at most eight layouts.
            double size = e.font.pointSize * room / shaped->width();
            for (int attempt = 0; attempt < 8 && size > 0; ++attempt) {
                font.setPointSizeF(size);
                shrunk = std::make_unique<ShapedText>(text, font, painter.device());
                if (shrunk->width() <= room) {
                    break;
                }
                size *= 0.98;
            }
            // With no room the first size is zero, no attempt runs, and the text is drawn at full
            // size. After eight misses, the last and smallest try is drawn.
            if (shrunk) {
                shaped = shrunk.get();
            }
        } else {
            // The elided text is laid out and cached like any other text.
            text = entry.metrics.elidedText(text, Qt::ElideRight, room);
            shaped = &entry.shaped(text);
        }
    }
    // Only elision can empty the text here, since paintPage skips empty texts; nothing is then
    // drawn.
    if (text.isEmpty()) {
        return;
    }
    const double width = shaped->width();
    double x = r.left() + margin;
    switch (e.align) {
        case Align::Left:
            break;
        case Align::Center:
            // A centred text ignores the margins and centres on the cell itself.
            x = r.center().x() - width / 2;
            break;
        case Align::Right:
            x = r.right() - margin - width;
            break;
    }
    painter.setPen(e.color);
    shaped->draw(painter, QPointF(x, baseline));
}

// A PDF text string: UTF-16BE with its byte order mark, in hexadecimal.
QByteArray pdfText(const QString& text) {
    // Each UTF-16 unit becomes four upper-case hex digits: "é" gives 00E9, so the result is
    // <FEFF00E9>. Surrogate pairs go out as their two units.
    QByteArray out = "<FEFF";
    for (const QChar c : text) {
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    }
    return out + '>';
}

QByteArray trailerNumber(const QByteArray& trailer, const char* key) {
    // Captures the digits after the key, so "/Size 12" gives "12"; the first match in the trailer
    // wins.
    const QRegularExpression re(QStringLiteral("/%1\\s+(\\d+)").arg(QLatin1String(key)));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(trailer));
    if (!m.hasMatch()) {
        throw EngineError(
            QStringLiteral("The PDF writer left no /%1 in its trailer").arg(QLatin1String(key)));
    }
    return m.captured(1).toLatin1();
}

// The PDF writer's information dictionary holds a title and a creator only. An incremental
// update, appended after what the writer wrote, gives the dictionary's object all of `info`.
void appendInfo(QByteArray& pdf, const DocumentInfo& info, const QString& fallbackTitle) {
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    const qsizetype startxrefAt = pdf.lastIndexOf("startxref");
    // The last trailer and startxref are those of the writer's final section; anything else in
    // that order is an error.
    if (trailerAt < 0 || startxrefAt < trailerAt) {
        throw EngineError(QStringLiteral("The PDF writer left no trailer"));
    }
    const QByteArray trailer = pdf.mid(trailerAt, startxrefAt - trailerAt);
    const QByteArray infoObject = trailerNumber(trailer, "Info");
    // Skips the 9 characters of "startxref" to reach the offset of the writer's cross-reference
    // section, chained by /Prev below.
    const QByteArray previous = pdf.mid(startxrefAt + 9).trimmed().split('\n').value(0).trimmed();

    // The title falls back to the document's name, as the writer's own title does.
    QByteArray dictionary =
        "<<\n/Title " + pdfText(info.title.isEmpty() ? fallbackTitle : info.title);
    if (!info.subject.isEmpty()) {
        dictionary += "\n/Subject " + pdfText(info.subject);
    }
    if (!info.author.isEmpty()) {
        dictionary += "\n/Author " + pdfText(info.author);
    }
    if (!info.creator.isEmpty()) {
        dictionary += "\n/Creator " + pdfText(info.creator);
    }
    dictionary += "\n/Producer " + pdfText(QStringLiteral("Qt ") + QLatin1String(qVersion()));
    // A default DateTime omits the date; the time is written without a zone.
    if (info.created != core::DateTime()) {
        dictionary +=
            "\n/CreationDate (D:" +
            info.created.toQDateTime().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + ")";
    }
    dictionary += "\n>>";

    // The update must start on a line of its own after the writer's %%EOF.
    if (!pdf.endsWith('\n')) {
        pdf += '\n';
    }
    // The byte offset that the new cross-reference entry records for the object.
    const qsizetype objectAt = pdf.size();
    // The same object number at generation 0: this later definition replaces the writer's
    // information dictionary.
    pdf += infoObject + " 0 obj\n" + dictionary + "\nendobj\n";
    const qsizetype xrefAt = pdf.size();
    // A one-entry section: a 10-digit offset, generation 00000, in use, ending in a space and a
    // newline so each entry is 20 bytes.
    pdf += "xref\n" + infoObject + " 1\n" + QByteArray::number(objectAt).rightJustified(10, '0') +
           " 00000 n \n";
    // Size and Root are copied from the old trailer, because the update adds no new object number.
    pdf += "trailer\n<<\n/Size " + trailerNumber(trailer, "Size") + "\n/Info " + infoObject +
           " 0 R\n/Root " + trailerNumber(trailer, "Root") + " 0 R\n/Prev " + previous +
           "\n>>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
}

void paintPage(const Document& document, int pageIndex, QPainter& painter, FontCache& fonts) {
    // The message counts pages from one: index 3 names page 4.
    if (pageIndex < 0 || pageIndex >= document.pageCount()) {
        throw EngineError(Textos::tr("A página %1 não existe.").arg(pageIndex + 1));
    }
    QPaintDevice* device = painter.device();
    // Device units per millimetre from the logical resolution: 1200 dpi gives about 47.24.
    const double sx = device->logicalDpiX() / 25.4;
    const double sy = device->logicalDpiY() / 25.4;
    const auto toDevice = [&](const QRectF& mm) {
        return QRectF(mm.x() * sx, mm.y() * sy, mm.width() * sx, mm.height() * sy);
    };
    // save and restore hand the painter back to the caller in its earlier state.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Element& e : document.pages[pageIndex].elements) {
        const QRectF r = toDevice(e.rect);
        switch (e.kind) {
            case Element::Kind::Text:
                if (!e.text.isEmpty()) {
                    // The text margin is scaled by the horizontal factor only.
                    drawText(painter, fonts, e, r, kTextMargin * sx);
                }
                break;
            case Element::Kind::Line: {
                // Flat caps keep a rule from running past its ends. The line runs corner to corner
                // of its rect, so a zero height gives a horizontal rule.
                painter.setPen(QPen(e.color, e.penWidth * sy, Qt::SolidLine, Qt::FlatCap));
                painter.drawLine(r.topLeft(), r.bottomRight());
                break;
            }
            case Element::Kind::Rect:
                painter.fillRect(r, e.color);
                break;
            case Element::Kind::CheckBox: {
                painter.setPen(QPen(e.color, e.penWidth * sy));
                painter.setBrush(Qt::NoBrush);
                // The box is square, its side the smaller of the cell's two sides, at the cell's
                // top-left.
                const double side = std::min(r.width(), r.height());
                const QRectF box(r.x(), r.y(), side, side);
                painter.drawRect(box);
                if (e.checked) {
                    // The tick is two strokes inset by a fifth of the side: down to just left of
                    // centre near the bottom, then up to near the top-right.
                    const double m = side * 0.2;
                    painter.drawLine(QPointF(box.left() + m, box.center().y()),
                                     QPointF(box.center().x() - m / 2, box.bottom() - m));
                    painter.drawLine(QPointF(box.center().x() - m / 2, box.bottom() - m),
                                     QPointF(box.right() - m, box.top() + m));
                }
                break;
            }
        }
    }
    painter.restore();
}

}  // namespace

QPageLayout pageLayout(const PageSetup& page) {
    // QPageSize gets portrait dimensions and the layout carries the orientation, so 297 × 210
    // becomes 210 × 297 turned landscape.
    const QPageSize size(
        QSizeF(std::min(page.width, page.height), std::max(page.width, page.height)),
        QPageSize::Millimeter, QString(), QPageSize::FuzzyOrientationMatch);
    // Zero margins, because element positions are measured from the page's corner.
    return QPageLayout(size, page.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void paintPages(const Document& document, QPagedPaintDevice& device, QPainter& painter, int from,
                int to) {
    // One cache for the whole run, so texts repeated across pages are shaped once.
    FontCache fonts(&device);
    for (int i = from; i <= to; ++i) {
        // The device is already on its first page, so newPage is called only before the second and
        // later ones.
        if (i > from && !device.newPage()) {
            throw EngineError(
                Textos::tr("Não foi possível iniciar a página %1 da saída.").arg(i + 1));
        }
        paintPage(document, i, painter, fonts);
        // Must follow each page, or the cache keeps every layout of the document.
        fonts.endPage();
    }
}

void renderPage(const Document& document, int pageIndex, QPainter& painter) {
    // A fresh cache per call: single-page renders share nothing.
    FontCache fonts(painter.device());
    paintPage(document, pageIndex, painter, fonts);
}

QImage renderPageImage(const Document& document, int pageIndex, double dpi) {
    const double px = dpi / 25.4;
    // At least one pixel each way; A4 at 96 dpi is 794 × 1123 pixels.
    QImage image(qMax(1, qRound(document.page.width * px)),
                 qMax(1, qRound(document.page.height * px)), QImage::Format_ARGB32_Premultiplied);
    // Setting dots per metre makes the image's logical resolution equal dpi, so paintPage's
    // millimetre scale matches the image's size.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // The page starts white and the elements are drawn over it.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderPage(document, pageIndex, painter);
    return image;
}

void writePdf(const Document& document, QIODevice& output) {
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(document.info.title.isEmpty() ? document.name : document.info.title);
        writer.setCreator(document.info.creator);
        writer.setPageLayout(pageLayout(document.page));
        QPainter painter;
        if (!painter.begin(&writer)) {
            throw EngineError(Textos::tr("Não foi possível iniciar a saída em PDF."));
        }
        try {
            // For an empty document the range ends at -1 and no page is painted.
            paintPages(document, writer, painter, 0, document.pageCount() - 1);
        } catch (...) {
            // The painter is ended before the rethrow, while the writer and buffer still exist.
            painter.end();
            throw;
        }
        painter.end();
    }
    // Leaving the block destroyed the writer and finished the PDF, so pdf now holds the whole file
    // for appendInfo to extend.
    appendInfo(pdf, document.info, document.name);
    // A short write is an error carrying the output device's own message.
    if (output.write(pdf) != pdf.size()) {
        throw EngineError(
            Textos::tr("Não foi possível gravar o PDF: %1").arg(output.errorString()));
    }
}

void writePdf(const Document& document, const QString& path) {
    // The target is replaced only by the whole file: a failed run leaves it as it was.
    try {
        core::OutputFile file(path);
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        // The whole PDF is built in memory first, so a failure while painting leaves before
        // anything is written to the file.
        writePdf(document, pdf);
        file.write(pdf.data());
        file.commit();
    } catch (const core::WriteError& e) {
        // Only the file's write errors are converted; engine errors from the inner writePdf pass
        // through unchanged.
        throw EngineError(e.message());
    }
}

}  // namespace norva::engine
