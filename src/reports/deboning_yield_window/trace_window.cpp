/*
 * Shows the rows behind one printed line of the deboning-yield report in a dialog with three
 * parts: a header label built from the line's key map, a table whose model formats each cell from
 * linhas_ only when it is drawn, and a totals table with the sums of boxes, pieces and weight for
 * each kind. retranslateUi runs at construction and on every LanguageChange, and it ends in
 * preencher, which rebuilds the label, the column titles and the totals, so all of them follow the
 * session's language. Exportar builds a db::Result from the same rows, renames its headers, kinds
 * and sources, and passes it through a db::Query to the exporter's exportar_excel2.
 */
#include "reports/deboning_yield_window/trace_window.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <map>

#include "core/format_datetime.h"
#include "core/format_float.h"
#include "core/format_settings.h"
#include "db/query.h"
#include "forms/accessible_names.h"
#include "forms/dispatch.h"
#include "report_windows/C_Print_Form5.h"
#include "reports/deboning_yield/printed_values.h"
#include "services/modal_hook.h"

namespace norva {

namespace {

const QString kPeso = QStringLiteral("#,0.000;-#,0.000");
const QString kContagem = QStringLiteral("#,0;-#,0");

// A null value gives an empty cell, so a missing count or weight is not shown as zero.
QString numero(const db::Value& v, const QString& mask) {
    return v.isNull() ? QString() : core::formatFloat(mask, v.toDouble());
}

// ItemIsEditable is left out of the flags, so total cells can be selected but not edited; numeric
// cells are right-aligned like the number columns of the main table.
QTableWidgetItem* celula(const QString& text, bool numerica) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (numerica)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

}  // namespace

// The rows behind the line as the table shows them, each cell's text made when it is shown:
// a large line has hundreds of thousands of rows.
class ModeloRastreio : public QAbstractTableModel {
  public:
    // The window is made the model's QObject parent, so Qt deletes the model together with the
    // dialog and janela_ stays valid for the model's whole life; const_cast is needed only because
    // a QObject parent must be non-const.
    explicit ModeloRastreio(const JanelaRastreio& janela)
        : QAbstractTableModel(const_cast<JanelaRastreio*>(&janela)), janela_(janela) {}

    // The model is flat: a valid parent index has no children, so only the root reports rows and
    // columns.
    int rowCount(const QModelIndex& pai = {}) const override {
        return pai.isValid() ? 0 : int(janela_.linhas().size());
    }
    int columnCount(const QModelIndex& pai = {}) const override {
        return pai.isValid() ? 0 : int(titulos_.size());
    }
    QVariant data(const QModelIndex& indice, int papel) const override {
        if (!indice.isValid())
            return {};
        // Columns 8 and up are boxes, pieces and weight in texto, so they are right-aligned.
        if (papel == Qt::TextAlignmentRole)
            return indice.column() >= 8 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
        if (papel != Qt::DisplayRole)
            return {};
        // The text is built again on every paint rather than stored, which keeps memory flat for
        // lines with many rows.
        return janela_.texto(janela_.linhas()[size_t(indice.row())], indice.column());
    }
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override {
        if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 &&
            secao < int(titulos_.size()))
            return titulos_[secao];
        return {};
    }
    // The column count comes from titulos_, so the change has to be wrapped in a model reset;
    // without it the view would keep the old column count and headers.
    void retitular(const QStringList& titulos) {
        beginResetModel();
        titulos_ = titulos;
        endResetModel();
    }

  private:
    const JanelaRastreio& janela_;
    QStringList titulos_;
};

