/*
 * Builds the shared search dialog: a toolbar with OK, Cancel and Locate, a row of field, operator
 * and text boxes with case-mode radios, and a grid installed later with setGrid. Locate builds a
 * lookup::Search from those boxes, hands it to applySearch on Query and reopens the query; when
 * auto-accept is on, a user search returning one row accepts the dialog. An event filter on the
 * dialog, its children and the grid catches unmodified keys, so Return, F3 and Escape fire the
 * menu actions wherever focus is. acceptNow and showModal work together so that an accept raised
 * before the dialog is shown still ends the modal run as accepted.
 */
#include "lookup/lookup_form.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include "forms/accessible_names.h"
#include "forms/dispatch.h"
#include "services/modal_hook.h"

namespace norva {

namespace {

// The worded operators; the comparison signs read the same in every language. An operator
// is kept in its item's data as the search knows it, whatever the list shows.
const char* const kOperadores[] = {
    QT_TRANSLATE_NOOP("norva::LookupForm", "Iniciado"),
    QT_TRANSLATE_NOOP("norva::LookupForm", "Finalizado"),
    QT_TRANSLATE_NOOP("norva::LookupForm", "Contendo"),
};

}  // namespace

LookupForm::LookupForm(const QStringList& operators, QWidget* parent) : QDialog(parent) {
    setFont(windowFont());
    setSizeGripEnabled(false);

    const ToolBarStrip strip = buildToolBarStrip(this);
    Panel_ToolBar = strip.Panel_ToolBar;
    ToolBar1 = strip.ToolBar1;
    B_OK = ToolBar1->addButton(QStringLiteral("B_OK"), QString(), QString(), Glyph::None);
    B_Cancela = ToolBar1->addButton(QStringLiteral("B_Cancela"), QString(), QString(), Glyph::Exit);
    B_Localiza =
        ToolBar1->addButton(QStringLiteral("B_Localiza"), QString(), QString(), Glyph::Search);
    // Locate starts disabled; the textChanged handler below enables it only while the search text
    // is not empty.
    B_Localiza->setEnabled(false);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // Each operator keeps its untranslated form as item data. retranslateUi turns that into
    // display text, and B_LocalizaClick sends it to the search.
    for (const QString& operador : operators)
        ComboBox2->addItem(operador, operador);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioGroup = new QGroupBox(Panel1);
    RadioGroup->setObjectName(QStringLiteral("RadioGroup"));
    RadioMaiuscula = new QRadioButton(RadioGroup);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(RadioGroup);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(RadioGroup);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    auto* radios = new QHBoxLayout(RadioGroup);
    radios->setContentsMargins(6, 2, 6, 2);
    radios->addWidget(RadioMaiuscula);
    radios->addWidget(RadioMinuscula);
    radios->addWidget(RadioIdentico);

    auto* panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(4, 4, 4, 4);
    panel->addWidget(ComboBox1, 2);
    panel->addWidget(ComboBox2, 1);
    panel->addWidget(Word_Search, 2);
    panel->addWidget(RadioGroup);

    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);
    body_->addWidget(Panel1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    OK1 = PopupMenu1->addAction(QString());
    OK1->setObjectName(QStringLiteral("OK1"));
    Cancela1 = PopupMenu1->addAction(QString());
    Cancela1->setObjectName(QStringLiteral("Cancela1"));
    Pesquisar1 = PopupMenu1->addAction(QString());
    Pesquisar1->setObjectName(QStringLiteral("Pesquisar1"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = PopupMenu2->addAction(QString());
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    // A right-click anywhere on the dialog opens PopupMenu1 at the cursor. Localizar1 in
    // PopupMenu2 is reached by handleKey when Return is pressed in Word_Search.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });

    connectHandler(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    connectHandler(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(); });
    connectHandler(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
    connectHandler(OK1, &QAction::triggered, this, [this] { B_OKClick(); });
    connectHandler(Cancela1, &QAction::triggered, this, [this] { B_CancelaClick(); });
    connectHandler(Pesquisar1, &QAction::triggered, this, [this] { B_LocalizaClick(); });
    connectHandler(Localizar1, &QAction::triggered, this, [this] { Localizar1Click(); });
    // Word_SearchChange
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString& text) { B_Localiza->setEnabled(!text.isEmpty()); });

    // installKeys reaches only the children that exist now, so it runs after every control is
    // built. The base retranslateUi is called explicitly here; overrides run on later language
    // changes.
    installKeys(this);
    LookupForm::retranslateUi();
}

LookupForm::~LookupForm() = default;

void LookupForm::retranslateUi() {
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    // Texts are rebuilt from item data, not from the shown text, so repeated language changes
    // always translate from the source words. Comparison signs match no worded entry and keep
    // their own text.
    for (int i = 0; i < ComboBox2->count(); ++i) {
        const QString operador = ComboBox2->itemData(i).toString();
        QString text = operador;
        for (const char* worded : kOperadores)
            if (operador == QLatin1String(worded))
                text = tr(worded);
        ComboBox2->setItemText(i, text);
    }
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    Pesquisar1->setText(tr("&Localizar"));
    Localizar1->setText(tr("Localizar"));
    ComboBox1->setAccessibleName(tr("Campo da pesquisa"));
    ComboBox2->setAccessibleName(tr("Condição da pesquisa"));
    Word_Search->setAccessibleName(tr("Texto a pesquisar"));
    // grid_ is null until setGrid, which names the grid itself.
    if (grid_)
        grid_->setAccessibleName(tr("Resultados da pesquisa"));
    nameControls(this);
}

void LookupForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Upper is the fallback, matching RadioMaiuscula being checked at construction.
lookup::CaseMode LookupForm::caseMode() const {
    if (RadioMinuscula->isChecked())
        return lookup::CaseMode::Lower;
    if (RadioIdentico->isChecked())
        return lookup::CaseMode::Identical;
    return lookup::CaseMode::Upper;
}

void LookupForm::setGrid(QWidget* grid) {
    grid_ = grid;
    grid->setAccessibleName(tr("Resultados da pesquisa"));
    body_->addWidget(grid, 1);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& at) { PopupMenu1->popup(grid->mapToGlobal(at)); });
    installKeys(grid);
}

