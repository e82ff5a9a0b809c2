/*
 * Filter window of the deboning yield report. Code fields are wired to lookups (button, F3,
 * leaving the field), and the window runs either the main report or a weekly trend. parametros
 * reads the widgets into ParametrosRelatorio. GerarRelatorio fills the report inside a session and
 * a snapshot, and GerarTendencia reads the trend and builds documentoTendencia. Both report
 * progress through GuardaProgresso, which hooks the database's progress handler to show a delayed,
 * cancellable progress window. In the main report's preview, activating a line reads its trace
 * through lerRastreio with the same progress state, and Esc there cancels the reading.
 */
#include "reports/deboning_yield_window/U_RRendimentoDesossa.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/error.h"
#include "db/database.h"
#include "db/errors.h"
#include "forms/NumEdit.h"
#include "forms/accessible_names.h"
#include "forms/dispatch.h"
#include "lookup/U_PesquisaGlobal5.h"
#include "lookup/U_PesquisaGlobal5Report.h"
#include "lookup/U_PesquisaMultiplaSelecao.h"
#include "report_windows/U_Preview.h"
#include "report_windows/printing.h"
#include "reports/deboning_yield/report_captions.h"
#include "reports/deboning_yield/report_run.h"
#include "reports/deboning_yield/report_trace.h"
#include "reports/deboning_yield/trend_report.h"
#include "reports/deboning_yield_window/trace_window.h"
#include "services/modal_hook.h"
#include "shared/U_NORVA.h"
#include "shared/dialect_sql.h"