// The model is created and set before retranslateUi, which has to run last because it touches
// every widget and fills the label, table and totals through preencher.
JanelaRastreio::JanelaRastreio(deboning_yield::LinhasRastreio linhas, bool contrato,
                               const QVariantMap& chave, TF_Print_Form5& exportador,
                               QWidget* parent)
    : QDialog(parent),
      linhas_(std::move(linhas)),
      contrato_(contrato),
      chave_(chave),
      exportador_(exportador) {
    setObjectName(QStringLiteral("F_Rastreio"));
    resize(900, 520);
    lblLinha = new QLabel(this);
    lblLinha->setObjectName(QStringLiteral("lblLinha"));
    QFont negrito = lblLinha->font();
    negrito.setBold(true);
    lblLinha->setFont(negrito);
    tabela = new QTableView(this);
    tabela->setObjectName(QStringLiteral("tabela"));
    modelo_ = new ModeloRastreio(*this);
    tabela->setModel(modelo_);
    totais = new QTableWidget(this);
    totais->setObjectName(QStringLiteral("totais"));
    // The cast gives the initializer list a single element type, because QTableWidget derives from
    // QTableView; both tables then get the same header, selection and edit settings.
    for (QTableView* t : {static_cast<QTableView*>(tabela), static_cast<QTableView*>(totais)}) {
        t->verticalHeader()->hide();
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->horizontalHeader()->setStretchLastSection(true);
    }
    totais->setMaximumHeight(140);
    B_Exportar = new QPushButton(this);
    B_Exportar->setObjectName(QStringLiteral("B_Exportar"));
    B_Sair = new QPushButton(this);
    B_Sair->setObjectName(QStringLiteral("B_Sair"));
    connect(B_Exportar, &QPushButton::clicked, this,
            [this] { dispatch(this, [this] { B_ExportarClick(); }); });
    // Sair simply rejects the dialog.
    connect(B_Sair, &QPushButton::clicked, this, &QDialog::reject);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(B_Exportar);
    botoes->addWidget(B_Sair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblLinha);
    layout->addWidget(tabela, 1);
    layout->addWidget(totais);
    layout->addLayout(botoes);
    retranslateUi();
}

JanelaRastreio::~JanelaRastreio() = default;

void JanelaRastreio::changeEvent(QEvent* event) {
    // The texts are translated again before the base class handles the event.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void JanelaRastreio::retranslateUi() {
    setWindowTitle(tr("Origem da linha"));
    B_Exportar->setText(tr("E&xportar"));
    B_Exportar->setToolTip(tr("Gravar a lista em uma planilha"));
    B_Sair->setText(tr("&Sair"));
    tabela->setAccessibleName(tr("Linhas de origem"));
    totais->setAccessibleName(tr("Totais por tipo"));
    nameControls(this);
    preencher();
}