// Filters the widget and all its current descendants. When filtering the dialog while grid_ is
// set, the grid widget itself is skipped, since setGrid installs its keys separately.
void LookupForm::installKeys(QWidget* widget) {
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>())
        if (child != grid_ || widget == grid_)
            child->installEventFilter(this);
}

// The guard refreshes the grid even when open raises. Field types are cached by upper-cased name
// so B_LocalizaClick can decide on a numeric comparison.
void LookupForm::openQuery() {
    const auto follow = qScopeGuard([this] { refreshGrid(); });
    Query.open();
    fieldTypes_.clear();
    for (int i = 0; i < Query.fieldCount(); ++i)
        fieldTypes_.insert(Query.fieldName(i).toUpper(), Query.fieldType(i));
}

void LookupForm::B_LocalizaClick() {
    lookup::Hourglass hourglass;
    // beforeSearch runs before the boxes are read, and afterSearchStatement sees the statement
    // after applySearch but before the query is reopened.
    beforeSearch();
    lookup::Search search;
    search.fieldName = ComboBox1->currentText();
    search.operador = ComboBox2->currentData().toString();
    search.text = Word_Search->text();
    search.mode = caseMode();
    // A field name missing from the cache yields Null, so the search is treated as non-numeric.
    const db::Type type = fieldTypes_.value(search.fieldName.toUpper(), db::Type::Null);
    search.numericField = type == db::Type::Integer || type == db::Type::Double;
    lookup::applySearch(Query, search);
    afterSearchStatement();
    openQuery();
    // Skipped during searchOnShow, so a single row found by the opening search does not end the
    // dialog before the user sees it.
    if (autoAccept_ && !searchingOnShow_ && Query.recordCount() == 1)
        acceptNow();
}

void LookupForm::searchOnShow() {
    searchingOnShow_ = true;
    // Clears the flag even when the search raises.
    const auto reset = qScopeGuard([this] { searchingOnShow_ = false; });
    B_LocalizaClick();
}

void LookupForm::Localizar1Click() {
    B_LocalizaClick();
    if (grid_ && isVisible())
        grid_->setFocus();
}

