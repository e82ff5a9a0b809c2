/*
 * Searches a filled document's printed texts and drives a find bar over the preview. findText
 * folds case and accents on both sides, collects matching text elements page by page and orders
 * each page's hits by position. The bar runs a fresh search when the typed text differs from the
 * last one searched or no hit is current, starting from the page set by setCurrentPage. Later
 * presses step through the stored hits in a cycle. Editing the text or setting a document discards
 * the hits, and each step ends by emitting hitChosen or hitCleared.
 */
#include "report_windows/preview_find.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "forms/accessible_names.h"
#include "forms/toolbar_button.h"

namespace norva {

namespace {

// Lower case without accents, so that what is typed matches what is printed however either
// is written.
QString folded(const QString& text) {
    // Form D splits an accented letter into its base letter and a combining mark, which the loop
    // then drops: Página becomes pagina.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c.toLower());
    return out;
}

}  // namespace

std::vector<TextHit> findText(const engine::Document& document, const QString& text) {
    std::vector<TextHit> hits;
    // The search text is trimmed and folded once, and each element's text is folded again on every
    // search.
    const QString wanted = folded(text.trimmed());
    if (wanted.isEmpty())
        return hits;
    for (int page = 0; page < document.pageCount(); ++page) {
        const std::size_t first = hits.size();
        for (const engine::Element& e : document.pages[std::size_t(page)].elements)
            if (e.kind == engine::Element::Kind::Text && folded(e.text).contains(wanted))
                hits.push_back({page, e.rect});
        // Only this page's hits are sorted, from the index where they start, so pages stay in
        // order; within a page the top edge decides first, then the left edge on equal tops.
        std::sort(hits.begin() + std::ptrdiff_t(first), hits.end(),
                  [](const TextHit& a, const TextHit& b) {
                      return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top()
                                                          : a.rect.left() < b.rect.left();
                  });
    }
    return hits;
}

PreviewFindBar::PreviewFindBar(QWidget* parent) : QWidget(parent) {
    edtLocalizar = new QLineEdit(this);
    edtLocalizar->setObjectName(QStringLiteral("edtLocalizar"));
    edtLocalizar->setClearButtonEnabled(true);
    edtLocalizar->setFixedWidth(160);
    // The filter lets Enter and Shift+Enter in the box drive the search.
    edtLocalizar->installEventFilter(this);
    btnAnterior = makeToolBarButton(QStringLiteral("btnAnterior"), QString(), QString(),
                                    Glyph::PriorPage, QSize(25, 25), this);
    btnProximo = makeToolBarButton(QStringLiteral("btnProximo"), QString(), QString(),
                                   Glyph::NextPage, QSize(25, 25), this);
    lblLocalizar = new QLabel(this);
    lblLocalizar->setObjectName(QStringLiteral("lblLocalizar"));
    lblLocalizar->setMinimumWidth(90);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    row->addWidget(edtLocalizar);
    row->addWidget(btnAnterior);
    row->addWidget(btnProximo);
    row->addWidget(lblLocalizar);

    connect(btnAnterior, &QToolButton::clicked, this, &PreviewFindBar::findPrevious);
    connect(btnProximo, &QToolButton::clicked, this, &PreviewFindBar::findNext);
    // Any edit drops the stored hits, so the next Enter searches the new text; hitCleared is sent
    // only if a hit was being shown.
    connect(edtLocalizar, &QLineEdit::textChanged, this, [this] {
        if (current_ >= 0)
            emit hitCleared();
        hits_.clear();
        current_ = -1;
        searched_.clear();
        lblLocalizar->clear();
    });
    retranslateUi();
}

void PreviewFindBar::retranslateUi() {
    edtLocalizar->setPlaceholderText(tr("Código ou nome"));
    edtLocalizar->setToolTip(
        tr("Localizar um texto no relatório (Enter: próximo, Shift+Enter: "
           "anterior)"));
    btnAnterior->setToolTip(tr("Ocorrência anterior"));
    btnProximo->setToolTip(tr("Próxima ocorrência"));
    edtLocalizar->setAccessibleName(tr("Localizar no relatório"));
    nameControls(this);
    // Refreshes the position label in the new language.
    showPosition();
}

void PreviewFindBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

bool PreviewFindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtLocalizar && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ShiftModifier)
                findPrevious();
            else
                findNext();
            // The key is consumed so the box does not handle Enter as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewFindBar::setDocument(const engine::Document* document) {
    document_ = document;
    hits_.clear();
    current_ = -1;
    searched_.clear();
    lblLocalizar->clear();
}

TextHit PreviewFindBar::currentHit() const {
    // A default hit has page -1 and an empty rectangle.
    return current_ >= 0 ? hits_[std::size_t(current_)] : TextHit{};
}

void PreviewFindBar::findNext() {
    step(+1);
}

void PreviewFindBar::findPrevious() {
    step(-1);
}

void PreviewFindBar::step(int direction) {
    if (!document_)
        return;
    const QString text = edtLocalizar->text().trimmed();
    if (text.isEmpty())
        return;
    // Taken before any fresh search; it is used only when stepping through the hits already found.
    const int count = int(hits_.size());
    // A fresh search runs when the text changed, or when nothing is current, as after an empty
    // result.
    if (text != searched_ || current_ < 0) {
        searched_ = text;
        hits_ = findText(*document_, text);
        const int page = currentPage_ - 1;
        // The first hit on or after the page shown (before it, going back).
        current_ = -1;
        const int n = int(hits_.size());
        if (direction > 0) {
            // With hits on pages 0, 2 and 5 and page 3 shown (index 2), forward starts at the hit
            // on page index 2, which is hit 1. With page 7 shown, no hit qualifies and it wraps to
            // hit 0.
            for (int i = 0; i < n && current_ < 0; ++i)
                if (hits_[std::size_t(i)].page >= page)
                    current_ = i;
            if (current_ < 0 && n > 0)
                current_ = 0;
        } else {
            // Backward takes the last hit on or before the shown page; when there is none, it
            // takes the last hit of all.
            for (int i = n - 1; i >= 0 && current_ < 0; --i)
                if (hits_[std::size_t(i)].page <= page)
                    current_ = i;
            if (current_ < 0 && n > 0)
                current_ = n - 1;
        }
    } else if (count > 0) {
        // Adding count keeps the result non-negative: going back from hit 0 of 15 gives (0 - 1 +
        // 15) % 15 = 14.
        current_ = (current_ + direction + count) % count;
    }
    showPosition();
    if (current_ >= 0)
        emit hitChosen(hits_[std::size_t(current_)]);
    else
        emit hitCleared();
}

void PreviewFindBar::showPosition() {
    // The label is empty before any search, says Não encontrado when the search found nothing, and
    // otherwise shows the 1-based position among the hits.
    if (searched_.isEmpty())
        lblLocalizar->clear();
    else if (hits_.empty())
        lblLocalizar->setText(tr("Não encontrado"));
    else
        lblLocalizar->setText(tr("%1 de %2").arg(current_ + 1).arg(hits_.size()));
}

}  // namespace norva