void JanelaRastreio::preencher() {
    // k returns an empty string for a key the map lacks.
    const auto k = [&](const char* nome) {
        return chave_.value(QString::fromLatin1(nome)).toString();
    };
    QString linha;
    // The header is chosen by precedence: a raw-material line first, then any key with produto,
    // then grupo, and grupo_pai otherwise. For example, a key holding only grupo "12" and
    // grupo_pai reads "Grupo 12". The product description comes from the first row and is empty
    // when there are no rows.
    if (k("tipo") == QLatin1String("MATÉRIA-PRIMA"))
        linha =
            tr("Matéria-prima %1 - %2 (%3, %4)")
                .arg(k("produto"), linhas_.empty() ? QString() : linhas_.front().descricaoProduto,
                     k("procedencia"), k("classificacao"));
    else if (chave_.contains(QStringLiteral("produto")))
        linha =
            tr("Produto %1 - %2")
                .arg(k("produto"), linhas_.empty() ? QString() : linhas_.front().descricaoProduto);
    else if (chave_.contains(QStringLiteral("grupo")))
        linha = tr("Grupo %1").arg(k("grupo"));
    else
        linha = tr("Grupo pai %1").arg(k("grupo_pai"));
    // The contract is added only when the key holds a non-empty one.
    if (!k("contrato").isEmpty())
        linha += QStringLiteral(" · ") + tr("Contrato %1").arg(k("contrato"));
    lblLinha->setText(linha + QStringLiteral(" · ") +
                      tr("Família %1, operação %2")
                          .arg(k("familia"), deboning_yield::nomeOperacao(k("operacao"))));

    // The model is retitled first so that the columns exist before they are hidden and resized
    // below.
    modelo_->retitular(titulosColunas());
    struct Soma {
        double caixas = 0, pecas = 0, peso = 0;
    };
    // Keying by position in kKindsRastreio lists the totals in that order rather than in the order
    // the rows arrive. A kind missing from that list gets the list's length as its key, so every
    // such kind shares one row, named after the first one met.
    std::map<int, std::pair<QString, Soma>> somas;  // in the order of the kinds
    for (const deboning_yield::LinhaRastreio& l : linhas_) {
        int ordem = 0;
        for (const char* kind : deboning_yield::kKindsRastreio) {
            if (l.kind == QLatin1String(kind))
                break;
            ++ordem;
        }
        auto& [nome, soma] = somas[ordem];
        if (nome.isEmpty())
            nome = nomeKind(l.kind);
        soma.caixas += l.caixas.toDouble();
        soma.pecas += l.pecas.toDouble();
        soma.peso += l.peso.toDouble();
    }
    // Column 7 holds the contract and is shown only for contract lines.
    tabela->setColumnHidden(7, !contrato_);
    // Sized from the first rows: measuring every row of a large line takes seconds.
    tabela->horizontalHeader()->setResizeContentsPrecision(200);
    tabela->resizeColumnsToContents();

    // clear drops both items and header labels, so the totals are rebuilt in full each time the
    // language changes; with no rows the table has zero rows.
    totais->clear();
    totais->setColumnCount(4);
    totais->setHorizontalHeaderLabels({tr("Total"), tr("Caixas"), tr("Peças"), tr("Peso")});
    totais->setRowCount(int(somas.size()));
    int r = 0;
    for (const auto& [ordem, par] : somas) {
        const auto& [nome, soma] = par;
        totais->setItem(r, 0, celula(nome, false));
        totais->setItem(r, 1, celula(core::formatFloat(kContagem, soma.caixas), true));
        totais->setItem(r, 2, celula(core::formatFloat(kContagem, soma.pecas), true));
        totais->setItem(r, 3, celula(core::formatFloat(kPeso, soma.peso), true));
        ++r;
    }
    totais->resizeColumnsToContents();
}

// Column numbers follow titulosColunas; a column outside 0 to 10 gets an empty text.
QString JanelaRastreio::texto(const deboning_yield::LinhaRastreio& l, int coluna) const {
    switch (coluna) {
        case 0:
            return nomeKind(l.kind);
        case 1:
            return deboning_yield::nomeOrigem(l.origem);
        case 2:
            // A date-time value is shown as a short date; any other value is shown as its plain
            // text.
            return l.data.type() == db::Type::DateTime ? core::formatShortDate(l.data.toDateTime())
                                                       : l.data.toString();
        case 3:
            return deboning_yield::textoChave(l.idTabelaPcp);
        case 4:
            return deboning_yield::textoChave(l.idLoteEntrada);
        case 5:
            return deboning_yield::textoChave(l.idOrigem);
        case 6:
            return deboning_yield::textoChave(l.codigoProduto) + QStringLiteral(" - ") +
                   l.descricaoProduto;
        case 7:
            return deboning_yield::textoChave(l.contrato);
        case 8:
            return numero(l.caixas, kContagem);
        case 9:
            return numero(l.pecas, kContagem);
        case 10:
            return numero(l.peso, kPeso);
        default:
            return {};
    }
}

// The order must match texto's switch: the eleven titles name columns 0 to 10.
QStringList JanelaRastreio::titulosColunas() {
    return {tr("Tipo"),    tr("Origem"),   tr("Data"),   tr("OP"),    tr("Lote"), tr("Id"),
            tr("Produto"), tr("Contrato"), tr("Caixas"), tr("Peças"), tr("Peso")};
}