void LookupForm::B_OKClick() {
    acceptNow();
}

void LookupForm::B_CancelaClick() {
    reject();
}

// An accept made before the dialog is visible is stored, and the next showModal returns Accepted
// without showing the dialog.
void LookupForm::acceptNow() {
    if (isVisible())
        accept();
    else
        acceptedEarly_ = true;
}

int LookupForm::showModal() {
    // Clearing the flag makes a stored accept count for one showModal only.
    if (acceptedEarly_) {
        acceptedEarly_ = false;
        setResult(QDialog::Accepted);
        return QDialog::Accepted;
    }
    return services::execModal(*this);
}

void LookupForm::focusOnShow() {
    // With Tag 1 and the search panel shown, the search text is selected so typing replaces it;
    // otherwise the grid, when present, gets focus.
    if (Tag == 1 && Panel1->isVisible()) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else if (grid_) {
        grid_->setFocus();
    }
}

void LookupForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centring runs before focusOnShow, on the dialog's screen or, failing that, the primary
    // screen.
    if (centred_) {
        if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    focusOnShow();
}

void LookupForm::trigger(QAction* action) {
    if (action->isEnabled())
        action->trigger();
}

bool LookupForm::handleKey(QObject* watched, int key) {
    // watched is Word_Search only when the key came from the search box, so Return there searches
    // instead of accepting. trigger skips disabled actions, but the key is still consumed.
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            trigger(watched == Word_Search ? Localizar1 : OK1);
            return true;
        case Qt::Key_F3:
            trigger(Pesquisar1);
            return true;
        case Qt::Key_Escape:
            trigger(Cancela1);
            return true;
        default:
            return false;
    }
}

// Matching is numeric when the sought value converts to a double, so 5 finds a cell holding 5.0;
// otherwise texts are compared after trimming. Returns the first match, or -1 for a null value, a
// closed query or a column out of range.
int LookupForm::rowWithValue(const db::Query& query, int column, const db::Value& value) {
    if (value.isNull() || !query.active() || column < 0 || column >= query.fieldCount())
        return -1;
    double wanted = 0;
    const bool numeric = value.tryToDouble(wanted);
    for (int row = 0; row < query.recordCount(); ++row) {
        const db::Value cell = query.value(row, column);
        double number = 0;
        if (numeric ? cell.tryToDouble(number) && number == wanted
                    : cell.toString().trimmed() == value.toString().trimmed())
            return row;
    }
    return -1;
}

// Columns are sized to their contents first. Any spare viewport width goes to the last visible
// column in visual order: contents of 300 pixels in a 400-pixel viewport widen that column by 100.
// Content wider than the viewport is left to scroll.
void LookupForm::fitColumnsToRoom(QTableView* view) {
    view->resizeColumnsToContents();
    QHeaderView* header = view->horizontalHeader();
    int total = 0;
    int last = -1;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column))
            continue;
        total += header->sectionSize(column);
        last = column;
    }
    const int room = view->viewport()->width();
    if (last >= 0 && total < room)
        view->setColumnWidth(last, header->sectionSize(last) + room - total);
}

bool LookupForm::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the grid's viewport call gridResized; the filter reaches the viewport
    // because installKeys(grid) covers the grid's children.
    if (event->type() == QEvent::Resize) {
        auto* area = qobject_cast<QAbstractScrollArea*>(grid_);
        if (area && watched == area->viewport())
            gridResized();
    }
    // A key that is not the dialog's goes on to the widget and, unhandled, up to its parents,
    // which see it here again and leave it alone as well.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys with Ctrl, Alt or Shift pass through untouched. The keypad flag is ignored, so
        // keypad Enter behaves like Return.
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
            return handleKey(watched == Word_Search ? watched : nullptr, key->key());
    }
    return QDialog::eventFilter(watched, event);
}

// Reached when the key was not consumed by a filtered widget, for instance when the dialog itself
// has focus.
void LookupForm::keyPressEvent(QKeyEvent* event) {
    if (!handleKey(nullptr, event->key()))
        QDialog::keyPressEvent(event);
}

}  // namespace norva
