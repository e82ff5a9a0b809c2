/*
 * Builds the multi-selection lookup on top of LookupForm. The constructor makes a CheckGrid bound
 * to the shared Query and hands it to setGrid. It also builds a small panel of three flat tool
 * buttons whose clicks go through connectHandler to the tick, clear and invert handlers. All three
 * handlers lead to markRows, which walks the rows the grid displays, sets each one's tick in the
 * grid's model, and then puts the cursor back on the row it was on. retranslateUi sets the
 * buttons' tool tips after the base texts.
 */
#include "lookup/multi_lookup.h"

#include <QHBoxLayout>
#include <vector>

#include "core/error.h"
#include "forms/accessible_names.h"
#include "forms/dispatch.h"

namespace norva {

namespace {

// The buttons never take the keyboard focus, so a click leaves it on the grid or the search box;
// the fixed 26×24 size keeps the three glyph buttons alike.
QToolButton* flatButton(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(26, 24);
    return b;
}

}  // namespace

MultiLookupForm::MultiLookupForm(const QStringList& operators, int positions, QWidget* parent)
    : LookupForm(operators, parent) {
    cxGrid1 = new lookup::CheckGrid(&Query, positions, this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    setGrid(cxGrid1);

    selectionButtons_ = new QWidget(this);
    b_SelecionarTodos =
        flatButton(QStringLiteral("b_SelecionarTodos"), QStringLiteral("☑"), selectionButtons_);
    b_DesmarcarTodos =
        flatButton(QStringLiteral("b_DesmarcarTodos"), QStringLiteral("☐"), selectionButtons_);
    b_InverterSelecao =
        flatButton(QStringLiteral("b_InverterSelecao"), QStringLiteral("⇄"), selectionButtons_);
    auto* row = new QHBoxLayout(selectionButtons_);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(b_SelecionarTodos);
    row->addWidget(b_DesmarcarTodos);
    row->addWidget(b_InverterSelecao);
    row->addStretch();

    connectHandler(b_SelecionarTodos, &QToolButton::clicked, this,
                   [this] { b_SelecionarTodosClick(); });
    connectHandler(b_DesmarcarTodos, &QToolButton::clicked, this,
                   [this] { b_DesmarcarTodosClick(); });
    connectHandler(b_InverterSelecao, &QToolButton::clicked, this,
                   [this] { b_InverterSelecaoClick(); });
    // During construction a virtual call resolves to this class anyway; the qualified name makes
    // that explicit.
    MultiLookupForm::retranslateUi();
}

void MultiLookupForm::retranslateUi() {
    LookupForm::retranslateUi();
    b_SelecionarTodos->setToolTip(tr("Selecionar Todos"));
    b_DesmarcarTodos->setToolTip(tr("Desmarcar Todos"));
    b_InverterSelecao->setToolTip(tr("Inverter Seleção"));
    nameControls(this);
}

void MultiLookupForm::refreshGrid() {
    cxGrid1->refresh();
}

void MultiLookupForm::requireWidth(int fields, int capacity) {
    // Equal counts pass. For example, 12 fields against a capacity of 10 raise an error whose
    // message gives both numbers.
    if (fields > capacity)
        throw core::Error(tr("A pesquisa retornou %1 colunas, mas a grade comporta no máximo %2.")
                              .arg(fields)
                              .arg(capacity));
}

void MultiLookupForm::b_SelecionarTodosClick() {
    markRows(Mark::All);
}

void MultiLookupForm::b_DesmarcarTodosClick() {
    markRows(Mark::None);
}

void MultiLookupForm::b_InverterSelecaoClick() {
    markRows(Mark::Invert);
}

void MultiLookupForm::markRows(Mark mark) {
    // With the query closed or empty there are no ticks to set, so nothing happens.
    if (!Query.active() || Query.isEmpty())
        return;
    // Kept as a source row, not a display row, because ticking can reorder a view sorted by the
    // check column; -1 means no current row, and then nothing is restored.
    const int current = cxGrid1->currentSourceRow();
    lookup::CheckGridModel* model = cxGrid1->gridModel();
    // Collected first: a view sorted by the check column reorders rows as they change.
    std::vector<int> rows;
    // Only the rows the grid displays are marked, each mapped to its source row in the model.
    for (int i = 0; i < cxGrid1->displayRows(); ++i)
        rows.push_back(cxGrid1->sourceRow(i));
    for (const int row : rows) {
        // Invert reads each row's own tick, so a ticked row becomes clear and a clear one ticked;
        // All and None ignore the earlier state.
        const bool on = mark == Mark::All ? true : mark == Mark::None ? false : !model->ticked(row);
        model->setTicked(row, on);
    }
    if (current >= 0)
        cxGrid1->setCurrentSourceRow(current);
}

}  // namespace norva