namespace norva {

using deboning_yield::ParametrosRelatorio;

namespace {

// The key handlers accept both this code and Qt::Key_F3; eventFilter turns Qt::Key_F3 into this
// code before calling its handler.
constexpr int kF3 = 114;

// A date of the period as a statement literal. ISO text compares with the plant's date
// columns on every engine here, and comes from the date edit, never from typed text.
QString dataSql(const QDate& d) {
    // The ISO date in single quotes, ready to be placed where a lookup statement's marker stands.
    return QLatin1Char('\'') + d.toString(Qt::ISODate) + QLatin1Char('\'');
}

// A code as a plain number.
QString numeroSql(deboning_yield::Codigo v) {
    return QString::number(v);
}

// The code a code field shows: it prints no decimals.
deboning_yield::Codigo codigoDe(const TNumEdit* edit) {
    // Rounds the edit's value to the nearest integer: 12.6 gives 13.
    return qRound64(edit->Value());
}

// A lookup statement of the window as compiled in, each {{mark}} replaced by its literal:
// the lookup windows run the statements as they are given.
QString pesquisa(const char* nome, std::initializer_list<std::pair<const char*, QString>> marcas) {
    // The statements come from the application resources. A missing one throws core::Error naming
    // it.
    QFile file(QStringLiteral(":/deboning_yield_window/sql/%1.sql").arg(QLatin1String(nome)));
    if (!file.open(QIODevice::ReadOnly))
        throw core::Error(QStringLiteral("Comando '%1' ausente.").arg(QLatin1String(nome)));
    QString sql = QString::fromUtf8(file.readAll());
    // Every occurrence of each listed mark is replaced; a mark that is not listed stays in the
    // text as written.
    for (const auto& [marca, valor] : marcas)
        sql.replace(QStringLiteral("{{%1}}").arg(QLatin1String(marca)), valor);
    return sql;
}

QLabel* descricao(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    label->setMinimumWidth(200);
    return label;
}

QLabel* rotulo(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// The caption column is as wide in every panel, so the fields line up.
QLabel* titulo(const QString& name, const QString& text, QWidget* parent) {
    QLabel* label = rotulo(name, text, parent);
    label->setFixedWidth(125);
    return label;
}

// Whole numbers only, no separators, starting at 0. The exit handlers read 0 as "no code given".
TNumEdit* campoCodigo(const QString& name, QWidget* parent) {
    auto* edit = new TNumEdit(parent);
    edit->setObjectName(name);
    edit->SetDecimals(0);
    edit->SetShowSeparator(false);
    edit->SetValue(0);
    edit->setFixedWidth(100);
    return edit;
}

QToolButton* botaoPesquisa(const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

TDateEdit* campoData(const QString& name, QWidget* parent) {
    auto* edit = new TDateEdit(parent);
    edit->setObjectName(name);
    // Wide enough for a date-shaped sample text plus a fixed margin.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 36);
    return edit;
}

}  // namespace

// ---- the window ---------------------------------------------------------------------------

TF_RRendimentoDesossa::TF_RRendimentoDesossa(QWidget* parent) : TF_Print_Form5(parent) {
    setObjectName(QStringLiteral("F_RRendimentoDesossa"));
    resize(580, 465);
    // The report object works over the window's own dados, which the lookups and FormShow open
    // too.
    relatorio_ = std::make_unique<deboning_yield::RelatorioRendimentoDesossa>(dados);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(6);

    // Company, line, period, family, lot.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* g1 = new QGridLayout(Panel1);
    g1->setContentsMargins(0, 0, 0, 0);
    lblEmpresa = titulo(QStringLiteral("lblEmpresa"), QString(), Panel1);
    DBLookupComboBox1 = new TDBLookupComboBox(Q_Empresa, QStringLiteral("CODIGO_EMPRESA"),
                                              QStringLiteral("RAZAO_SOCIAL"), Panel1);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    lblLinhaProducao = titulo(QStringLiteral("lblLinhaProducao"), QString(), Panel1);
    dblLinhaProducao = new TDBLookupComboBox(Q_Linha, QStringLiteral("ID_LINHA_PRODUCAO"),
                                             QStringLiteral("DESCRICAO"), Panel1);
    dblLinhaProducao->setObjectName(QStringLiteral("dblLinhaProducao"));
    lblPeriodo = titulo(QStringLiteral("lblPeriodo"), QString(), Panel1);
    dtMovimento = campoData(QStringLiteral("dtMovimento"), Panel1);
    dtMovimentoFinal = campoData(QStringLiteral("dtMovimentoFinal"), Panel1);
    lblFamiliaTitulo = titulo(QStringLiteral("lblFamiliaTitulo"), QString(), Panel1);
    nedtFamilia = campoCodigo(QStringLiteral("nedtFamilia"), Panel1);
    btnFamilia = botaoPesquisa(QStringLiteral("btnFamilia"), Panel1);
    lblFamilia = descricao(QStringLiteral("lblFamilia"), QString(), Panel1);
    lblLoteTitulo = titulo(QStringLiteral("lblLoteTitulo"), QString(), Panel1);
    nedtLote = campoCodigo(QStringLiteral("nedtLote"), Panel1);
    btnLote = botaoPesquisa(QStringLiteral("btnLote"), Panel1);
    lblLote = descricao(QStringLiteral("lblLote"), QString(), Panel1);

    g1->addWidget(lblEmpresa, 0, 0);
    g1->addWidget(DBLookupComboBox1, 0, 1, 1, 4);
    g1->addWidget(lblLinhaProducao, 1, 0);
    g1->addWidget(dblLinhaProducao, 1, 1, 1, 4);
    g1->addWidget(lblPeriodo, 2, 0);
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(dtMovimento);
    lblPeriodoA = rotulo(QStringLiteral("lblPeriodoA"), QString(), Panel1);
    periodo->addWidget(lblPeriodoA);
    periodo->addWidget(dtMovimentoFinal);
    periodo->addStretch();
    g1->addLayout(periodo, 2, 1, 1, 4);
    g1->addWidget(lblFamiliaTitulo, 3, 0);
    g1->addWidget(nedtFamilia, 3, 1);
    g1->addWidget(btnFamilia, 3, 2);
    g1->addWidget(lblFamilia, 3, 3, 1, 2);
    g1->addWidget(lblLoteTitulo, 4, 0);
    g1->addWidget(nedtLote, 4, 1);
    g1->addWidget(btnLote, 4, 2);
    g1->addWidget(lblLote, 4, 3, 1, 2);
    g1->setColumnStretch(4, 1);
    layout->addWidget(Panel1);

    // Product reception, offered only where the company relates receptions to orders.
    pnlRecepcao = new QWidget(this);
    pnlRecepcao->setObjectName(QStringLiteral("pnlRecepcao"));
    auto* g2 = new QGridLayout(pnlRecepcao);
    g2->setContentsMargins(0, 0, 0, 0);
    lblRecepcaoTitulo = titulo(QStringLiteral("lblRecepcaoTitulo"), QString(), pnlRecepcao);
    nedtRecepcaoProduto = campoCodigo(QStringLiteral("nedtRecepcaoProduto"), pnlRecepcao);
    btnRecepcao = botaoPesquisa(QStringLiteral("btnRecepcao"), pnlRecepcao);
    LblRecepcao = descricao(QStringLiteral("LblRecepcao"), QString(), pnlRecepcao);
    g2->addWidget(lblRecepcaoTitulo, 0, 0);
    g2->addWidget(nedtRecepcaoProduto, 0, 1);
    g2->addWidget(btnRecepcao, 0, 2);
    g2->addWidget(LblRecepcao, 0, 3);
    g2->setColumnStretch(3, 1);
    layout->addWidget(pnlRecepcao);

    // Mother order, order list, options.
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* g3 = new QGridLayout(Panel2);
    g3->setContentsMargins(0, 0, 0, 0);
    lblOpMaeTitulo = titulo(QStringLiteral("lblOpMaeTitulo"), QString(), Panel2);
    edtOpMae = campoCodigo(QStringLiteral("edtOpMae"), Panel2);
    btnOpMae = botaoPesquisa(QStringLiteral("btnOpMae"), Panel2);
    lblOpMae = descricao(QStringLiteral("lblOpMae"), QString(), Panel2);
    lblOrdemProducaoTitulo = titulo(QStringLiteral("lblOrdemProducaoTitulo"), QString(), Panel2);
    edtOrdemProducao = new QPlainTextEdit(Panel2);
    edtOrdemProducao->setObjectName(QStringLiteral("edtOrdemProducao"));
    // The order list. Lookups append one order per line, and Tab leaves the box instead of
    // inserting a tab.
    edtOrdemProducao->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edtOrdemProducao->setTabChangesFocus(true);
    edtOrdemProducao->setFixedWidth(100);
    btnOrdemProducao = botaoPesquisa(QStringLiteral("btnOrdemProducao"), Panel2);
    lblOrdemProducao = descricao(QStringLiteral("lblOrdemProducao"), QString(), Panel2);
    g3->addWidget(lblOpMaeTitulo, 0, 0);
    g3->addWidget(edtOpMae, 0, 1);
    g3->addWidget(btnOpMae, 0, 2);
    g3->addWidget(lblOpMae, 0, 3, 1, 2);
    g3->addWidget(lblOrdemProducaoTitulo, 1, 0, Qt::AlignTop);
    g3->addWidget(edtOrdemProducao, 1, 1, 2, 1);
    g3->addWidget(btnOrdemProducao, 1, 2, Qt::AlignTop);
    g3->addWidget(lblOrdemProducao, 1, 3, 1, 2, Qt::AlignTop);

    grbMateriaPrima = new QGroupBox(Panel2);
    grbMateriaPrima->setObjectName(QStringLiteral("grbMateriaPrima"));
    ckQuebrarPorLinhaAbate = new QCheckBox(grbMateriaPrima);
    ckQuebrarPorLinhaAbate->setObjectName(QStringLiteral("ckQuebrarPorLinhaAbate"));
    (new QVBoxLayout(grbMateriaPrima))->addWidget(ckQuebrarPorLinhaAbate);

    grbProdutos = new QGroupBox(Panel2);
    grbProdutos->setObjectName(QStringLiteral("grbProdutos"));
    ckbQuebraContratoVendaExportacao = new QCheckBox(grbProdutos);
    ckbQuebraContratoVendaExportacao->setObjectName(
        QStringLiteral("ckbQuebraContratoVendaExportacao"));
    lblOrdenar = rotulo(QStringLiteral("lblOrdenar"), QString(), grbProdutos);
    rbPorCodigo = new QRadioButton(grbProdutos);
    rbPorCodigo->setObjectName(QStringLiteral("rbPorCodigo"));
    rbPorOrdemAlfabetica = new QRadioButton(grbProdutos);
    rbPorOrdemAlfabetica->setObjectName(QStringLiteral("rbPorOrdemAlfabetica"));
    // Ordering by code is the default; parametros turns this choice into 'C', or 'R' otherwise.
    rbPorCodigo->setChecked(true);
    auto* produtos = new QGridLayout(grbProdutos);
    produtos->addWidget(ckbQuebraContratoVendaExportacao, 0, 0, 1, 3);
    produtos->addWidget(lblOrdenar, 1, 0);
    produtos->addWidget(rbPorCodigo, 1, 1);
    produtos->addWidget(rbPorOrdemAlfabetica, 1, 2);
    produtos->setColumnStretch(3, 1);
    g3->addWidget(grbMateriaPrima, 3, 0, 1, 5);
    g3->addWidget(grbProdutos, 4, 0, 1, 5);
    g3->setColumnStretch(4, 1);
    layout->addWidget(Panel2);
    layout->addStretch();

    setTabOrder(DBLookupComboBox1, dblLinhaProducao);
    setTabOrder(dblLinhaProducao, dtMovimento);
    setTabOrder(dtMovimento, dtMovimentoFinal);
    setTabOrder(dtMovimentoFinal, nedtFamilia);
    setTabOrder(nedtFamilia, nedtLote);
    setTabOrder(nedtLote, nedtRecepcaoProduto);
    setTabOrder(nedtRecepcaoProduto, edtOpMae);
    setTabOrder(edtOpMae, edtOrdemProducao);
    setTabOrder(edtOrdemProducao, ckQuebrarPorLinhaAbate);
    setTabOrder(ckQuebrarPorLinhaAbate, ckbQuebraContratoVendaExportacao);
    setTabOrder(ckbQuebraContratoVendaExportacao, rbPorCodigo);
    setTabOrder(rbPorCodigo, rbPorOrdemAlfabetica);

    connectHandler(DBLookupComboBox1, &TDBLookupComboBox::closeUp, this,
                   [this] { DBLookupComboBox1CloseUp(); });
    // Wires one code field: its button opens the lookup, leaving the field validates it, and its
    // key handler turns F3 into a button click.
    const auto codigo = [this](
                            TNumEdit* edit, QToolButton* button,
                            void (TF_RRendimentoDesossa::*click)(),
                            void (TF_RRendimentoDesossa::*exit)(),
                            void (TF_RRendimentoDesossa::*keyDown)(int&, Qt::KeyboardModifiers)) {
        connectHandler(button, &QToolButton::clicked, this, [this, click] { (this->*click)(); });
        connectHandler(edit, &TNumEdit::OnExit, this, [this, exit] { (this->*exit)(); });
        // Key handlers run directly: F3 must be swallowed before the field sees it.
        connect(edit, &TNumEdit::OnKeyDown, this,
                [this, keyDown](int& key, Qt::KeyboardModifiers shift) {
                    dispatch(this, [&] { (this->*keyDown)(key, shift); });
                });
    };
    codigo(nedtFamilia, btnFamilia, &TF_RRendimentoDesossa::btnFamiliaClick,
           &TF_RRendimentoDesossa::nedtFamiliaExit, &TF_RRendimentoDesossa::nedtFamiliaKeyDown);
    codigo(nedtLote, btnLote, &TF_RRendimentoDesossa::btnLoteClick,
           &TF_RRendimentoDesossa::nedtLoteExit, &TF_RRendimentoDesossa::nedtLoteKeyDown);
    codigo(nedtRecepcaoProduto, btnRecepcao, &TF_RRendimentoDesossa::btnRecepcaoClick,
           &TF_RRendimentoDesossa::nedtRecepcaoProdutoExit,
           &TF_RRendimentoDesossa::nedtRecepcaoProdutoKeyDown);
    codigo(edtOpMae, btnOpMae, &TF_RRendimentoDesossa::btnOpMaeClick,
           &TF_RRendimentoDesossa::edtOpMaeExit, &TF_RRendimentoDesossa::edtOpMaeKeyDown);
    connectHandler(btnOrdemProducao, &QToolButton::clicked, this,
                   [this] { btnOrdemProducaoClick(); });
    // The plain-text box has no key-down or exit signals of its own, so eventFilter supplies both.
    edtOrdemProducao->installEventFilter(this);
    // Placed right after B_Visualiza at the same size. The click goes through
    // ExecutaVisualizaFilho, and B_VisualizaClick recognises this button as Sender and runs the
    // trend instead of the report.
    B_Tendencia =
        ToolBar1->addButton(QStringLiteral("B_Tendencia"), QString(), QString(), Glyph::Chart,
                            B_Visualiza->size(), ToolBar1->indexOf(B_Visualiza) + 1);
    connectHandler(B_Tendencia, &QToolButton::clicked, this,
                   [this](bool) { ExecutaVisualizaFilho(B_Tendencia); });
    TF_RRendimentoDesossa::retranslateUi();
}

// The base texts are set first, then this window's. nomearControles runs after the captions,
// because accessible names are copied from them.
void TF_RRendimentoDesossa::retranslateUi() {
    TF_Print_Form5::retranslateUi();
    setWindowTitle(tr("Rendimento Desossa"));
    B_Tendencia->setText(tr("&Tendência"));
    B_Tendencia->setToolTip(tr("Exibir a tendência semanal do rendimento"));
    lblEmpresa->setText(tr("Empresa"));
    lblLinhaProducao->setText(tr("Linha de Produção"));
    lblPeriodo->setText(tr("Período Programação"));
    lblPeriodoA->setText(tr("a"));
    lblFamiliaTitulo->setText(tr("Família"));
    lblLoteTitulo->setText(tr("Lote"));
    lblRecepcaoTitulo->setText(tr("Recepção Produto"));
    lblOpMaeTitulo->setText(tr("Ordem Produção Mãe"));
    lblOrdemProducaoTitulo->setText(tr("Ordem de Produção"));
    for (QToolButton* b : {btnFamilia, btnLote, btnRecepcao, btnOpMae, btnOrdemProducao})
        b->setToolTip(tr("Pesquisar (F3)"));
    grbMateriaPrima->setTitle(tr("Matéria Prima"));
    ckQuebrarPorLinhaAbate->setText(tr("Quebrar por Classificação Abate"));
    grbProdutos->setTitle(tr("Produtos"));
    ckbQuebraContratoVendaExportacao->setText(tr("Quebrar por Contrato de Venda de Exportação"));
    lblOrdenar->setText(tr("Ordenar"));
    rbPorCodigo->setText(tr("Por Código"));
    rbPorOrdemAlfabetica->setText(tr("Por Ordem Alfabética"));
    nomearControles();

    // A description that reads "all" follows the language; one read from the database stays.
    const QString todas = deboning_yield::todas();
    const QString todos = deboning_yield::todos();
    for (QLabel* l : {lblFamilia, lblOpMae, lblOrdemProducao})
        if (l->text() == todasMostrada_)
            l->setText(todas);
    for (QLabel* l : {lblLote, LblRecepcao})
        if (l->text() == todosMostrado_)
            l->setText(todos);
    todasMostrada_ = todas;
    todosMostrado_ = todos;

    // A progress window open during a language change gets the new title, width and cancel text.
    if (progress_) {
        progress_->setWindowTitle(windowTitle());
        progress_->setMinimumWidth(widthForTitle(windowTitle()));
        progress_->setCancelButtonText(tr("Cancelar"));
    }
}

// The accessible names: each field is named by its caption, each "..." button by what it looks
// up; the rest by their captions (nameControls).
void TF_RRendimentoDesossa::nomearControles() {
    // Each field takes its caption label's current text, so this must run after the captions are
    // set.
    DBLookupComboBox1->setAccessibleName(lblEmpresa->text());
    dblLinhaProducao->setAccessibleName(lblLinhaProducao->text());
    dtMovimento->setAccessibleName(tr("Início do período"));
    dtMovimentoFinal->setAccessibleName(tr("Fim do período"));
    nedtFamilia->setAccessibleName(lblFamiliaTitulo->text());
    nedtLote->setAccessibleName(lblLoteTitulo->text());
    nedtRecepcaoProduto->setAccessibleName(lblRecepcaoTitulo->text());
    edtOpMae->setAccessibleName(lblOpMaeTitulo->text());
    edtOrdemProducao->setAccessibleName(lblOrdemProducaoTitulo->text());
    btnFamilia->setAccessibleName(tr("Pesquisar família"));
    btnLote->setAccessibleName(tr("Pesquisar lote"));
    btnRecepcao->setAccessibleName(tr("Pesquisar recepção de produto"));
    btnOpMae->setAccessibleName(tr("Pesquisar ordem de produção mãe"));
    btnOrdemProducao->setAccessibleName(tr("Escolher as ordens de produção"));
    // Any control not named above is given a name by nameControls.
    nameControls(this);
}

TF_RRendimentoDesossa::~TF_RRendimentoDesossa() = default;

bool TF_RRendimentoDesossa::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtOrdemProducao) {
        if (event->type() == QEvent::KeyPress) {
            // F3 becomes kF3, the same code the code fields' handlers test, so one handler serves
            // both.
            int key = static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3
                          ? kF3
                          : static_cast<QKeyEvent*>(event)->key();
            const Qt::KeyboardModifiers shift = static_cast<QKeyEvent*>(event)->modifiers();
            dispatch(this, [&] { edtOrdemProducaoKeyDown(key, shift); });
            // The handler sets key to 0 when it consumes F3. The event then stops here and the box
            // never sees the key.
            if (key == 0)
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            // Only a real exit: a window losing activation or a popup is not one.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                dispatch(this, [this] { edtOrdemProducaoExit(); });
        }
    }
    return TF_Print_Form5::eventFilter(watched, event);
}

// syncQuery first, so Q_Linha stands on the combo's chosen row. A closed or empty query gives 0.
deboning_yield::Codigo TF_RRendimentoDesossa::linhaAtual() {
    dblLinhaProducao->syncQuery();
    return Q_Linha.active() && !Q_Linha.isEmpty()
               ? Q_Linha.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).toInt()
               : 0;
}

