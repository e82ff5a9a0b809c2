/*
 * Displays one page of a filled document inside a scroll area and paints a rendered image of the
 * current page with a dead-space margin. The scale comes from the zoom setting and the viewport
 * size. Rendered images come from a most-recently-used list of up to 12 entries keyed by page
 * index and scale. Page changes emit pageChanged and refresh the status text, and scroll ranges
 * are recomputed on document, zoom and size changes. Two marks are drawn over the page: a find
 * highlight placed in millimetres, and a shaded band over every element sharing the data key of
 * the line last clicked, which a click or Enter reports through lineActivated.
 */
#include "report_windows/page_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "report_engine/render.h"

namespace norva {

namespace {
// 96 dpi over 25.4 mm per inch gives about 3.78 logical pixels per millimetre at scale 1.
constexpr double kPixelsPerMm = 96.0 / 25.4;
}

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    updateScrollBars();
}

PageView::~PageView() = default;

void PageView::setDocument(const engine::Document* document) {
    document_ = document;
    highlightPage_ = -1;
    cache_.clear();
    highlighted_.clear();
    // The view opens on the first page, or on none (-1) when the document is empty or null; the
    // cached images and marks of the old document were cleared above.
    page_ = pageCount() > 0 ? 0 : -1;
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    emit pageChanged();
    updateStatus();
}

void PageView::updateStatus() {
    setStatus(page_ >= 0 ? tr("Página %1 de %2").arg(page_ + 1).arg(pageCount()) : QString());
}

void PageView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        updateStatus();
    QAbstractScrollArea::changeEvent(event);
}

int PageView::pageCount() const {
    return document_ ? document_->pageCount() : 0;
}

void PageView::gotoPage(int pageNo) {
    if (pageCount() == 0) {
        return;
    }
    // Clamped to the pages there are: with 5 pages, 0 goes to page 1 and 9 to page 5. The same
    // page again repaints nothing and emits nothing.
    const int index = std::clamp(pageNo, 1, pageCount()) - 1;
    if (index == page_) {
        return;
    }
    page_ = index;
    viewport()->update();
    emit pageChanged();
    updateStatus();
}

void PageView::setZoomSetting(ZoomSetting setting) {
    zoomSetting_ = setting;
    updateScrollBars();
    viewport()->update();
}

void PageView::setZoomPercentage(int percent) {
    // Kept between 1 and 1000 percent.
    zoomPercentage_ = std::clamp(percent, 1, 1000);
    setZoomSetting(ZoomSetting::Percentage);
}

double PageView::effectiveScale() const {
    if (!document_) {
        return zoomPercentage_ / 100.0;
    }
    const QSizeF page = pageSizePixels(1.0);
    // The space left once the dead space on both sides is taken away, at least 1 pixel. An
    // 800-pixel-wide viewport leaves 740, so a 210 mm page (793.7 pixels at scale 1) fits its
    // width at 740 / 793.7 = 0.93.
    const double availW = std::max(1, viewport()->width() - 2 * kDeadSpace);
    const double availH = std::max(1, viewport()->height() - 2 * kDeadSpace);
    switch (zoomSetting_) {
        case ZoomSetting::PageWidth:
            return availW / page.width();
        case ZoomSetting::WholePage:
            return std::min(availW / page.width(), availH / page.height());
        case ZoomSetting::Percentage:
            break;
    }
    // Percentage falls through to the stored percent.
    return zoomPercentage_ / 100.0;
}

QSizeF PageView::pageSizePixels(double scale) const {
    if (!document_) {
        return {};
    }
    return {document_->page.width * kPixelsPerMm * scale,
            document_->page.height * kPixelsPerMm * scale};
}

const QImage& PageView::pageImage(int pageIndex, double scale) {
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        // The scale must match exactly, so each zoom level keeps its own images; a hit moves the
        // entry to the front so it is evicted last.
        if (it->page == pageIndex && it->scale == scale) {
            cache_.splice(cache_.begin(), cache_, it);
            return cache_.front().image;
        }
    }
    const qreal ratio = devicePixelRatioF();
    // The page is rendered at the screen's pixel ratio and then marked with it, so the image is
    // sharp on high-density screens yet drawn at its logical size.
    QImage image = engine::renderPageImage(*document_, pageIndex, 96.0 * scale * ratio);
    image.setDevicePixelRatio(ratio);
    cache_.push_front({pageIndex, scale, std::move(image)});
    // Past 12 entries, the least recently used one at the back is dropped.
    if (cache_.size() > kCacheSize) {
        cache_.pop_back();
    }
    return cache_.front().image;
}

void PageView::updateScrollBars() {
    const QSizeF page = pageSizePixels(effectiveScale());
    const int contentW = int(std::ceil(page.width())) + 2 * kDeadSpace;
    const int contentH = int(std::ceil(page.height())) + 2 * kDeadSpace;
    const QSize view = viewport()->size();
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
    // The range is how far the page plus dead space overflows the viewport; when it fits, or there
    // is no document, the bars do not move.
    horizontalScrollBar()->setRange(0, document_ ? std::max(0, contentW - view.width()) : 0);
    verticalScrollBar()->setRange(0, document_ ? std::max(0, contentH - view.height()) : 0);
}

