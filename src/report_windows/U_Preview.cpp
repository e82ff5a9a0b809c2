/*
 * Shows a filled report document in a maximised modal window with page navigation, a page-number
 * box, a zoom list, a find bar, page thumbnails and a status strip. setDocument keeps the window's
 * own copy of the document and gives the viewer, the thumbnails and the find bar a pointer to it,
 * so all three must be detached before that copy changes or is destroyed. Page changes in the
 * viewer flow back into the page box, the thumbnails and the find bar. The page box, the buttons,
 * the menu shortcuts and the find hits drive the viewer. The zoom chosen is kept for the session
 * in a file-level variable and applied again each time a window is shown.
 */
#include "report_windows/U_Preview.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <iterator>
#include <memory>

#include "forms/NumEdit.h"
#include "forms/accessible_names.h"
#include "forms/dispatch.h"
#include "forms/toolbar_button.h"
#include "report_engine/render.h"
#include "report_engine/report.h"
#include "report_windows/U_RelatorioExportar.h"
#include "report_windows/page_thumbnails.h"
#include "report_windows/preview_find.h"
#include "report_windows/printing.h"
#include "services/modal_hook.h"

namespace norva {

namespace {

// The zoom list, in the order its positions are read; the percentages are not translated.
const char* const kZoomItems[] = {
    QT_TRANSLATE_NOOP("norva::TF_Preview", "Largura da Página"),
    QT_TRANSLATE_NOOP("norva::TF_Preview", "Página Inteira"),
    QT_TRANSLATE_NOOP("norva::TF_Preview", "Tamanho Normal"),
    "10%",
    "25%",
    "50%",
    "75%",
    "100%",
    "150%",
};
// How many leading items of kZoomItems are words; retranslateUi renames only these, and the
// percentages keep their text.
constexpr int kZoomWorded = 3;

// The zoom chosen last; the next preview of the session opens with it.
int lastZoomItem = 0;

// Builds a column with a centred caption over a sunken frame and returns the outer widget. The
// caption label and the frame come back through `title` and `inner`, and the caller gives the
// frame its own layout and contents.
QWidget* titledPanel(QWidget* parent, const QString& name, QLabel*& title, const QString& caption,
                     QWidget*& inner, const QString& innerName) {
    auto* outer = new QWidget(parent);
    outer->setObjectName(name);
    auto* layout = new QVBoxLayout(outer);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(1);
    title = new QLabel(caption, outer);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* frame = new QFrame(outer);
    frame->setObjectName(innerName);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    layout->addWidget(frame);
    inner = frame;
    return outer;
}

}  // namespace

// Builds the tool bar (Sair, Imprime, Exportar, then the paging, zoom and find panels), the
// thumbnails beside the viewer and the status strip. Then come the pop-up menu and keys and the
// connections. The texts are set last through retranslateUi, which needs every control to exist.
TF_Preview::TF_Preview(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Preview"));
    setFont(windowFont());
    resize(979, 692);
    // The window opens maximised; the resize only gives the size it has once restored.
    setWindowState(windowState() | Qt::WindowMaximized);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(2);
    B_Sair = makeToolBarButton(QStringLiteral("B_Sair"), QString(), QString(), Glyph::Exit,
                               QSize(87, 50), ToolBar1);
    B_Imprime = makeToolBarButton(QStringLiteral("B_Imprime"), QString(), QString(), Glyph::Print,
                                  QSize(87, 50), ToolBar1);
    B_Exportar = makeToolBarButton(QStringLiteral("B_Exportar"), QString(), QString(),
                                   Glyph::Export, QSize(87, 50), ToolBar1);
    bar->addWidget(B_Sair);
    bar->addWidget(B_Imprime);
    bar->addWidget(B_Exportar);

    QWidget* pagingInner = nullptr;
    Panel4 = titledPanel(ToolBar1, QStringLiteral("Panel4"), Label2, QString(), pagingInner,
                         QStringLiteral("Panel2"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Panel2 = pagingInner;
    auto* paging = new QHBoxLayout(Panel2);
    paging->setContentsMargins(2, 2, 2, 2);
    paging->setSpacing(1);
    // The four page buttons share size and parent; the name given becomes the object name.
    auto navButton = [this](const char* name, Glyph glyph) {
        return makeToolBarButton(QString::fromLatin1(name), QString(), QString(), glyph,
                                 QSize(25, 25), Panel2);
    };
    SpeedButton3 = navButton("SpeedButton3", Glyph::FirstPage);
    SpeedButton4 = navButton("SpeedButton4", Glyph::PriorPage);
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->SetDecimals(0);
    NumEdit1->SetAlignment(TNumEdit::taCenter);
    NumEdit1->SetShowSeparator(true);
    NumEdit1->SetValue(1);
    QFont bold = NumEdit1->font();
    bold.setBold(true);
    NumEdit1->setFont(bold);
    NumEdit1->setFixedSize(60, 25);
    // The window's own keys (Ctrl+Z is the zoom list) win over the box's editing keys.
    NumEdit1->installEventFilter(this);
    SpeedButton5 = navButton("SpeedButton5", Glyph::NextPage);
    SpeedButton6 = navButton("SpeedButton6", Glyph::LastPage);
    for (QWidget* w : {static_cast<QWidget*>(SpeedButton3), static_cast<QWidget*>(SpeedButton4),
                       static_cast<QWidget*>(NumEdit1), static_cast<QWidget*>(SpeedButton5),
                       static_cast<QWidget*>(SpeedButton6)}) {
        paging->addWidget(w);
    }
    bar->addWidget(Panel4);

    QWidget* zoomInner = nullptr;
    QWidget* zoomPanel = titledPanel(ToolBar1, QStringLiteral("Panel3Outer"), Label3, QString(),
                                     zoomInner, QStringLiteral("Panel3"));
    Label3->setObjectName(QStringLiteral("Label3"));
    Panel3 = zoomInner;
    auto* zoomLayout = new QHBoxLayout(Panel3);
    zoomLayout->setContentsMargins(2, 2, 2, 2);
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setEditable(false);
    // All nine items are added with their source text; retranslateUi then translates the first
    // three in place.
    for (const char* item : kZoomItems)
        AdrockComboBox1->addItem(QString::fromUtf8(item));
    zoomLayout->addWidget(AdrockComboBox1);
    bar->addWidget(zoomPanel);

    QWidget* findInner = nullptr;
    Panel5 = titledPanel(ToolBar1, QStringLiteral("Panel5"), Label5, QString(), findInner,
                         QStringLiteral("Panel5Inner"));
    Label5->setObjectName(QStringLiteral("Label5"));
    FindBar = new PreviewFindBar(findInner);
    FindBar->setObjectName(QStringLiteral("FindBar"));
    auto* findLayout = new QHBoxLayout(findInner);
    findLayout->setContentsMargins(0, 0, 0, 0);
    findLayout->addWidget(FindBar);
    bar->addWidget(Panel5);
    // The stretch keeps the panels packed at the left of the bar.
    bar->addStretch(1);
    root->addWidget(ToolBar1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    root->addWidget(line);

    auto* pages = new QHBoxLayout();
    pages->setContentsMargins(0, 0, 0, 0);
    pages->setSpacing(0);
    Thumbnails = new PageThumbnails(this);
    Thumbnails->setObjectName(QStringLiteral("Thumbnails"));
    ppViewer1 = new PageView(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    pages->addWidget(Thumbnails);
    // Stretch factor 1 gives the viewer all the width the thumbnails leave.
    pages->addWidget(ppViewer1, 1);
    root->addLayout(pages, 1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    auto* status = new QHBoxLayout(Panel1);
    status->setContentsMargins(4, 0, 4, 0);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont statusFont = L_Status->font();
    statusFont.setBold(true);
    L_Status->setFont(statusFont);
    status->addWidget(L_Status);
    root->addWidget(Panel1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Adds a menu item with a window-wide shortcut that calls the given member handler, and
    // returns the action.
    auto addItem = [this](const char* name, const QString& text, const QKeySequence& key,
                          void (TF_Preview::*handler)()) {
        QAction* action = PopupMenu1->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        addAction(action);  // shortcuts work without the menu open
        return action;
    };
    Imprime1 = addItem("Imprime1", QString(), QKeySequence(Qt::CTRL | Qt::Key_P),
                       &TF_Preview::Imprime1Click);
    PopupMenu1->addSeparator();
    Irparapgina1 = addItem("Irparapgina1", QString(), QKeySequence(Qt::CTRL | Qt::Key_G),
                           &TF_Preview::Irparapgina1Click);
    Zoom1 =
        addItem("Zoom1", QString(), QKeySequence(Qt::CTRL | Qt::Key_Z), &TF_Preview::Zoom1Click);
    PopupMenu1->addSeparator();
    Sair1 = addItem("Sair1", QString(), QKeySequence(Qt::Key_Escape), &TF_Preview::Sair1Click);
    // Esc is the window's key, not a shortcut (keyPressEvent): under a window manager the
    // key that closes the zoom list comes back to the shortcut map once the list is gone,
    // and would close the window too. The menu still shows it.
    Sair1->setShortcutContext(Qt::WidgetShortcut);
    // Taking the action off the window also keeps Esc out of the shortcut check in eventFilter,
    // which walks the window's actions.
    removeAction(Sair1);

    // Find keys, outside the menu: Ctrl+F to the find box, F3 and Shift+F3 through the hits.
    auto addKey = [this](const QKeySequence& key, auto handler) {
        auto* action = new QAction(this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
    };
    addKey(QKeySequence::Find, [this] {
        FindBar->edtLocalizar->setFocus(Qt::ShortcutFocusReason);
        FindBar->edtLocalizar->selectAll();
    });
    addKey(QKeySequence(Qt::Key_F3), [this] { FindBar->findNext(); });
    addKey(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { FindBar->findPrevious(); });

    connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    connectHandler(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
    connect(NumEdit1, &TNumEdit::OnEnter, this, [this] { NumEdit1Enter(); });
    connect(NumEdit1, &TNumEdit::OnExit, this, [this] { NumEdit1Exit(); });
    connect(NumEdit1, &TNumEdit::OnKeyDown, this,
            [this](int& key, Qt::KeyboardModifiers shift) { NumEdit1KeyDown(key, shift); });
    connect(ppViewer1, &PageView::pageChanged, this, [this] { ppViewer1PageChange(); });
    connect(ppViewer1, &PageView::statusChanged, this, [this] { ppViewer1StatusChange(); });
    connectHandler(B_Exportar, &QToolButton::clicked, this, [this] { B_ExportarClick(); });
    // A thumbnail click moves the viewer, whose pageChanged then updates the page box, the
    // thumbnails and the find bar through ppViewer1PageChange.
    connect(Thumbnails, &PageThumbnails::pageRequested, this,
            [this](int pageNo) { ppViewer1->gotoPage(pageNo); });
    // A chosen hit moves the viewer to the hit's page and marks its rectangle; clearing the hits
    // removes the mark.
    connect(FindBar, &PreviewFindBar::hitChosen, this,
            [this](const TextHit& hit) { ppViewer1->setHighlight(hit.page, hit.rect); });
    connect(FindBar, &PreviewFindBar::hitCleared, ppViewer1, &PageView::clearHighlight);
    // FormShow sets the index by code with selectingZoom_ raised, so that selection neither stores
    // the zoom again, applies it a second time nor moves the focus.
    connect(AdrockComboBox1, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!selectingZoom_) {
            AdrockComboBox1Change();
        }
    });
    retranslateUi();
}

void TF_Preview::retranslateUi() {
    setWindowTitle(tr("Visualização"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a janela"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    B_Exportar->setText(tr("E&xportar"));
    B_Exportar->setToolTip(tr("Exportar o relatório para PDF ou planilha"));
    Label5->setText(tr("Localizar"));
    Label2->setText(tr("Paginação"));
    SpeedButton3->setToolTip(tr("Primeira página"));
    SpeedButton4->setToolTip(tr("Página anterior"));
    NumEdit1->setToolTip(tr("Ir para a página ..."));
    SpeedButton5->setToolTip(tr("Próxima página"));
    SpeedButton6->setToolTip(tr("Última página"));
    Label3->setText(tr("Zoom"));
    AdrockComboBox1->setToolTip(tr("Zoom"));
    // Renaming the items keeps the selection and applies no zoom.
    for (int i = 0; i < kZoomWorded; ++i)
        AdrockComboBox1->setItemText(i, tr(kZoomItems[i]));
    Imprime1->setText(tr("Imprime"));
    Irparapgina1->setText(tr("Ir para página ..."));
    Zoom1->setText(tr("Zoom"));
    Sair1->setText(tr("Sair"));
    // Controls without a caption to read; the icon-only page buttons go by their tool tips.
    NumEdit1->setAccessibleName(tr("Número da página"));
    ppViewer1->setAccessibleName(tr("Páginas do relatório"));
    Thumbnails->setAccessibleName(tr("Miniaturas das páginas"));
    nameControls(this);
}

void TF_Preview::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Members are destroyed before the base class deletes the child widgets. The viewer, thumbnails
// and find bar are therefore detached here, while document_ still exists, so none of them is left
// pointing at it.
TF_Preview::~TF_Preview() {
    ppViewer1->setDocument(nullptr);
    Thumbnails->setDocument(nullptr);
    FindBar->setDocument(nullptr);
}

// Every holder is detached before document_ is reassigned, so no widget reads the old copy while
// it is replaced. Afterwards all three point at the window's own copy, which lives until the next
// call or the destructor.
void TF_Preview::setDocument(const engine::Document& document) {
    ppViewer1->setDocument(nullptr);
    Thumbnails->setDocument(nullptr);
    FindBar->setDocument(nullptr);
    document_ = document;
    ppViewer1->setDocument(&*document_);
    Thumbnails->setDocument(&*document_);
    FindBar->setDocument(&*document_);
}

// The document bound is the one fill returns; if fill throws, the previous binding stays.
void TF_Preview::Execute(engine::Report& Report) {
    Execute(Report.fill());
}

// Binds the document first, then runs the window modally through the modal hook, returning once it
// closes.
void TF_Preview::Execute(const engine::Document& document) {
    setDocument(document);
    services::execModal(*this);
}

void TF_Preview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, as when a minimised window is restored. Only
    // shows the program causes reset the zoom and the Executed flag.
    if (!event->spontaneous()) {
        FormShow();
    }
}

// For the page box, a ShortcutOverride whose key matches one of the window's actions is swallowed
// before the box can accept it. Qt then runs the shortcut instead of delivering the key to the
// box, so Ctrl+Z opens the zoom list rather than being handled by the box. Esc is not among those
// actions.
bool TF_Preview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == NumEdit1 && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QAction* action : actions()) {
            if (action->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Only Esc without modifiers is taken here; every other key goes on to QDialog.
void TF_Preview::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Sair1Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A right-click anywhere in the window opens the menu at the pointer without blocking.
void TF_Preview::contextMenuEvent(QContextMenuEvent* event) {
    PopupMenu1->popup(event->globalPos());
}

// Runs on every non-spontaneous show. It clears Executed and restores the session zoom.
void TF_Preview::FormShow() {
    Executed = false;
    // The zoom chosen last in the session; the viewer already starts at page width.
    selectingZoom_ = true;
    AdrockComboBox1->setCurrentIndex(lastZoomItem);
    selectingZoom_ = false;
    if (lastZoomItem != 0)
        applyZoom(lastZoomItem);
}

int TF_Preview::sessionZoomItem() {
    return lastZoomItem;
}

void TF_Preview::SpeedButton3Click() {
    ppViewer1->firstPage();
}
void TF_Preview::SpeedButton4Click() {
    ppViewer1->priorPage();
}
void TF_Preview::SpeedButton5Click() {
    ppViewer1->nextPage();
}
void TF_Preview::SpeedButton6Click() {
    ppViewer1->lastPage();
}

void TF_Preview::NumEdit1Enter() {
    // The document was laid out when it was bound; entering the box only marks the showing.
    Executed = true;
}

// Runs when the box loses focus, and from NumEdit1KeyDown on Return or Enter; the box value is
// truncated to an int page number.
void TF_Preview::NumEdit1Exit() {
    ppViewer1->gotoPage(int(NumEdit1->Value()));
}

// Lets the page box drive the viewer's scroll bars. Example for PageDown with singleStep 20 and
// maximum 1000: from 300 it scrolls to 500, and at 1000 it turns to the next page and scrolls to
// its top. PageUp mirrors this, landing at the bottom of the prior page.
void TF_Preview::NumEdit1KeyDown(int& Key, Qt::KeyboardModifiers Shift) {
    QScrollBar* v = ppViewer1->verticalScrollBar();
    QScrollBar* h = ppViewer1->horizontalScrollBar();
    // Keypad keys carry KeypadModifier, so Ctrl with the keypad End or Home still counts as Ctrl
    // alone; Ctrl+Shift does not.
    const bool ctrlAlone = (Shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (Key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            NumEdit1Exit();
            break;
        case Qt::Key_PageUp:
            // At the top of a page, PageUp turns back and shows the bottom of the prior page.
            if (v->value() == 0) {
                ppViewer1->priorPage();
                v->setValue(v->maximum());
            } else {
                // Ten single steps at a time. setValue clamps at 0, so with singleStep 20 a value
                // of 100 goes to 0, not −100.
                v->setValue(v->value() - 10 * v->singleStep());
            }
            break;
        case Qt::Key_PageDown:
            if (v->value() == v->maximum()) {
                ppViewer1->nextPage();
                v->setValue(0);
            } else {
                v->setValue(v->value() + 10 * v->singleStep());
            }
            break;
        case Qt::Key_End:
            if (ctrlAlone) {
                ppViewer1->lastPage();
            } else {
                v->setValue(v->maximum());
            }
            break;
        case Qt::Key_Home:
            if (ctrlAlone) {
                ppViewer1->firstPage();
            } else {
                v->setValue(0);
            }
            break;
        case Qt::Key_Left:
            h->setValue(h->value() - h->singleStep());
            break;
        case Qt::Key_Right:
            h->setValue(h->value() + h->singleStep());
            break;
        case Qt::Key_Up:
            v->setValue(v->value() - v->singleStep());
            break;
        case Qt::Key_Down:
            v->setValue(v->value() + v->singleStep());
            break;
        default:
            // Any other key, digits included, reaches the box unchanged.
            return;
    }
    // The page box itself does nothing more with a navigation key.
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter) {
        // Return and Enter are left as they are, so the box also receives them.
        Key = 0;
    }
}

// Keeps the page box, the thumbnails and the find bar on the page the viewer shows, whichever
// control moved it.
void TF_Preview::ppViewer1PageChange() {
    NumEdit1->SetValue(ppViewer1->absolutePageNo());
    Thumbnails->setCurrentPage(ppViewer1->absolutePageNo());
    FindBar->setCurrentPage(ppViewer1->absolutePageNo());
}

void TF_Preview::ppViewer1StatusChange() {
    L_Status->setText(ppViewer1->statusText());
}

// An index outside the list (−1 when the list is cleared) is not remembered and applies no zoom.
void TF_Preview::AdrockComboBox1Change() {
    const int item = AdrockComboBox1->currentIndex();
    if (item >= 0 && item < int(std::size(kZoomItems)))
        lastZoomItem = item;
    applyZoom(item);
    // Focus returns to the page box, so the paging keys work right after a zoom is chosen.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

// Maps a list position to the viewer's zoom. Positions 2 (Tamanho Normal) and 7 (100%) both give
// 100 percent, and any other number changes nothing.
void TF_Preview::applyZoom(int item) {
    switch (item) {
        case 0:
            ppViewer1->setZoomSetting(PageView::ZoomSetting::PageWidth);
            break;
        case 1:
            ppViewer1->setZoomSetting(PageView::ZoomSetting::WholePage);
            break;
        case 2:
            ppViewer1->setZoomPercentage(100);
            break;
        case 3:
            ppViewer1->setZoomPercentage(10);
            break;
        case 4:
            ppViewer1->setZoomPercentage(25);
            break;
        case 5:
            ppViewer1->setZoomPercentage(50);
            break;
        case 6:
            ppViewer1->setZoomPercentage(75);
            break;
        case 7:
            ppViewer1->setZoomPercentage(100);
            break;
        case 8:
            ppViewer1->setZoomPercentage(150);
            break;
        default:
            break;
    }
}

// Does nothing until a document is bound.
void TF_Preview::B_ImprimeClick() {
    if (document_) {
        report_windows::printWithDialog(*document_, this);
    }
}

void TF_Preview::B_SairClick() {
    close();
}

// Goes through the button, so the menu item and Ctrl+P take the same path as a click.
void TF_Preview::Imprime1Click() {
    B_Imprime->click();
}
void TF_Preview::Irparapgina1Click() {
    NumEdit1->setFocus(Qt::ShortcutFocusReason);
}
void TF_Preview::Zoom1Click() {
    AdrockComboBox1->setFocus(Qt::ShortcutFocusReason);
}
void TF_Preview::Sair1Click() {
    // Esc with a list dropped down closes the list, not the window.
    if (AdrockComboBox1->view()->isVisible()) {
        AdrockComboBox1->hidePopup();
        return;
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
    }
    // Closing through the button runs B_SairClick.
    B_Sair->click();
}

// The export dialog gets a pointer to the window's copy, which stays unchanged while the dialog
// runs; the dialog is destroyed when execModal returns. With documento set, the dialog writes
// these pages rather than filling a report.
void TF_Preview::B_ExportarClick() {
    if (!document_)
        return;
    auto dialog = std::make_unique<TF_RelatorioExportar>(this);
    dialog->documento = &*document_;
    services::execModal(*dialog);
}
// Same as the Imprime button's handler.
void TF_Preview::SpeedButton1Click() {
    B_ImprimeClick();
}
void TF_Preview::SpeedButton2Click() {
    close();
}

}  // namespace norva