deboning_yield::Codigo TF_RRendimentoDesossa::empresaAtual() {
    DBLookupComboBox1->syncQuery();
    return Q_Empresa.active() && !Q_Empresa.isEmpty()
               ? Q_Empresa.fieldByName(QStringLiteral("CODIGO_EMPRESA")).toInt()
               : 0;
}

// Reads every filter widget into the parameters. Company and line values come from their queries
// after a syncQuery, and stay at their defaults when the query is closed or empty.
ParametrosRelatorio TF_RRendimentoDesossa::parametros() {
    ParametrosRelatorio p;
    deboning_yield::Filtros& f = p.filtros;
    DBLookupComboBox1->syncQuery();
    dblLinhaProducao->syncQuery();
    if (Q_Empresa.active() && !Q_Empresa.isEmpty()) {
        f.empresa = Q_Empresa.fieldByName(QStringLiteral("CODIGO_EMPRESA")).toInt();
        f.metodoRendimentoPonderado =
            Q_Empresa.fieldByName(QStringLiteral("METODO_RENDIMENTO_PONDERADO"));
    }
    if (Q_Linha.active() && !Q_Linha.isEmpty())
        f.linha = Q_Linha.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).toInt();
    // Only the chosen dates are taken; DateTime::fromQDate builds each from the date alone.
    f.dataInicial = core::DateTime::fromQDate(dtMovimento->date());
    f.dataFinal = core::DateTime::fromQDate(dtMovimentoFinal->date());
    f.familia = codigoDe(nedtFamilia);
    f.lote = codigoDe(nedtLote);
    f.opMae = codigoDe(edtOpMae);
    f.quebraLinhaAbate = ckQuebrarPorLinhaAbate->isChecked();
    // 'C' orders products by code and 'R' by name.
    f.ordenaPor = rbPorCodigo->isChecked() ? QLatin1Char('C') : QLatin1Char('R');
    p.recepcaoProduto = codigoDe(nedtRecepcaoProduto);
    p.textoOrdens = edtOrdemProducao->toPlainText();
    try {
        f.ordens = deboning_yield::lerOrdens(p.textoOrdens);
    } catch (const core::Error&) {
        // Key 1 keeps the lines before the bad one, as leaving the box leaves it; the same
        // error stops the run.
        deboning_yield::carregarFiltroOrdens(p.textoOrdens);
        throw;
    }
    p.quebraContrato = ckbQuebraContratoVendaExportacao->isChecked();
    return p;
}