// Any other kind, an empty one included, reads as an entry.
QString JanelaRastreio::nomeKind(const QString& kind) {
    if (kind == QLatin1String("PRODUCAO"))
        return tr("Produção");
    if (kind == QLatin1String("SOBRA_PERIODO"))
        return tr("Sobra do período");
    if (kind == QLatin1String("SOBRA_ANTERIOR"))
        return tr("Sobra anterior");
    if (kind == QLatin1String("CONDENACAO"))
        return tr("Condenação");
    return tr("Entrada");
}

db::Result JanelaRastreio::tabelaExportada() const {
    // The rows as the tool lists them, headed and worded as this window shows them.
    db::Result t;
    // The cells are appended in row-major order by celulasRastreio, one row per line, and rowCount
    // is counted alongside.
    for (const auto& [nome, tipo] : deboning_yield::colunasRastreio(contrato_)) {
        t.columns << nome;
        t.columnTypes.push_back(tipo);
    }
    for (const deboning_yield::LinhaRastreio& l : linhas_) {
        deboning_yield::celulasRastreio(l, contrato_, t.cells);
        ++t.rowCount;
    }
    // These headers map the engine's column names to the window's wording; a column not listed
    // keeps its own name.
    const QHash<QString, QString> titulos = {
        {QStringLiteral("RUN"), tr("Grupo de matéria-prima")},
        {QStringLiteral("LINHA"), tr("Linha")},
        {QStringLiteral("CODIGO_PRODUTO"), tr("Produto")},
        {QStringLiteral("DESCRICAO_PRODUTO"), tr("Descrição")},
        {QStringLiteral("NUMERO_REFERENCIA_FRIGORIFICO"), tr("Contrato")},
        {QStringLiteral("KIND"), tr("Tipo")},
        {QStringLiteral("ORIGEM"), tr("Origem")},
        {QStringLiteral("DATA"), tr("Data")},
        {QStringLiteral("ID_TABELA_PCP"), tr("OP")},
        {QStringLiteral("ID_LOTE_ENTRADA"), tr("Lote")},
        {QStringLiteral("ID_ORIGEM"), tr("Id")},
        {QStringLiteral("CAIXAS"), tr("Caixas")},
        {QStringLiteral("PECAS"), tr("Peças")},
        {QStringLiteral("PESO"), tr("Peso")},
    };
    // Cell (r, c) sits at r * largura + c. For example, with 14 columns, row 2's KIND cell is at
    // 28 plus KIND's position.
    const qsizetype largura = t.columns.size();
    const qsizetype kind = t.columns.indexOf(QStringLiteral("KIND"));
    const qsizetype origem = t.columns.indexOf(QStringLiteral("ORIGEM"));
    for (qsizetype r = 0; r < t.rowCount; ++r) {
        db::Value& k = t.cells[size_t(r * largura + kind)];
        k = db::Value(nomeKind(k.toString()));
        db::Value& o = t.cells[size_t(r * largura + origem)];
        o = db::Value(deboning_yield::nomeOrigem(o.toString()));
    }
    // Headers are renamed last, because the lookups of KIND and ORIGEM above use the engine's
    // names.
    for (QString& c : t.columns)
        c = titulos.value(c, c);
    return t;
}

void JanelaRastreio::B_ExportarClick() {
    // The dialog adds the xlsx suffix when the chosen name has none. Cancelling, or choosing no
    // file, returns before the table is built.
    QFileDialog dialogo(this, tr("Exportar"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setDefaultSuffix(QStringLiteral("xlsx"));
    dialogo.setNameFilter(tr("Planilhas (*.xlsx)"));
    if (services::execModal(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    db::Query tabelaRastreio;
    tabelaRastreio.openWith(tabelaExportada());
    exportador_.exportar_excel2(tabelaRastreio, dialogo.selectedFiles().constFirst(),
                                tr("Relatório"));
}

}  // namespace norva