void PageView::setStatus(const QString& text) {
    if (text != status_) {
        status_ = text;
        emit statusChanged();
    }
}

void PageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// The scroll amounts are not used, because paintEvent places the page from the scroll bar values
// each time.
void PageView::scrollContentsBy(int, int) {
    viewport()->update();
}

void PageView::setHighlight(int pageIndex, const QRectF& rect) {
    if (pageIndex < 0 || pageIndex >= pageCount())
        return clearHighlight();
    highlightPage_ = pageIndex;
    highlight_ = rect;
    // The mark's page is shown before scrolling, since the mark is drawn only when it is on the
    // current page.
    gotoPage(pageIndex + 1);
    // Scroll so the mark sits a third down the view, or as near as the page allows.
    const double scale = effectiveScale();
    const double top = kDeadSpace + rect.top() * kPixelsPerMm * scale;
    const double left = rect.left() * kPixelsPerMm * scale;
    QScrollBar* v = verticalScrollBar();
    // The view scrolls vertically only when the mark is not wholly in view, and the scroll bar
    // keeps the value within its range.
    if (top < v->value() ||
        top + rect.height() * kPixelsPerMm * scale > v->value() + viewport()->height())
        v->setValue(int(top - viewport()->height() / 3));
    QScrollBar* h = horizontalScrollBar();
    // The view scrolls horizontally only when the mark's left edge falls outside the view.
    if (left < h->value() || left > h->value() + viewport()->width() - 2 * kDeadSpace)
        h->setValue(int(left));
    viewport()->update();
}

void PageView::clearHighlight() {
    if (highlightPage_ < 0)
        return;
    highlightPage_ = -1;
    viewport()->update();
}

QPointF PageView::pageOrigin(double scale) const {
    const QSizeF size = pageSizePixels(scale);
    // A page narrower than the view is centred; a wider one scrolls.
    const double x = std::max<double>(kDeadSpace, (viewport()->width() - size.width()) / 2.0) -
                     horizontalScrollBar()->value();
    // The top is fixed at the dead space; only the scroll moves it.
    const double y = kDeadSpace - verticalScrollBar()->value();
    return {x, y};
}

QRectF PageView::highlightViewportRect() const {
    if (highlightPage_ < 0 || highlightPage_ != page_)
        return {};
    const double scale = effectiveScale();
    const double k = kPixelsPerMm * scale;
    // Millimetres on the page times pixels per millimetre, offset by where the page starts in the
    // viewport.
    return QRectF(pageOrigin(scale) + highlight_.topLeft() * k, highlight_.size() * k);
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    if (!document_ || page_ < 0) {
        return;
    }
    const double scale = effectiveScale();
    const QImage& image = pageImage(page_, scale);
    const QSizeF size = pageSizePixels(scale);
    const QPointF origin = pageOrigin(scale);
    // The image carries its device pixel ratio, so it is drawn at the same logical size as the
    // frame drawn next.
    painter.drawImage(origin, image);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(QRectF(origin, size).adjusted(-1, -1, 0, 0));
    const QRectF mark = highlightViewportRect();
    if (!mark.isEmpty()) {
        painter.setPen(QPen(QColor(230, 120, 0), 1.5));
        painter.setBrush(QColor(255, 220, 0, 90));
        // Grown by 2 pixels on each side and 1 pixel above and below around the marked place.
        painter.drawRect(mark.adjusted(-2, -1, 2, 1));
    }
    if (!highlighted_.isEmpty()) {
        QRectF line;
        // Every element printed from the same data key adds its rectangle, so the shade covers the
        // whole line as one band.
        for (const engine::Element& e : document_->pages[size_t(page_)].elements)
            if (e.dataKey == highlighted_)
                line |= viewportRect(e);
        QColor shade = palette().color(QPalette::Highlight);
        shade.setAlpha(60);
        painter.fillRect(line, shade);
    }
}

QRectF PageView::viewportRect(const engine::Element& element) const {
    const double pixels = kPixelsPerMm * effectiveScale();
    const QRectF& r = element.rect;
    return {pageOrigin(effectiveScale()) + QPointF(r.x() * pixels, r.y() * pixels),
            QSizeF(r.width() * pixels, r.height() * pixels)};
}

// A click anywhere along a line printed from data highlights it and opens what is behind it.
void PageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !document_ || page_ < 0) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPointF at = event->position();
    // Only the vertical position is compared, so a click anywhere across the line's height selects
    // it; the first element in page order that carries a data key and spans that height wins.
    for (const engine::Element& e : document_->pages[size_t(page_)].elements) {
        if (e.dataKey.isEmpty())
            continue;
        const QRectF r = viewportRect(e);
        if (at.y() >= r.top() && at.y() < r.bottom()) {
            highlighted_ = e.dataKey;
            viewport()->update();
            emit lineActivated(highlighted_);
            return;
        }
    }
    // A click that hits no data line leaves the highlighted key as it was.
    QAbstractScrollArea::mousePressEvent(event);
}

void PageView::keyPressEvent(QKeyEvent* event) {
    // Enter sends the highlighted line's key again without a click; other keys scroll as usual.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !highlighted_.isEmpty()) {
        emit lineActivated(highlighted_);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

}  // namespace norva
