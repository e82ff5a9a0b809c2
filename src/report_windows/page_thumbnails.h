#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QListView>
#include <QPixmap>

#include "report_engine/document.h"

namespace norva {

// The pages of a document as small pictures. A page is drawn only when the list asks for its
// picture (when it scrolls into view); the pictures drawn last are kept.
class PageThumbnailModel : public QAbstractListModel {
    Q_OBJECT

  public:
    explicit PageThumbnailModel(QObject* parent = nullptr);

    // The document must outlive the model or be replaced first; nullptr empties it.
    void setDocument(const engine::Document* document);
    void setThumbnailWidth(int pixels);
    QSize thumbnailSize() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Pages drawn since the document was set (for tests and the benchmark).
    int drawnPages() const { return drawn_; }

  private:
    const engine::Document* document_ = nullptr;
    int width_ = 100;
    mutable QCache<int, QPixmap> cache_{120};
    mutable int drawn_ = 0;
};

// The side panel of the preview: one picture per page, the current page selected and kept
// in view; a click on a picture asks for its page.
class PageThumbnails : public QListView {
    Q_OBJECT

  public:
    explicit PageThumbnails(QWidget* parent = nullptr);

    void setDocument(const engine::Document* document);
    PageThumbnailModel* thumbnailModel() const { return model_; }
    // 1-based; the current page of the viewer.
    void setCurrentPage(int pageNo);
    int currentPage() const;

  signals:
    void pageRequested(int pageNo);

  private:
    PageThumbnailModel* model_;
    bool following_ = false;
};

}  // namespace norva
