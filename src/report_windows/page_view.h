#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QString>
#include <QVariantMap>
#include <list>
#include <utility>

#include "report_engine/document.h"

namespace norva {

// Shows one page of a filled document at a zoom inside scroll bars, with a margin of dead
// space around the page. Rendered pages are kept in a small cache keyed by page and scale,
// so paging back and forth through a long report repaints from memory.
class PageView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };

    explicit PageView(QWidget* parent = nullptr);
    ~PageView() override;

    // The document must outlive the view or be replaced first; nullptr clears the view.
    void setDocument(const engine::Document* document);
    const engine::Document* document() const { return document_; }

    int pageCount() const;
    // 1-based; 0 when there is no page.
    int absolutePageNo() const { return page_ + 1; }
    // Out-of-range numbers are clamped to the first or last page.
    void gotoPage(int pageNo);
    void firstPage() { gotoPage(1); }
    void priorPage() { gotoPage(absolutePageNo() - 1); }
    void nextPage() { gotoPage(absolutePageNo() + 1); }
    void lastPage() { gotoPage(pageCount()); }

    ZoomSetting zoomSetting() const { return zoomSetting_; }
    void setZoomSetting(ZoomSetting setting);
    int zoomPercentage() const { return zoomPercentage_; }
    // Switches to ZoomSetting::Percentage.
    void setZoomPercentage(int percent);
    // The scale actually in use, 1.0 being 96 dpi.
    double effectiveScale() const;

    QString statusText() const { return status_; }

    // Marks a place on a page (0-based page, millimetres), shows that page and scrolls the
    // place into view; the mark stays until cleared or another is set.
    void setHighlight(int pageIndex, const QRectF& rect);
    void clearHighlight();
    int highlightPage() const { return highlightPage_; }
    // Where the mark is drawn in the viewport now (empty when it is on another page).
    QRectF highlightViewportRect() const;

    // Space around the page, in pixels.
    static constexpr int kDeadSpace = 30;

    // Pages currently held by the cache (for tests and the benchmark).
    int cachedPages() const { return int(cache_.size()); }

    // Where an element of the current page shows in the viewport, in its pixels.
    QRectF viewportRect(const engine::Element& element) const;
    // The data key of the highlighted line (the one last clicked); empty when none.
    const QVariantMap& highlightedKey() const { return highlighted_; }

  signals:
    void pageChanged();
    void statusChanged();
    // A click on a line printed from data, or Enter on the highlighted one: the data key
    // the line was printed from.
    void lineActivated(const QVariantMap& key);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QSizeF pageSizePixels(double scale) const;  // at the given scale, logical pixels
    const QImage& pageImage(int pageIndex, double scale);
    void updateScrollBars();
    void setStatus(const QString& text);
    void updateStatus();

    QPointF pageOrigin(double scale) const;

    const engine::Document* document_ = nullptr;
    int page_ = -1;
    int highlightPage_ = -1;
    QRectF highlight_;
    ZoomSetting zoomSetting_ = ZoomSetting::PageWidth;
    int zoomPercentage_ = 100;
    QString status_;
    QVariantMap highlighted_;
    // Most recently used first.
    struct CacheEntry {
        int page;
        double scale;
        QImage image;
    };
    std::list<CacheEntry> cache_;
    static constexpr std::size_t kCacheSize = 12;
};

}  // namespace norva
