#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>
#include <vector>

#include "report_engine/document.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace norva {

class ToolBarButton;

// A printed text that holds what was searched for: its page (0-based) and its place on the
// page in millimetres.
struct TextHit {
    int page = -1;
    QRectF rect;
    bool operator==(const TextHit& other) const { return page == other.page && rect == other.rect; }
};

// The texts of the document that contain `text`, page by page, top to bottom and left to
// right. Case and accents are ignored (acao finds AÇÃO); an empty text finds nothing.
std::vector<TextHit> findText(const engine::Document& document, const QString& text);

// Find across the pages of a preview: the text box with next and previous. The first find of a
// text starts from the page being shown; Enter finds the next hit, Shift+Enter the previous,
// going round at either end. The bar says where it stands ("2 de 15") or that nothing was
// found.
class PreviewFindBar : public QWidget {
    Q_OBJECT

  public:
    explicit PreviewFindBar(QWidget* parent = nullptr);

    QLineEdit* edtLocalizar;
    ToolBarButton* btnAnterior;
    ToolBarButton* btnProximo;
    QLabel* lblLocalizar;

    // The document must outlive the bar or be replaced first.
    void setDocument(const engine::Document* document);
    // The page being shown (1-based), where the first find of a text starts.
    void setCurrentPage(int pageNo) { currentPage_ = pageNo; }

    void findNext();
    void findPrevious();
    // The hit shown now; page -1 when none.
    TextHit currentHit() const;

  signals:
    void hitChosen(const TextHit& hit);
    // The text changed or found nothing: no hit is shown any more.
    void hitCleared();

  protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void retranslateUi();
    void step(int direction);
    void showPosition();

    const engine::Document* document_ = nullptr;
    int currentPage_ = 1;
    QString searched_;
    std::vector<TextHit> hits_;
    int current_ = -1;
};

}  // namespace norva