// ---- show and company ------------------------------------------------------------------

void TF_RRendimentoDesossa::FormShow(QObject* Sender) {
    // The company is set and its close-up handler is called by hand, so the line list is loaded
    // for that company before the line key is set.
    TF_Print_Form5::FormShow(Sender);
    dados.abrirEmpresas();
    DBLookupComboBox1->reload();
    DBLookupComboBox1->setKeyValue(BuscaEmpresaAtual());
    DBLookupComboBox1CloseUp();
    // Both ends of the period default to the server's date.
    const QDate hoje = BuscaDataHoraServidor().datePart().toQDate();
    dtMovimento->setDate(hoje);
    dtMovimentoFinal->setDate(hoje);
    dblLinhaProducao->setKeyValue(db::Value(0));
    // Cleared where the session may write: a standby's window opens all the same.
    deboning_yield::gravarFiltroOrdens({});
    // The reception panel is hidden and disabled where the company does not relate receptions to
    // orders.
    const bool recepcao = deboning_yield::recepcaoRelacionada();
    pnlRecepcao->setEnabled(recepcao);
    pnlRecepcao->setVisible(recepcao);
}

void TF_RRendimentoDesossa::DBLookupComboBox1CloseUp() {
    // Reopens the line list for the chosen company, so a line from another company cannot stay
    // selected.
    dados.abrirLinhas(DBLookupComboBox1->keyValue().toInt());
    dblLinhaProducao->reload();
}

