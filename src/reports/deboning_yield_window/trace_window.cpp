#include "reports/deboning_yield_window/trace_window.h"

#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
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

QString numero(const db::Value& v, const QString& mask) {
    return v.isNull() ? QString() : core::formatFloat(mask, v.toDouble());
}

QTableWidgetItem* celula(const QString& text, bool numerica) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (numerica)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

}  // namespace

JanelaRastreio::JanelaRastreio(std::vector<deboning_yield::LinhaRastreio> linhas, bool contrato,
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
    tabela = new QTableWidget(this);
    tabela->setObjectName(QStringLiteral("tabela"));
    totais = new QTableWidget(this);
    totais->setObjectName(QStringLiteral("totais"));
    for (QTableWidget* t : {tabela, totais}) {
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
    const auto k = [&](const char* nome) {
        return chave_.value(QString::fromLatin1(nome)).toString();
    };
    QString linha;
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
    if (!k("contrato").isEmpty())
        linha += QStringLiteral(" · ") + tr("Contrato %1").arg(k("contrato"));
    lblLinha->setText(linha + QStringLiteral(" · ") +
                      tr("Família %1, operação %2")
                          .arg(k("familia"), deboning_yield::nomeOperacao(k("operacao"))));

    const QStringList titulos = titulosColunas();
    tabela->clear();
    tabela->setColumnCount(int(titulos.size()));
    tabela->setHorizontalHeaderLabels(titulos);
    tabela->setRowCount(int(linhas_.size()));
    struct Soma {
        double caixas = 0, pecas = 0, peso = 0;
    };
    std::map<int, std::pair<QString, Soma>> somas;  // in the order of the kinds
    for (int r = 0; r < int(linhas_.size()); ++r) {
        const deboning_yield::LinhaRastreio& l = linhas_[size_t(r)];
        const QString data = l.data.type() == db::Type::DateTime
                                 ? core::formatShortDate(l.data.toDateTime())
                                 : l.data.toString();
        const QStringList textos = {nomeKind(l.kind),
                                    deboning_yield::nomeOrigem(l.origem),
                                    data,
                                    deboning_yield::textoChave(l.idTabelaPcp),
                                    deboning_yield::textoChave(l.idLoteEntrada),
                                    deboning_yield::textoChave(l.idOrigem),
                                    deboning_yield::textoChave(l.codigoProduto) +
                                        QStringLiteral(" - ") + l.descricaoProduto,
                                    deboning_yield::textoChave(l.contrato),
                                    numero(l.caixas, kContagem),
                                    numero(l.pecas, kContagem),
                                    numero(l.peso, kPeso)};
        for (int c = 0; c < int(textos.size()); ++c)
            tabela->setItem(r, c, celula(textos[c], c >= 8));
        int ordem = 0;
        for (const char* kind : deboning_yield::kKindsRastreio) {
            if (l.kind == QLatin1String(kind))
                break;
            ++ordem;
        }
        auto& [nome, soma] = somas[ordem];
        nome = nomeKind(l.kind);
        soma.caixas += l.caixas.toDouble();
        soma.pecas += l.pecas.toDouble();
        soma.peso += l.peso.toDouble();
    }
    tabela->setColumnHidden(7, !contrato_);
    tabela->resizeColumnsToContents();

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

QStringList JanelaRastreio::titulosColunas() {
    return {tr("Tipo"),    tr("Origem"),   tr("Data"),   tr("OP"),    tr("Lote"), tr("Id"),
            tr("Produto"), tr("Contrato"), tr("Caixas"), tr("Peças"), tr("Peso")};
}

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
    db::Result t = deboning_yield::tabelaRastreio(linhas_, contrato_);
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
    const qsizetype largura = t.columns.size();
    const qsizetype kind = t.columns.indexOf(QStringLiteral("KIND"));
    const qsizetype origem = t.columns.indexOf(QStringLiteral("ORIGEM"));
    for (qsizetype r = 0; r < t.rowCount; ++r) {
        db::Value& k = t.cells[size_t(r * largura + kind)];
        k = db::Value(nomeKind(k.toString()));
        db::Value& o = t.cells[size_t(r * largura + origem)];
        o = db::Value(deboning_yield::nomeOrigem(o.toString()));
    }
    for (QString& c : t.columns)
        c = titulos.value(c, c);
    return t;
}

void JanelaRastreio::B_ExportarClick() {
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
