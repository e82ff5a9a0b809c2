/*
 * Runs the report window's lookup: the caller fills parametrosPesquisa and calls Open, which
 * returns the chosen values as strings, or null. Open first opens the wrapped statement with a
 * false condition to learn the columns, then binds them to grid positions, fills the search-field
 * list, runs the search once and shows the dialog modally. Each search rebuilds the statement
 * through MontaSQL and then appends the Ativos/Inativos filter line. The parameters are cleared
 * after every Open, so each use must fill them again.
 */
#include "lookup/U_PesquisaGlobal5Report.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QVBoxLayout>

#include "forms/accessible_names.h"
#include "forms/dispatch.h"

namespace norva {

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

// Removes every entry whose upper-cased text equals upperName, so callers pass the name already
// upper-cased; walking from the end keeps the indexes of entries not yet visited valid.
void removeItem(QComboBox* box, const QString& upperName) {
    for (int i = box->count() - 1; i >= 0; --i)
        if (box->itemText(i).toUpper() == upperName)
            box->removeItem(i);
}

}  // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : MultiLookupForm(lookup::operatorsIniciadoFirst(), kPositions, parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));

    pnlAtivo = new QWidget(this);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    chkAtivos = new QCheckBox(pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkInativos = new QCheckBox(pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    auto* boxes = new QHBoxLayout(pnlAtivo);
    boxes->setContentsMargins(4, 0, 4, 0);
    boxes->addWidget(chkAtivos);
    boxes->addWidget(chkInativos);
    boxes->addStretch();
    body()->insertWidget(1, pnlAtivo);

    pnlMultiplasSelecao = selectionButtons();
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    body()->addWidget(pnlMultiplasSelecao);

    // The column at kAtivoPosition only carries the ativo value that rowColor reads, and it stays
    // hidden.
    cxGrid1->setColumnHidden(kAtivoPosition, true);
    cxGrid1->horizontalHeader()->setMinimumSectionSize(20);
    cxGrid1->gridModel()->rowColor = [this](int row) { return rowColor(row); };

    // Only the user's clicks search: putting the boxes back on show does not.
    connectHandler(chkAtivos, &QCheckBox::clicked, this, [this] { chkAtivosClick(); });
    connectHandler(chkInativos, &QCheckBox::clicked, this, [this] { chkInativosClick(); });
    connectHandler(cxGrid1, &QAbstractItemView::doubleClicked, this,
                   [this] { cxGrid1DBTableView1DblClick(); });
    for (QWidget* w : {static_cast<QWidget*>(chkAtivos), static_cast<QWidget*>(chkInativos)})
        w->installEventFilter(this);

    setCentred(true);
    resize(526, 380);
    LimpaParametros();
    TF_PesquisaGlobal5Report::retranslateUi();
}

void TF_PesquisaGlobal5Report::retranslateUi() {
    MultiLookupForm::retranslateUi();
    chkAtivos->setText(tr("Ativos"));
    chkInativos->setText(tr("Inativos"));
    nameControls(this);
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() {
    if (F_PesquisaGlobal5Report == this)
        F_PesquisaGlobal5Report = nullptr;
}

void TF_PesquisaGlobal5Report::focusOnShow() {
    MultiLookupForm::focusOnShow();
    // Centres the row that Open preselected from valorAtual, which may lie outside the visible
    // part after the search.
    if (cxGrid1->currentIndex().isValid())
        cxGrid1->scrollTo(cxGrid1->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void TF_PesquisaGlobal5Report::LimpaParametros() {
    parametrosPesquisa = TParametrosPesquisa();
}

// Wraps the caller's statement as derived table T, followed by the WHERE and ORDER BY anchor lines
// that the search fills in.
void TF_PesquisaGlobal5Report::MontaSQL() {
    Query.close();
    Query.setSql(QStringList{QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql,
                             QStringLiteral(") T "), lookup::whereAnchor(),
                             lookup::orderByAnchor()});
}

// Every search starts from a fresh statement, so the filter line added by the previous search does
// not pile up.
void TF_PesquisaGlobal5Report::beforeSearch() {
    MontaSQL();
}

void TF_PesquisaGlobal5Report::afterSearchStatement() {
    if (!ativoShown_)
        return;
    // After the ORDER BY anchor, a comment, the line still extends the WHERE condition.
    const QString& campo = parametrosPesquisa.nomeCampoAtivo;
    QString line;
    // Example with nomeCampoAtivo ATIVO: only Ativos checked gives " AND ATIVO = 1 ", only
    // Inativos gives " AND ATIVO = 0 ", and both checked leave the line empty so every row shows.
    if (chkAtivos->isChecked() && !chkInativos->isChecked())
        line = QStringLiteral(" AND ") + campo + QStringLiteral(" = 1 ");
    else if (chkInativos->isChecked() && !chkAtivos->isChecked())
        line = QStringLiteral(" AND ") + campo + QStringLiteral(" = 0 ");
    Query.addLine(line);
}

void TF_PesquisaGlobal5Report::B_LocalizaClick() {
    // While the ativo panel is shown, a search needs at least one box checked; otherwise only the
    // message appears and the query keeps its rows.
    if (ativoShown_ && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        showMessage(QMessageBox::Information, MessageKind::Warning,
                    tr("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"), QMessageBox::Ok,
                    this);
        return;
    }
    MultiLookupForm::B_LocalizaClick();
}

// A click on either box reruns the search, so unchecking the last checked box brings up the
// message.
void TF_PesquisaGlobal5Report::chkAtivosClick() {
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::chkInativosClick() {
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick() {
    if (!Query.active() || Query.isEmpty())
        return;
    // In multi-selection the double-clicked row is ticked before accepting, so it is part of the
    // result even if it was not ticked.
    if (parametrosPesquisa.utilizaMultiplasSelecao)
        cxGrid1->gridModel()->setTicked(cxGrid1->currentSourceRow(), true);
    B_OKClick();
}

QColor TF_PesquisaGlobal5Report::rowColor(int row) const {
    // Without an ativo field every row is black; otherwise any row whose ativo value reads other
    // than "1" is red.
    if (!ativoShown_)
        return Qt::black;
    return cxGrid1->gridModel()->value(row, kAtivoPosition).toString() == QLatin1String("1")
               ? QColor(Qt::black)
               : QColor(Qt::red);
}

std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::resultList() const {
    auto list = std::make_unique<QStringList>();
    const bool empty = !Query.active() || Query.isEmpty();
    // Single selection returns every field of the current row; when there is nothing to pick, it
    // returns one empty string per field instead.
    if (!parametrosPesquisa.utilizaMultiplasSelecao) {
        const int row = empty ? -1 : cxGrid1->currentSourceRow();
        for (int i = 0; i < Query.fieldCount(); ++i)
            list->append(row < 0 ? QString() : Query.value(row, i).toString());
        return list;
    }
    if (empty)
        return list;
    const int column = parametrosPesquisa.ResultField;  // SEL is column 0
    if (Query.recordCount() == 1) {
        // One row is the choice, ticked or not, as in the other multi-selection lookup.
        list->append(Query.value(0, column).toString());
        return list;
    }
    const lookup::CheckGridModel* model = cxGrid1->gridModel();
    // Otherwise the result holds column ResultField of each ticked row, in row order, and no
    // ticked row gives an empty list.
    for (int row = 0; row < Query.recordCount(); ++row)
        if (model->ticked(row))
            list->append(Query.value(row, column).toString());
    return list;
}

std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::Open() {
    std::unique_ptr<QStringList> result;
    try {
        TParametrosPesquisa& p = parametrosPesquisa;
        const bool multi = p.utilizaMultiplasSelecao;
        lookup::CheckGridModel* model = cxGrid1->gridModel();

        cxGrid1->setColumnHidden(kCheckPosition, !multi);
        pnlMultiplasSelecao->setVisible(multi);
        // When the caller named no field, any statement containing ATIVO in any letter case sets
        // the field name to ATIVO.
        if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
            p.nomeCampoAtivo = QStringLiteral("ATIVO");
        ativoShown_ = !p.nomeCampoAtivo.isEmpty();
        pnlAtivo->setVisible(ativoShown_);
        chkAtivos->setVisible(!p.EscondeCheckAtivoInativo);
        chkInativos->setVisible(!p.EscondeCheckAtivoInativo);

        // The search on show reads the rows; this opening only learns the columns.
        MontaSQL();
        Query.setSql(lookup::withWhereLine(Query.sql(), QStringLiteral("WHERE 1 = 0")));
        openQuery();

        B_Localiza->setVisible(true);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);
        ComboBox1->clear();
        model->unbindAll();
        model->setCheckColumn(multi);
        const int fields = Query.fieldCount();
        // In multi-selection field i goes to grid column i, with the first field (SEL) in the
        // check column; in single selection every field moves one column right, which needs one
        // more position.
        requireWidth(multi ? fields : fields + 1, kPositions);
        for (int i = 0; i < fields; ++i) {
            const QString name = Query.fieldName(i);
            ComboBox1->addItem(name);
            // The ativo field is also bound to the hidden kAtivoPosition column that rowColor
            // reads; the comparison expects nomeCampoAtivo upper-cased.
            if (name.toUpper() == p.nomeCampoAtivo)
                model->bind(kAtivoPosition, i);
        }
        for (int i = 0; i < fields; ++i)
            model->bind(multi ? i : i + 1, i);
        if (ativoShown_)
            removeItem(ComboBox1, p.nomeCampoAtivo);

        // n counts the search-field entries still including SEL, and positions past the bound
        // fields are hidden. Example: single selection with fields A, B and C and no ativo field
        // gives n = 3, so positions 1 to 3 show and the rest below kAtivoPosition hide.
        const int n = ComboBox1->count();
        for (int pos = 1; pos < kAtivoPosition; ++pos)
            cxGrid1->setColumnHidden(pos, multi ? pos >= n : pos >= n + 1);
        if (multi)
            model->setCaption(kCheckPosition, QString());
        cxGrid1->refresh();
        QHeaderView* header = cxGrid1->horizontalHeader();
        // More than three entries get interactive, fitted widths, with column 1 kept at 50 pixels
        // or more in single selection; fewer stretch to fill the grid, and the check column is set
        // to 41 pixels.
        if (n > 3) {
            header->setSectionResizeMode(QHeaderView::Interactive);
            cxGrid1->fitColumns();
            if (!multi)
                cxGrid1->setColumnWidth(1, qMax(cxGrid1->columnWidth(1), 50));
        } else {
            header->setSectionResizeMode(QHeaderView::Stretch);
            if (multi)
                header->setSectionResizeMode(kCheckPosition, QHeaderView::Fixed);
            cxGrid1->setColumnWidth(kCheckPosition, 41);
        }

        // SEL is removed only after the count was taken, so DefaultField counts the search columns
        // without it, from 1.
        removeItem(ComboBox1, QStringLiteral("SEL"));
        ComboBox1->setCurrentIndex(p.DefaultField - 1);
        ComboBox2->setCurrentIndex(p.DefaultOperator - 1);
        Tag = 1;

        // FormShow: the boxes start again from "Ativos" and the search runs once.
        chkAtivos->setChecked(true);
        chkInativos->setChecked(false);
        searchOnShow();
        // Preselects the row holding valorAtual, looked up in query column ResultField for
        // multi-selection and in the first column otherwise; with no match the current row stays
        // where the search put it.
        const int current = rowWithValue(Query, multi ? p.ResultField : 0, p.valorAtual);
        if (current >= 0)
            cxGrid1->setCurrentSourceRow(current);

        if (showModal() == QDialog::Accepted)
            result = resultList();
        // FormCloseQuery on a cancel, the end of every accepted use otherwise.
        LimpaParametros();
    } catch (...) {
        LimpaParametros();
        result.reset();
    }
    // Reached on every path, so the query is closed and the grid refreshed even after a cancel or
    // a failure.
    Query.close();
    refreshGrid();
    return result;
}

}  // namespace norva