// ---- family ----------------------------------------------------------------------------

void TF_RRendimentoDesossa::btnFamiliaClick() {
    nedtFamilia->setFocus();
    F_PesquisaGlobal5Report->parametrosPesquisa.Sql = pesquisa("PesquisaFamilia", {});
    F_PesquisaGlobal5Report->parametrosPesquisa.valorAtual = nedtFamilia->Value();
    // A cancelled lookup (null or empty list) leaves the field and its caption as they were.
    const std::unique_ptr<QStringList> lista = F_PesquisaGlobal5Report->Open();
    if (lista && !lista->isEmpty()) {
        nedtFamilia->SetValue(lista->first().toDouble());
        nedtFamiliaExit();
    }
}

void TF_RRendimentoDesossa::nedtFamiliaExit() {
    // The caption is set before the check, so an unknown code still shows whatever legendaFamilia
    // returns for it.
    lblFamilia->setText(deboning_yield::legendaFamilia(codigoDe(nedtFamilia)));
    // An unknown family would run an empty report under a blank caption: warned as a lot is.
    if (codigoDe(nedtFamilia) != 0 && !deboning_yield::familiaExiste(codigoDe(nedtFamilia))) {
        nedtFamilia->setFocus();
        ask({QMessageBox::Warning, MessageKind::Warning, tr("Família não encontrada!"),
             QMessageBox::Ok});
    }
}

void TF_RRendimentoDesossa::nedtFamiliaKeyDown(int& Key, Qt::KeyboardModifiers) {
    if (Key == kF3 || Key == Qt::Key_F3) {
        Key = 0;
        btnFamilia->click();
    }
}

// ---- lot -------------------------------------------------------------------------------

QString TF_RRendimentoDesossa::MontarSqlLote() {
    // The lot lookup is limited by the current family and line.
    const deboning_yield::Codigo linha = linhaAtual();
    return deboning_yield::montarSqlLote(codigoDe(nedtFamilia), linha);
}

void TF_RRendimentoDesossa::btnLoteClick() {
    nedtLote->setFocus();
    const db::Value lote = F_PesquisaGlobal5->Open(MontarSqlLote(), 1, 2, 3, pgWordSearch,
                                                   QString(), nedtLote->Value());
    // A null result means nothing was picked; the field keeps its value.
    if (!lote.isNull()) {
        nedtLote->SetValue(lote.toDouble());
        nedtLoteExit();
    }
}

void TF_RRendimentoDesossa::nedtLoteExit() {
    const deboning_yield::Codigo lote = codigoDe(nedtLote);
    // The line counts only when a lot is given. Without a caption the lot is unknown: the user is
    // warned, focus returns to the field, and the old caption stays.
    if (const auto legenda = deboning_yield::legendaLote(lote, codigoDe(nedtFamilia),
                                                         lote != 0 ? linhaAtual() : 0)) {
        lblLote->setText(*legenda);
    } else {
        nedtLote->setFocus();
        ask({QMessageBox::Warning, MessageKind::Warning, tr("Lote não encontrado!"),
             QMessageBox::Ok});
    }
}

void TF_RRendimentoDesossa::nedtLoteKeyDown(int& Key, Qt::KeyboardModifiers) {
    if (Key == kF3 || Key == Qt::Key_F3) {
        Key = 0;
        btnLote->click();
    }
}

// ---- reception -------------------------------------------------------------------------

