/*
 * Supplies a list view with one framed picture per page of a filled document and shows them as a
 * fixed-width column. The model renders a page only when the view asks for its decoration, and
 * keeps up to 120 pictures in a QCache keyed by page index. Changing the document or the width
 * resets the model and empties the cache. The view sizes its icons from the model's thumbnail
 * size, follows the viewer's current page, and turns a click into a 1-based page request.
 */
#include "report_windows/page_thumbnails.h"

#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>

#include "report_engine/render.h"

namespace norva {

PageThumbnailModel::PageThumbnailModel(QObject* parent) : QAbstractListModel(parent) {}

void PageThumbnailModel::setDocument(const engine::Document* document) {
    // The reset tells attached views to drop every row and picture, and the count of drawn pages
    // restarts with the new document.
    beginResetModel();
    document_ = document;
    cache_.clear();
    drawn_ = 0;
    endResetModel();
}

void PageThumbnailModel::setThumbnailWidth(int pixels) {
    beginResetModel();
    // Widths below 16 pixels are raised to 16; the cached pictures were drawn at the old width, so
    // they are dropped.
    width_ = std::max(16, pixels);
    cache_.clear();
    endResetModel();
}

QSize PageThumbnailModel::thumbnailSize() const {
    // Without a usable page width the height falls back to the A4 ratio: 100 pixels wide gives 100
    // * 297 / 210 = 141 high, because integer division drops the fraction.
    if (!document_ || document_->page.width <= 0)
        return {width_, width_ * 297 / 210};
    return {width_, int(width_ * document_->page.height / document_->page.width)};
}

int PageThumbnailModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !document_ ? 0 : document_->pageCount();
}

QVariant PageThumbnailModel::data(const QModelIndex& index, int role) const {
    if (!document_ || !index.isValid() || index.row() >= document_->pageCount())
        return {};
    const int page = index.row();
    switch (role) {
        case Qt::DisplayRole:
            return QString::number(page + 1);
        case Qt::DecorationRole: {
            if (const QPixmap* cached = cache_.object(page))
                return *cached;
            const QSize size = thumbnailSize();
            // The dots per inch that make the page width come out at the thumbnail width: 100
            // pixels over a 210 mm page (8.27 in) is about 12.1 dpi.
            const double dpi = size.width() / (document_->page.width / 25.4);
            QImage image = engine::renderPageImage(*document_, page, dpi);
            // Drawn at the picture's own size, framed so a blank page still shows.
            QPixmap pixmap = QPixmap::fromImage(
                image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            QPainter painter(&pixmap);
            painter.setPen(Qt::gray);
            painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
            painter.end();
            ++drawn_;
            // The cache takes the new pixmap with cost 1, so at most 120 pictures are held and the
            // least recently used goes first; the pixmap returned is a separate value.
            cache_.insert(page, new QPixmap(pixmap));
            return pixmap;
        }
        case Qt::ToolTipRole:
            return tr("Página %1").arg(page + 1);
        case Qt::TextAlignmentRole:
            return int(Qt::AlignHCenter | Qt::AlignBottom);
        default:
            return {};
    }
}

PageThumbnails::PageThumbnails(QWidget* parent)
    : QListView(parent), model_(new PageThumbnailModel(this)) {
    setModel(model_);
    // One column of pictures, each with its page number under it.
    setViewMode(QListView::IconMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);  // only the pictures in view are drawn
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSpacing(6);
    setIconSize(model_->thumbnailSize());
    setFocusPolicy(Qt::NoFocus);
    // Room for the picture, the spacing on both sides, a vertical scroll bar and the frame on both
    // sides, plus 8 pixels; the horizontal bar is off, so the column never scrolls sideways.
    setFixedWidth(model_->thumbnailSize().width() + 2 * spacing() +
                  style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * frameWidth() + 8);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        // A click while the view is being moved to follow the viewer asks for no page.
        if (!following_)
            emit pageRequested(index.row() + 1);
    });
}

void PageThumbnails::setDocument(const engine::Document* document) {
    model_->setDocument(document);
    setIconSize(model_->thumbnailSize());
    // Selects the first page; with no document the index is invalid and nothing is selected.
    setCurrentPage(1);
}

void PageThumbnails::setCurrentPage(int pageNo) {
    const QModelIndex index = model_->index(pageNo - 1, 0);
    if (!index.isValid())
        return;
    // The flag is true only while the selection and scroll change, and it goes back to its old
    // value when the method returns.
    const QScopedValueRollback<bool> follow(following_, true);
    setCurrentIndex(index);
    scrollTo(index, QAbstractItemView::EnsureVisible);
}

int PageThumbnails::currentPage() const {
    return currentIndex().isValid() ? currentIndex().row() + 1 : 0;
}

}  // namespace norva