void TF_RRendimentoDesossa::btnRecepcaoClick() {
    // The reception lookup is limited to the chosen company.
    const QString sql = pesquisa("PesquisaRecepcao",
                                 {{"empresa", numeroSql(DBLookupComboBox1->keyValue().toInt())}});
    const db::Value recepcao = F_PesquisaGlobal5->Open(sql, 1, 3, 3, pgWordSearch, QString(),
                                                       nedtRecepcaoProduto->Value());
    nedtRecepcaoProduto->setFocus();
    if (!recepcao.isNull()) {
        nedtRecepcaoProduto->SetValue(recepcao.toDouble());
        nedtRecepcaoProdutoExit();
    }
}

void TF_RRendimentoDesossa::nedtRecepcaoProdutoExit() {
    const deboning_yield::Codigo recepcao = codigoDe(nedtRecepcaoProduto);
    if (const auto legenda =
            deboning_yield::legendaRecepcao(DBLookupComboBox1->keyValue().toInt(), recepcao)) {
        LblRecepcao->setText(*legenda);
        // A known reception replaces the order list with its orders; code 0 only sets the caption.
        if (recepcao != 0)
            CarregarOrdensRecepcao();
    } else {
        // An unknown reception clears the caption without a warning.
        LblRecepcao->clear();
    }
}

void TF_RRendimentoDesossa::nedtRecepcaoProdutoKeyDown(int& Key, Qt::KeyboardModifiers) {
    if (Key == kF3 || Key == Qt::Key_F3) {
        Key = 0;
        btnRecepcao->click();
    }
}

void TF_RRendimentoDesossa::CarregarOrdensRecepcao() {
    edtOrdemProducao->setPlainText(deboning_yield::linhasOrdens(
        deboning_yield::ordensRecepcao(codigoDe(nedtRecepcaoProduto))));
}

// ---- mother order ----------------------------------------------------------------------

void TF_RRendimentoDesossa::btnOpMaeClick() {
    deboning_yield::gravarFiltroOrdens({});
    edtOpMae->setFocus();
    const deboning_yield::Codigo empresa = empresaAtual();
    const deboning_yield::Codigo linha = linhaAtual();
    // The mother-order lookup is limited by company, period and line.
    const QString sql =
        pesquisa("PesquisaOpMae", {{"empresa", numeroSql(empresa)},
                                   {"data_inicial", dataSql(dtMovimento->date())},
                                   {"data_final", dataSql(dtMovimentoFinal->date())},
                                   {"linha", numeroSql(linha)}});
    const db::Value opMae =
        F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, QString(), edtOpMae->Value());
    if (!opMae.isNull()) {
        edtOpMae->SetValue(opMae.toDouble());
        edtOpMaeExit();
    }
}

void TF_RRendimentoDesossa::edtOpMaeExit() {
    const deboning_yield::Codigo opMae = codigoDe(edtOpMae);
    // 0 means every mother order; the order list is left untouched.
    if (opMae == 0) {
        lblOpMae->setText(deboning_yield::todas());
        return;
    }
    const deboning_yield::Codigo linha = linhaAtual();
    const auto descricao =
        deboning_yield::legendaOpMae(opMae, core::DateTime::fromQDate(dtMovimento->date()),
                                     core::DateTime::fromQDate(dtMovimentoFinal->date()), linha);
    if (!descricao) {
        // The user corrects the code where they typed it; the order list keeps their orders.
        edtOpMae->setFocus();
        ask({QMessageBox::Warning, MessageKind::Warning,
             tr("Ordem de Produção Mãe não cadastrada no Sistema!"), QMessageBox::Ok});
        lblOpMae->setText(deboning_yield::todas());
        // The field goes back to 0 before the abort, so the next exit shows "all" again. The throw
        // ends the handler, and any click handler that called it, without a further message.
        edtOpMae->SetValue(0);
        throw EAbort();
    }
    // A known mother order replaces the order list with its orders. The exit then stores the list
    // and updates its caption, and the mother order's own caption is set last.
    edtOrdemProducao->setPlainText(
        deboning_yield::linhasOrdens(deboning_yield::ordensOpMae(opMae)));
    edtOrdemProducaoExit();
    lblOpMae->setText(*descricao);
}

void TF_RRendimentoDesossa::edtOpMaeKeyDown(int& Key, Qt::KeyboardModifiers) {
    if (Key == kF3 || Key == Qt::Key_F3) {
        Key = 0;
        btnOpMae->click();
    }
}

// ---- order list ------------------------------------------------------------------------

void TF_RRendimentoDesossa::CarregarFiltroOrdens() {
    // Stores the typed list in the session, where the report's queries read it.
    deboning_yield::carregarFiltroOrdens(edtOrdemProducao->toPlainText());
}

void TF_RRendimentoDesossa::edtOrdemProducaoExit() {
    CarregarFiltroOrdens();
    lblOrdemProducao->setText(deboning_yield::legendaOrdens(edtOrdemProducao->toPlainText()));
}

void TF_RRendimentoDesossa::edtOrdemProducaoKeyDown(int& Key, Qt::KeyboardModifiers) {
    if (Key == kF3 || Key == Qt::Key_F3) {
        Key = 0;
        btnOrdemProducao->click();
    }
}

void TF_RRendimentoDesossa::btnOrdemProducaoClick() {
    // The current text is stored before the lookup, as leaving the box would store it.
    CarregarFiltroOrdens();
    edtOrdemProducao->setFocus();
    const QString linha = numeroSql(linhaAtual());
    const QString familia = numeroSql(codigoDe(nedtFamilia));
    const QString mae = numeroSql(codigoDe(edtOpMae));
    const QString sql =
        pesquisa("PesquisaOrdens", {{"data_inicial", dataSql(dtMovimento->date())},
                                    {"data_final", dataSql(dtMovimentoFinal->date())},
                                    {"linha", linha},
                                    {"familia", familia},
                                    {"mae", mae}});
    const auto dialog = std::make_unique<TF_PesquisaMultiplaSelecao>(this);
    const std::unique_ptr<QStringList> lista = dialog->Open(sql, 1, 2, 3, QString());
    // Chosen orders are added after those already listed; a cancelled selection leaves the list as
    // it was.
    if (lista) {
        for (const QString& ordem : *lista)
            edtOrdemProducao->appendPlainText(ordem);
        edtOrdemProducaoExit();
    }
}

// ---- the run ---------------------------------------------------------------------------

void TF_RRendimentoDesossa::B_VisualizaClick(QObject* Sender) {
    TF_Print_Form5::B_VisualizaClick(Sender);
    // A reversed period would run an empty report: the user is told before anything runs.
    if (dtMovimentoFinal->date() < dtMovimento->date()) {
        dtMovimentoFinal->setFocus();
        ask({QMessageBox::Warning, MessageKind::Warning,
             tr("A data final do período é anterior à data inicial!"), QMessageBox::Ok});
        return;
    }
    if (Sender == B_Tendencia)
        GerarTendencia();
    else
        GerarRelatorio(Sender);
}

void TF_RRendimentoDesossa::B_ImprimeClick(QObject* Sender) {
    // Printing takes the same path. GerarRelatorio sends the pages to the printer when Sender is
    // B_Imprime.
    B_VisualizaClick(Sender);
}

// Returns false once cancelled. Before the delay since relogio_ started, no window shows. After
// it, a busy window (range 0 to 0) shows modally. While it is up, each call updates its label and
// handles events for at most 50 ms.
bool TF_RRendimentoDesossa::progresso(const QString& fase, int paginas) {
    if (cancelado_)
        return false;
    if (!progress_ && relogio_.elapsed() >= progressDelay_) {
        progress_ = new QProgressDialog(progressParent_ ? progressParent_ : this);
        progress_->setObjectName(QStringLiteral("dlgProgresso"));
        progress_->setWindowTitle(windowTitle());
        progress_->setMinimumWidth(widthForTitle(windowTitle()));
        progress_->setCancelButtonText(tr("Cancelar"));
        progress_->setRange(0, 0);
        progress_->setMinimumDuration(0);
        progress_->setWindowModality(Qt::WindowModal);
        connect(progress_, &QProgressDialog::canceled, this, [this] { cancelado_ = true; });
        // Esc closes the progress window without its cancel signal: a cancel all the same.
        connect(progress_, &QDialog::rejected, this, [this] { cancelado_ = true; });
        progress_->show();
    }
    if (progress_) {
        // For example, phase "Gerando páginas" with 3 pages reads "Gerando páginas — 3 página(s)";
        // with no count, the phase alone.
        progress_->setLabelText(paginas > 0 ? tr("%1 — %2 página(s)").arg(fase).arg(paginas)
                                            : fase);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // wasCanceled is checked after processing events, so a click on cancel during those events
        // ends the run at this call.
        cancelado_ = cancelado_ || (progress_ && progress_->wasCanceled());
    } else if (eventosSempre_ && (!eventos_.isValid() || eventos_.elapsed() >= 20)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        eventos_.start();
    }
    return !cancelado_;
}

void TF_RRendimentoDesossa::fecharProgresso() {
    if (progress_) {
        progress_->hide();
        // deleteLater, since this can run while the dialog is still delivering its own signals.
        progress_->deleteLater();
        progress_ = nullptr;
    }
}

// From its start the run's statements call back while they run, so the user's events get
// through, the progress window shows once the run is old enough and a cancel stops the
// statement; the phase it names changes as the run goes. At its end the window closes and
// the statements call back no more.
class TF_RRendimentoDesossa::GuardaProgresso {
  public:
    // Restarts the delay clock and clears any earlier cancel. Without a database, no statement
    // calls back and only the page count reports progress.
    explicit GuardaProgresso(TF_RRendimentoDesossa& janela)
        : janela_(janela),
          database_(shared::dataBase()),
          fase_(TF_RRendimentoDesossa::tr("Lendo os dados")) {
        janela_.relogio_.start();
        janela_.cancelado_ = false;
        if (database_)
            database_->setProgressHandler([this] { return passo(0); });
    }
    // The window closes and the handler is cleared on every exit, so no statement calls into a
    // finished run.
    ~GuardaProgresso() {
        janela_.fecharProgresso();
        if (database_)
            database_->setProgressHandler({});
    }
    GuardaProgresso(const GuardaProgresso&) = delete;
    GuardaProgresso& operator=(const GuardaProgresso&) = delete;

    // A step of the phase `fase`, from now on the one named; false when the user cancelled.
    bool passo(const QString& fase, int paginas = 0) {
        fase_ = fase;
        return passo(paginas);
    }
    // The fill's page count, in the phase of the pages.
    std::function<bool(int)> paginas() {
        // Each page count also switches the phase back to "Gerando páginas".
        return [this](int n) { return passo(TF_RRendimentoDesossa::tr("Gerando páginas"), n); };
    }
    void fase(const QString& fase) { fase_ = fase; }
    // Closes the progress window before the run's end (say, before the preview opens).
    void fechar() { janela_.fecharProgresso(); }

  private:
    bool passo(int paginas) { return janela_.progresso(fase_, paginas); }

    TF_RRendimentoDesossa& janela_;
    db::Database* database_;
    QString fase_;
};

void TF_RRendimentoDesossa::GerarRelatorio(QObject* Sender) {
    const bool imprime = Sender == B_Imprime;
    // Read before the progress guard: a bad order list throws before anything runs.
    ParametrosRelatorio p = parametros();
    GuardaProgresso progresso(*this);
    db::Database* database = shared::dataBase();

    engine::Document document;
    // The order list lives in the session: the queries read it where it was written.
    const db::SessionScope sessao(database);
    try {
        relatorio_->ppRelatorio().setDevice(imprime ? engine::Device::Printer
                                                    : engine::Device::Screen);
        // Every statement of the run reads the same state of the plant; the snapshot ends
        // with the pages, before the preview opens.
        db::runInSnapshot(database, [&](db::Snapshot&) {
            relatorio_->preparar(p);
            engine::FillOptions options;
            options.progress = progresso.paginas();
            progresso.fase(tr("Gerando páginas"));
            document = relatorio_->gerar(options);
        });
    } catch (const db::Interrupted&) {
        relatorio_->fecharConsultas();
        return;
    } catch (const engine::FillCancelled&) {
        relatorio_->fecharConsultas();
        return;
    } catch (...) {
        relatorio_->fecharConsultas();
        throw;
    }
    // The progress window closes before the print dialog or the preview opens.
    progresso.fechar();

    if (imprime) {
        // Printing leaves the queries open.
        if (printHook_)
            printHook_(document);
        else
            report_windows::printWithDialog(document, this);
        return;
    }
    // The queries close when the preview returns, even if it throws.
    const auto fechaConsultas = qScopeGuard([this] { relatorio_->fecharConsultas(); });
    // The parameters are passed, so the preview can trace a line back to its rows.
    mostrar(document, &p);
}

void TF_RRendimentoDesossa::mostrar(const engine::Document& document,
                                    const ParametrosRelatorio* rastreavel) {
    // When set, previewHook_ receives the document instead of a preview window.
    if (previewHook_) {
        previewHook_(document);
    } else {
        auto preview = std::make_unique<TF_Preview>(this);
        // Only the main report passes parameters; the trend's preview has no tracing.
        if (rastreavel)
            ligarRastreio(*preview->ppViewer1, *rastreavel);
        preview->Execute(document);
    }
}

void TF_RRendimentoDesossa::GerarTendencia() {
    const ParametrosRelatorio p = parametros();
    GuardaProgresso progresso(*this);

    engine::Document document;
    try {
        // A weekly trend. Progress names the week being read, capped at the total: 4 done of 4
        // reads "4 de 4".
        const deboning_yield::Tendencia tendencia = deboning_yield::lerTendencia(
            p, deboning_yield::Periodicidade::Semana, [this, &progresso](int feitos, int total) {
                return progresso.passo(
                    tr("Lendo a semana %1 de %2").arg(std::min(feitos + 1, total)).arg(total));
            });
        engine::FillOptions options;
        options.progress = progresso.paginas();
        progresso.fase(tr("Gerando páginas"));
        document = deboning_yield::documentoTendencia(tendencia, options);
    } catch (const db::Interrupted&) {
        return;
    } catch (const engine::FillCancelled&) {
        return;
    }
    progresso.fechar();
    mostrar(document);
}

void TF_RRendimentoDesossa::ligarRastreio(PageView& viewer,
                                          const deboning_yield::ParametrosRelatorio& p) {
    // p is copied into the handler, so tracing uses the parameters of the run that made this
    // preview.
    connect(&viewer, &PageView::lineActivated, this, [this, &viewer, p](const QVariantMap& chave) {
        // One line at a time: a click while one is read is dropped.
        if (rastreando_)
            return;
        dispatch(this, [&] {
            // Held by QPointer because the preview can close while the rows are read; the result
            // is dropped if it is gone or hidden.
            const QPointer<QWidget> previa = viewer.window();
            deboning_yield::LinhasRastreio linhas;
            if (!lerRastreio(previa, p, chave, linhas) || !previa || !previa->isVisible())
                return;
            // The trace window opens modally over the preview, with the rows that were read.
            JanelaRastreio janela(std::move(linhas), p.quebraContrato, chave, *this, previa);
            services::execModal(janela);
        });
    });
}

namespace {

// Esc over the preview while a line's rows are read cancels the reading, not the preview.
class EscCancela : public QObject {
  public:
    // Installed on the whole application for the object's lifetime, so it sees keys before the
    // preview's widgets do.
    EscCancela(QWidget* janela, bool& cancelado) : janela_(janela), cancelado_(cancelado) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~EscCancela() override { QCoreApplication::instance()->removeEventFilter(this); }
    EscCancela(const EscCancela&) = delete;
    EscCancela& operator=(const EscCancela&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // ShortcutOverride is caught as well, so Esc is taken before any shortcut acts on it.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !janela_ || widget->window() != janela_ ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        // Taken before the preview's own Esc shortcut, which would close it.
        event->accept();
        cancelado_ = true;
        return true;
    }

  private:
    QPointer<QWidget> janela_;
    bool& cancelado_;
};

}  // namespace

bool TF_RRendimentoDesossa::lerRastreio(QWidget* previa,
                                        const deboning_yield::ParametrosRelatorio& p,
                                        const QVariantMap& chave,
                                        deboning_yield::LinhasRastreio& linhas) {
    // Sets up the same progress state GuardaProgresso would, but the window's parent is the
    // preview, and events are processed even before the window shows.
    rastreando_ = true;
    relogio_.start();
    eventos_.invalidate();
    cancelado_ = false;
    progressParent_ = previa;
    eventosSempre_ = true;
    const QString fase = tr("Lendo os dados");
    db::Database* database = shared::dataBase();
    // Undoes all of that on every exit, including a throw.
    const auto restaura = qScopeGuard([this, database] {
        if (database)
            database->setProgressHandler({});
        fecharProgresso();
        progressParent_ = nullptr;
        eventosSempre_ = false;
        rastreando_ = false;
    });
    // Declared after the restore guard, so the Esc filter is removed before the progress state is
    // cleared.
    const EscCancela esc(previa, cancelado_);
    const std::function<bool()> passo = [this, &fase] { return progresso(fase, 0); };
    if (database)
        database->setProgressHandler(passo);
    try {
        deboning_yield::RecorteRastreio recorte;
        recorte.linha = &chave;
        recorte.progresso = passo;
        deboning_yield::ListaRastreio lista(linhas);
        deboning_yield::rastrear(dados, p.filtros, p.quebraContrato, recorte, lista);
    } catch (const db::Interrupted&) {
        // A statement stopped by cancel ends the reading with nothing to show.
        return false;
    }
    // An Esc that came after the last statement still makes the result false.
    return !cancelado_;
}

}  // namespace norva
