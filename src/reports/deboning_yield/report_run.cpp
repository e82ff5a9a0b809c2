/*
 * Runs the deboning-yield report. The constructor builds the layout over the data queries and
 * binds one handler per band or component. `executar` prepares and fills inside one database
 * snapshot and closes the queries on every exit. `preparar` loads the filters, opens the main and
 * production queries and sets the per-run captions; `gerar` fills the report and attaches the
 * printed production lines as a flat table. While the report fills, the handlers share `totais_`:
 * the fill's start clears it, each parent-group print adds to it, the type footer reads it, and
 * each sub-report summary reads it and clears it again.
 */
#include "reports/deboning_yield/report_run.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <cmath>

#include "core/error.h"
#include "core/format_datetime.h"
#include "core/format_float.h"
#include "core/version.h"
#include "db/database.h"
#include "db/query.h"
#include "plantdb/dialect.h"
#include "reports/deboning_yield/printed_values.h"
#include "reports/deboning_yield/report_layout.h"
#include "shared/U_NORVA.h"
#include "shared/dialect_sql.h"

namespace norva::deboning_yield {

using engine::Report;

namespace {

// The report's texts, in the context its fixed captions are translated in.
struct Textos {
    // Gives `Textos::tr` this context; `kContexto` must spell the same name so `translateCaptions`
    // and `QCoreApplication::translate` look up the same translations.
    Q_DECLARE_TR_FUNCTIONS(RelatorioRendimentoDesossa)
};
constexpr const char* kContexto = "RelatorioRendimentoDesossa";

// Masks for a line's weight (three decimals), for the wider totals, and for yields printed as a
// percentage.
const QString kMaskPeso = QStringLiteral("###,##0.000");
const QString kMaskPesoTotal = QStringLiteral("###,###,###,##0.000");
const QString kMaskRend = QStringLiteral("##0.00%");

// QString::number writes the code with no grouping separators, so codes never print as "1.234".
QString codigoTexto(Codigo v) {
    return QString::number(v);
}

// The user's name from the NomeUsuario statement, or an empty string when it returns no row.
QString nomeUsuario() {
    db::Query q;
    q.setSql(statement(QStringLiteral("NomeUsuario")));
    q.open();
    return q.eof() ? QString() : q.field(0).toString();
}

}  // namespace

// What the main query's header columns hold for these filters, for a run whose main query
// found no row: the page header still names the company, the period and the mother order,
// and the footer the user.
void cabecalhoSemLinhas(Report& r, const Filtros& f) {
    // Company code zero stands for every company; any other code prints as the code, " -  " and
    // the company's legal name looked up by that code.
    QString empresa = Textos::tr("< Todas >");
    if (f.empresa != 0) {
        const db::Value razao =
            BuscaValor(QStringLiteral("norva_fis.empresa"), QStringLiteral("razao_social"),
                       QStringLiteral("codigo_empresa"), QString(), db::Value(f.empresa));
        empresa = codigoTexto(f.empresa) + QStringLiteral(" -  ") + razao.toString();
    }
    QString opMae = Textos::tr("<Todas>");
    if (f.opMae != 0) {
        const db::Value descricao =
            BuscaValor(QStringLiteral("norva_pcp.tabela_pcp_mae"), QStringLiteral("descricao"),
                       QStringLiteral("id_tabela_pcp_mae"), QString(), db::Value(f.opMae));
        opMae = codigoTexto(f.opMae) + QStringLiteral(" - ") + descricao.toString();
    }
    // These parameters carry the same names as the main query's header columns, so `preparar` can
    // read either source through one name.
    r.setParameter(QStringLiteral("P_EMPRESA"), db::Value(empresa));
    // Only the date parts are passed; the time of day of the filters does not print.
    r.setParameter(QStringLiteral("P_DATA_MOVIMENTO"), db::Value(f.dataInicial.datePart()));
    r.setParameter(QStringLiteral("P_DATA_MOVIMENTO_FINAL"), db::Value(f.dataFinal.datePart()));
    r.setParameter(QStringLiteral("P_TABELA_MAE"), db::Value(opMae));
    r.setParameter(QStringLiteral("NOME_USUARIO"), db::Value(nomeUsuario()));
}

// Returns the entry weight left over after production and computed groups, clamped at zero, and
// that weight as a percentage of the entry. For entry 1000, production 700 and computed 200 it
// returns {100, 10}. It returns {0, 0} when the sum exceeds the entry, and a zero entry gives a
// zero percentage rather than a division by zero.
std::pair<double, double> diferencaGrupo(double pesoEntrada, double pesoProducao,
                                         double pesoComputado) {
    double c = pesoEntrada - (pesoProducao + pesoComputado);
    if (c < 0)
        c = 0;
    const double d = (c != 0 && pesoEntrada != 0) ? c * 100 / pesoEntrada : 0;
    return {c, d};
}

// Rounds to hundredths: 12.125 gives 1212.5, which rounds to the even 1212, so the result is
// 12.12.
double round2(double x) {
    // nearbyint rounds halves to even in the default rounding mode.
    return std::nearbyint(x * 100.0) / 100.0;
}

// ---- parameters from the database -----------------------------------------------------------

void completarParametros(ParametrosRelatorio& p) {
    // Checks that the filter's company is in the company list and takes its yield-method flag from
    // the row where the search stopped. Codes are compared as doubles.
    Filtros& f = p.filtros;
    RelatorioDados listas;
    listas.abrirEmpresas();
    db::Query& empresas = listas.Q_Empresa;
    bool achou = false;
    for (empresas.first(); !empresas.eof(); empresas.next()) {
        if (empresas.fieldByName(QStringLiteral("CODIGO_EMPRESA")).toDouble() == f.empresa) {
            achou = true;
            break;
        }
    }
    // Without a match the cursor sits at eof, so failing here keeps the method flag from being
    // read off no row.
    if (!achou)
        throw core::Error(Textos::tr("Empresa %1 não está na lista de empresas (sem "
                                     "permissão ou sem parâmetros de produção).")
                              .arg(codigoTexto(f.empresa)));
    f.metodoRendimentoPonderado =
        empresas.fieldByName(QStringLiteral("METODO_RENDIMENTO_PONDERADO"));

    // A line the company does not run reads as the list's first row, "<Todas>".
    listas.abrirLinhas(f.empresa);
    db::Query& linhas = listas.Q_Linha;
    for (linhas.first(); !linhas.eof(); linhas.next())
        if (linhas.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).toDouble() == f.linha)
            break;
    // With no match the loop ends at eof; the cursor is moved back to the first row so a field can
    // still be read.
    if (linhas.eof())
        linhas.first();
    // The filter's line is rewritten from whichever row the cursor is on.
    f.linha = linhas.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).toInt();

    // A known reception or mother order fills an empty order list, as their exit handlers do.
    if (f.ordens.empty() && p.recepcaoProduto != 0 && recepcaoRelacionada() &&
        legendaRecepcao(f.empresa, p.recepcaoProduto)) {
        // Clearing the typed text makes the header list these orders by number, through
        // `linhasOrdens`.
        f.ordens = ordensRecepcao(p.recepcaoProduto);
        p.textoOrdens.clear();
    }
    // This is tried only when the reception did not already fill the order list.
    if (f.ordens.empty() && f.opMae != 0 &&
        legendaOpMae(f.opMae, f.dataInicial, f.dataFinal, f.linha)) {
        f.ordens = ordensOpMae(f.opMae);
        p.textoOrdens.clear();
    }
}

// ---- the report object -------------------------------------------------------------------

RelatorioRendimentoDesossa::RelatorioRendimentoDesossa(RelatorioDados& dados) : dados_(dados) {
    // The layout's queries are members of `dados_`, so they outlive the report that reads them.
    layout_ =
        layoutRelatorio(dados_.Q_Relatorio, dados_.Q_SubRelatorio, dados_.Q_SubRelatorioContrato);
    report_ = std::make_unique<Report>(layout_.definicao);
    Report& r = *report_;
    const ComponentesProducao& producao = layout_.producao;
    const ComponentesProducao& contrato = layout_.contrato;
    // Wraps a member handler in the engine's callback signature and drops the `Report&` argument.
    const auto bind = [this](void (RelatorioRendimentoDesossa::*handler)()) {
        return [this, handler](Report&) { (this->*handler)(); };
    };
    // Clears the totals and picks the visible sub-report before any band prints.
    r.onStart(bind(&RelatorioRendimentoDesossa::ppRelatorioBeforePrint));
    r.onBeforePrint(QStringLiteral("ppHeaderBand1"),
                    bind(&RelatorioRendimentoDesossa::ppHeaderBand1BeforePrint));
    r.onBeforePrint(QStringLiteral("ppGroupHeaderBand4"),
                    bind(&RelatorioRendimentoDesossa::ppGroupHeaderBand4BeforePrint));
    // The detail bands of both twins hide lines whose group is computed; the flat-data handler
    // below reads that visibility.
    r.onBeforePrint(producao.detalhe, bind(&RelatorioRendimentoDesossa::ppDetailBand3BeforePrint));
    r.onBeforePrint(contrato.detalhe, bind(&RelatorioRendimentoDesossa::ppDetailBand2BeforePrint));
    r.onBeforePrint(producao.rodapeGrupo,
                    bind(&RelatorioRendimentoDesossa::ppGroupFooterBand7BeforePrint));
    r.onBeforePrint(contrato.rodapeGrupo,
                    bind(&RelatorioRendimentoDesossa::ppGroupFooterBand9BeforePrint));
    r.onBeforePrint(producao.rodapeGrupoPai,
                    bind(&RelatorioRendimentoDesossa::ppGroupFooterBand5BeforePrint));
    r.onBeforePrint(contrato.rodapeGrupoPai,
                    bind(&RelatorioRendimentoDesossa::ppGroupFooterBand8BeforePrint));
    // These are print handlers of the description component, not before-print handlers of a band,
    // so the totals grow once for each printed parent group.
    r.onPrint(producao.descricaoGrupoPai, bind(&RelatorioRendimentoDesossa::ppdbGrupoPaiPrint));
    r.onPrint(contrato.descricaoGrupoPai,
              bind(&RelatorioRendimentoDesossa::ppdbGrupoPaiContratoPrint));
    r.onBeforePrint(producao.rodapeTipo,
                    bind(&RelatorioRendimentoDesossa::ppGroupFooterBand1BeforePrint));
    r.onBeforePrint(contrato.rodapeTipo,
                    bind(&RelatorioRendimentoDesossa::ppGroupFooterBand3BeforePrint));
    r.onBeforePrint(producao.resumo, bind(&RelatorioRendimentoDesossa::ppSummaryBand3BeforePrint));
    r.onBeforePrint(contrato.resumo, bind(&RelatorioRendimentoDesossa::ppSummaryBand2BeforePrint));
    // The printed production lines, laid flat: from the start of each fill, each row after
    // the handlers above have decided that it prints.
    r.onStart([this](Report&) { iniciaDados(); });
    // The pointer `k` refers to a member of `layout_`, so it stays valid for as long as the report
    // does.
    for (const ComponentesProducao* k : {&producao, &contrato}) {
        r.onBeforePrint(k->detalhe, [this, k](Report& report) {
            if (report.isVisible(k->detalhe))
                linhaDados(k->contrato);
        });
    }
    // Adds more before-print handlers to the same detail and footer bands; these attach the keys
    // the preview opens rows by.
    registrarChavesDados();
}

RelatorioRendimentoDesossa::~RelatorioRendimentoDesossa() = default;

void RelatorioRendimentoDesossa::preparar(const ParametrosRelatorio& parametros) {
    // The parameters are copied because the handlers read them throughout the later fill.
    parametros_ = parametros;
    const Filtros& f = parametros_.filtros;
    // If any step throws, the queries opened so far are closed and the exception passes on to the
    // caller.
    try {
        dados_.carregarFiltro(f);
        legendas_ = deboning_yield::legendas(f, parametros_.recepcaoProduto);
        dados_.abrirRelatorio(f);
        const db::Query& principal = dados_.Q_Relatorio;
        // Runs are numbered from the main query once, before the fill; `runDaLinha` indexes this
        // vector by row.
        runs_ = numerarRuns(principal);
        if (principal.isEmpty())
            cabecalhoSemLinhas(*report_, f);
        // Reads a header column from the main query's current row, or from the parameters
        // `cabecalhoSemLinhas` just set when the query has no row.
        const auto cabecalho = [&](const QString& campo) {
            return (principal.isEmpty() ? report_->parameter(campo) : principal.fieldByName(campo))
                .toString();
        };
        empresa_ = cabecalho(QStringLiteral("P_EMPRESA"));
        usuario_ = cabecalho(QStringLiteral("NOME_USUARIO"));
        // The fixed captions in the language active for this run.
        engine::translateCaptions(*report_, kContexto);
        // The statements' operation, type and unnamed slaughter line, as the language names them.
        for (const QString& c :
             {QStringLiteral("TIPO_PROCESSO"), QStringLiteral("DESCRICAO_LINHA_ABATE"),
              layout_.producao.tipo, layout_.contrato.tipo})
            report_->setValueText(c, valorImpresso);
        // Band 10's header and footer print only when the report breaks by slaughter line,
        // matching the option's tick box.
        report_->setChecked(QStringLiteral("mChkBxQuebrarLinhaAbate"), f.quebraLinhaAbate);
        report_->setVisible(QStringLiteral("ppGroupHeaderBand10"), f.quebraLinhaAbate);
        report_->setVisible(QStringLiteral("ppGroupFooterBand10"), f.quebraLinhaAbate);
        // The contract option decides how the production data opens; the header of each main row
        // reopens it later.
        dados_.abrirProducao(f, parametros_.quebraContrato);
        report_->setChecked(QStringLiteral("mChkBxQuebrarContrato"), parametros_.quebraContrato);
    } catch (...) {
        fecharConsultas();
        throw;
    }
}

engine::Document RelatorioRendimentoDesossa::gerar(const engine::FillOptions& options) {
    // Set before the fill because every handler formats its figures through `fmt`, which reads
    // `fs_`.
    fs_ = options.formatSettings ? *options.formatSettings : core::formatSettings();
    engine::Document document = report_->fill(options);
    const Filtros& f = parametros_.filtros;
    document.info.title = Textos::tr("Rendimento Desossa");
    document.info.subject =
        Textos::tr("%1, %2 a %3")
            .arg(empresa_, core::formatDateTime(QStringLiteral("dd/mm/yyyy"), f.dataInicial, fs_),
                 core::formatDateTime(QStringLiteral("dd/mm/yyyy"), f.dataFinal, fs_));
    document.info.author = usuario_;
    document.info.creator = QStringLiteral(NORVA_PRODUCT);
    // The flat data that `iniciaDados` and `linhaDados` built during this fill moves into the
    // document.
    document.tables.push_back(std::move(dadosImpressos_));
    return document;
}

engine::Document RelatorioRendimentoDesossa::executar(const ParametrosRelatorio& parametros,
                                                      const engine::FillOptions& options) {
    // Closes the queries on a normal return and when `preparar` or `gerar` throws.
    const auto fecha = qScopeGuard([this] { fecharConsultas(); });
    const db::SessionScope sessao(shared::dataBase());
    // Every statement of the run reads the same state of the plant.
    engine::Document document;
    db::runInSnapshot(shared::dataBase(), [&](db::Snapshot&) {
        preparar(parametros);
        document = gerar(options);
    });
    return document;
}

void RelatorioRendimentoDesossa::fecharConsultas() {
    dados_.fecharConsultas();
}

QString RelatorioRendimentoDesossa::fmt(const QString& mask, double value) const {
    return core::formatFloat(mask, value, fs_);
}

// A computed caption that exports read as the number it shows.
void RelatorioRendimentoDesossa::legenda(const QString& name, const QString& mask, double value) {
    // Sets the formatted text, the raw value and the mask together, so an export sees a number
    // instead of text.
    report_->setCaption(name, fmt(mask, value), db::Value(value), mask);
}

void RelatorioRendimentoDesossa::iniciaDados() {
    // Starts a new table on each fill, so a second fill never adds rows to the first fill's table.
    dadosImpressos_ = engine::DataTable();
    dadosImpressos_.name = Textos::tr("Dados");
    // The contract option selects the production or the contract column set; each title is
    // translated in the report's context.
    colunasDados_ = colunasDados(parametros_.quebraContrato);
    for (const ColunaDados& c : colunasDados_)
        dadosImpressos_.columns.push_back(
            {QCoreApplication::translate(kContexto, c.titulo), c.mascara});
}

// The production line about to print, as a row of the flat data.
void RelatorioRendimentoDesossa::linhaDados(bool contrato) {
    // Each column reads either the main query's current row or the production line now printing.
    const db::Query& linha = contrato ? dados_.Q_SubRelatorioContrato : dados_.Q_SubRelatorio;
    std::vector<db::Value> row;
    for (const ColunaDados& c : colunasDados_) {
        db::Value v =
            (c.principal ? dados_.Q_Relatorio : linha).fieldByName(QString::fromLatin1(c.campo));
        // The operation and types as the pages print them; the rest as stored.
        static const QStringList impressos = {QStringLiteral("TIPO_PROCESSO"),
                                              QStringLiteral("TIPO"), QStringLiteral("TIPO_LABEL")};
        // Text is trimmed, and the operation and type codes are turned into their printed words. A
        // numeric zero in a blank-on-zero column becomes null, matching the blank on the page.
        // Other values are kept as read.
        if (v.type() == db::Type::Text && impressos.contains(QLatin1String(c.campo)))
            v = db::Value(valorImpresso(v.toString().trimmed()));
        else if (v.type() == db::Type::Text)
            v = db::Value(v.toString().trimmed());
        else if (c.brancoZero && !v.isNull() && v.toDouble() == 0)
            v = db::Value();  // printed blank
        row.push_back(std::move(v));
    }
    dadosImpressos_.rows.push_back(std::move(row));
}

// ---- handlers ---------------------------------------------------------------------------

void RelatorioRendimentoDesossa::ppRelatorioBeforePrint() {
    totais_ = TotaisProducao();
    // Exactly one of the two twin sub-reports prints, as the contract option chooses.
    report_->setVisible(layout_.producao.subRelatorio, !parametros_.quebraContrato);
    report_->setVisible(layout_.contrato.subRelatorio, parametros_.quebraContrato);
}

// Fills the page header's filter captions from the legends found for this run.
void legendasCabecalho(Report& r, const ParametrosRelatorio& p, const Legendas& l) {
    r.setCaption(QStringLiteral("ppLabel30"), l.linha);
    r.setCaption(QStringLiteral("ppLabel32"),
                 codigoTexto(p.filtros.familia) + QStringLiteral(" - ") + l.familia);
    r.setCaption(QStringLiteral("ppLabel33"),
                 codigoTexto(p.filtros.lote) + QStringLiteral(" - ") + l.lote);
    // The reception's caption and its label show only when the legend marks the reception visible;
    // otherwise the caption is cleared.
    r.setVisible(QStringLiteral("ppLabel40"), l.recepcaoVisivel);
    r.setVisible(QStringLiteral("ppLabelRecepcaoProduto"), l.recepcaoVisivel);
    r.setCaption(QStringLiteral("ppLabelRecepcaoProduto"),
                 l.recepcaoVisivel
                     ? codigoTexto(p.recepcaoProduto) + QStringLiteral(" - ") + l.recepcao
                     : QString());
    QStringList ordens;
    // With no order filter, the legend's own text stands in for the list.
    if (p.filtros.ordens.empty()) {
        r.setCaption(QStringLiteral("ppLabel41"), l.ordens);
        return;
    }
    // As the user typed them where they did; else as the numbers the run reads.
    for (const QString& line : p.textoOrdens.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.isEmpty())
            ordens << t;
    }
    // Used when the typed text held no line that was not blank, including when
    // `completarParametros` cleared it.
    if (ordens.isEmpty())
        ordens = linhasOrdens(p.filtros.ordens).split(QLatin1Char('\n'));
    r.setCaption(QStringLiteral("ppLabel41"), ordens.join(QStringLiteral(", ")));
}

void RelatorioRendimentoDesossa::ppHeaderBand1BeforePrint() {
    legendasCabecalho(*report_, parametros_, legendas_);
}

void RelatorioRendimentoDesossa::ppGroupHeaderBand4BeforePrint() {
    // Runs once per main row: it records that row's run for the production keys and reopens the
    // production lines.
    runAtual_ = runDaLinha();
    dados_.reabrirProducao(parametros_.quebraContrato);
    // Box columns show for every operation except "P".
    const bool caixas =
        dados_.Q_Relatorio.fieldByName(QStringLiteral("OPERACAO")).toString() != QLatin1String("P");
    for (const char* name : {"ppLblCaixas", "ppDBTxtCaixas", "ppDBCalcCaixas", "ppDBCalc41"})
        report_->setVisible(QString::fromLatin1(name), caixas);
}

namespace {

db::Query& consulta(RelatorioDados& d, bool contrato) {
    return contrato ? d.Q_SubRelatorioContrato : d.Q_SubRelatorio;
}

QString apuracao(const db::Query& q) {
    return q.fieldByName(QStringLiteral("APURACAO_RENDIMENTO")).toString();
}

}  // namespace

// What each line is printed from, for the preview to open the rows behind it: the
// raw-material lines, and the product, group and parent-group lines of both sub-reports.
void RelatorioRendimentoDesossa::registrarChavesDados() {
    report_->onBeforePrint(QStringLiteral("ppDetailBand1"), [this](Report& r) {
        const db::Query& m = dados_.Q_Relatorio;
        const auto campo = [&](const char* nome) {
            return textoChave(m.fieldByName(QString::fromLatin1(nome)));
        };
        r.setDataKey(QStringLiteral("ppDetailBand1"),
                     {{QStringLiteral("familia"), campo("CODIGO_FAMILIA")},
                      {QStringLiteral("operacao"), campo("OPERACAO")},
                      {QStringLiteral("tipo"), campo("TIPO")},
                      {QStringLiteral("grupo"), campo("GRUPO")},
                      {QStringLiteral("produto"), campo("CODIGO_PRODUTO")},
                      {QStringLiteral("procedencia"), campo("PROCEDENCIA")},
                      {QStringLiteral("classificacao"), campo("CLASSIFICACAO")},
                      {QStringLiteral("linha_abate"), campo("DESCRICAO_LINHA_ABATE")},
                      {QStringLiteral("run"), runDaLinha()},
                      {QStringLiteral("linha"), m.recNo() + 1}});
    });
    enum Nivel { Produto, Grupo, GrupoPai };
    // The family and operation come from the main row; the type and group come from the production
    // line; the run is the one saved by the group header. Parent-group lines key on GRUPO_PAI, the
    // other lines on CODIGO_GRUPO.
    const auto chave = [this](bool contrato, Nivel nivel) {
        const db::Query& m = dados_.Q_Relatorio;
        const db::Query& q = consulta(dados_, contrato);
        const auto campo = [](const db::Query& d, const char* nome) {
            return textoChave(d.fieldByName(QString::fromLatin1(nome)));
        };
        QVariantMap k = {{QStringLiteral("familia"), campo(m, "CODIGO_FAMILIA")},
                         {QStringLiteral("operacao"), campo(m, "OPERACAO")},
                         {QStringLiteral("tipo"), campo(q, "TIPO")},
                         {QStringLiteral("run"), runAtual_}};
        if (nivel == GrupoPai)
            k.insert(QStringLiteral("grupo_pai"), campo(q, "GRUPO_PAI"));
        else
            k.insert(QStringLiteral("grupo"), campo(q, "CODIGO_GRUPO"));
        if (nivel == Produto) {
            // Two lines of one product (two targets, two customers) tell apart by their row.
            k.insert(QStringLiteral("linha"), q.recNo() + 1);
            k.insert(QStringLiteral("produto"), campo(q, "CODIGO_PRODUTO"));
            // Contract lines also carry the reference number that tells one contract from another.
            if (contrato)
                k.insert(QStringLiteral("contrato"), campo(q, "NUMERO_REFERENCIA_FRIGORIFICO"));
        }
        return k;
    };
    for (const ComponentesProducao* k : {&layout_.producao, &layout_.contrato}) {
        const std::pair<QString, Nivel> bandas[] = {
            {k->detalhe, Produto}, {k->rodapeGrupo, Grupo}, {k->rodapeGrupoPai, GrupoPai}};
        for (const auto& [banda, nivel] : bandas) {
            // Captures `banda`, `nivel`, `chave` and the twin's flag by value, since the loop
            // variables do not outlive the loop.
            report_->onBeforePrint(banda, [=, contrato = k->contrato](Report& r) {
                r.setDataKey(banda, chave(contrato, nivel));
            });
        }
    }
}

// The run of the main query's current row: a family whose raw material has two origins
// prints its production twice, and a click opens the rows of the one it is on.
int RelatorioRendimentoDesossa::runDaLinha() const {
    const int row = dados_.Q_Relatorio.recNo();
    // A row outside the numbered range, including a negative one, falls back to run 0.
    return row >= 0 && size_t(row) < runs_.size() ? runs_[size_t(row)] : 0;
}

// Rows and GRUPO lines of groups whose weight is computed do not print.
void RelatorioRendimentoDesossa::ocultaComputadas(const ComponentesProducao& k,
                                                  const QString& band) {
    // Reads the yield method of the current production line of this twin's query; `linhaComputada`
    // decides whether that line stays hidden.
    const QString a = apuracao(consulta(dados_, k.contrato));
    report_->setVisible(band, !linhaComputada(a));
}

void RelatorioRendimentoDesossa::ppDetailBand3BeforePrint() {
    ocultaComputadas(layout_.producao, layout_.producao.detalhe);
}

void RelatorioRendimentoDesossa::ppDetailBand2BeforePrint() {
    ocultaComputadas(layout_.contrato, layout_.contrato.detalhe);
}

void RelatorioRendimentoDesossa::ppGroupFooterBand7BeforePrint() {
    ocultaComputadas(layout_.producao, layout_.producao.rodapeGrupo);
}

void RelatorioRendimentoDesossa::ppGroupFooterBand9BeforePrint() {
    ocultaComputadas(layout_.contrato, layout_.contrato.rodapeGrupo);
}

namespace {

// The figures of the production line a handler is on.
struct LinhaProducao {
    double pesoEntrada;         // the raw-material group's entry weight
    double pesoProducao;        // the group's production weight
    double rendimento;          // the line's yield
    double rendimentoGrupoPai;  // its parent group's yield
    QString apuracao;           // how its parent group's weight is found: R, D or measured
    QString tipo;               // the output type: PRODUTO or SUB-PRODUTO
};

// The figures as decimals. Weights are kept to the gram, so a weight sum the plant files add
// up in binary (3174592.0999999912) reads as the server's (3174592.1) and differences of such
// sums print alike on both.
LinhaProducao linhaAtual(const db::Query& q) {
    // With no mask, yields keep the decimal precision that `decimalValue` gives them by default.
    const auto v = [&](const char* name, const QString& mask = QString()) {
        return core::decimalValue(q.fieldByName(QString::fromLatin1(name)).toDouble(), mask);
    };
    return {v("PESO_TOTAL_ENT", kMaskPeso),
            v("PESO_TOTAL_PRODUCAO", kMaskPeso),
            v("RENDIMENTO"),
            v("RENDIMENTO_GRUPO_PAI"),
            q.fieldByName(QStringLiteral("APURACAO_RENDIMENTO")).toString(),
            q.fieldByName(QStringLiteral("TIPO")).toString()};
}

}  // namespace

// Prints a parent group's line. Under method R the weight is the yield's share of the entry: a
// yield of 25 on an entry of 800 gives 200. Under D the weight is what `diferencaGrupo` leaves
// after production and the weight computed so far. The per-piece caption shows that same weight.
// Any other method is measured, and its data captions show instead of these.
void RelatorioRendimentoDesossa::grupoPaiLinha(const ComponentesProducao& k) {
    const LinhaProducao l = linhaAtual(consulta(dados_, k.contrato));
    Report& r = *report_;
    const auto& g = k.grupoPai;
    bool computada = true;
    if (l.apuracao == QLatin1String("R")) {
        const double peso = l.rendimento / 100 * l.pesoEntrada;
        legenda(g.peso, kMaskPeso, peso);
        legenda(g.rendimento, kMaskRend, l.rendimento);
        legenda(g.pesoMedioPcEntrada, kMaskPeso, peso);
    } else if (l.apuracao == QLatin1String("D")) {
        const auto [peso, rendimento] =
            diferencaGrupo(l.pesoEntrada, l.pesoProducao, totais_.pesoGruposComputados);
        legenda(g.peso, kMaskPeso, peso);
        legenda(g.rendimento, kMaskRend, rendimento);
        legenda(g.pesoMedioPcEntrada, kMaskPeso, peso);
    } else {
        computada = false;
    }
    for (const QString* name : {&g.peso, &g.pesoMedioPcEntrada, &g.rendimento})
        r.setVisible(*name, computada);
    for (const QString& name : g.medidos)
        r.setVisible(name, !computada);
}

void RelatorioRendimentoDesossa::ppGroupFooterBand5BeforePrint() {
    grupoPaiLinha(layout_.producao);
}

void RelatorioRendimentoDesossa::ppGroupFooterBand8BeforePrint() {
    grupoPaiLinha(layout_.contrato);
}

// Adds a printed parent group to the running totals. R adds its computed weight and its yield
// rounded to hundredths. D finds its leftover against the weight computed before it, then adds
// that weight. With entry 1000, production 600 and an earlier R group of 10 % (100), a D group
// gets 300, which is 30 %, and the computed total becomes 400. A measured by-product adds its
// summed weight and its parent group's yield; a measured product adds nothing.
void RelatorioRendimentoDesossa::grupoPaiAcumula(const ComponentesProducao& k) {
    const LinhaProducao l = linhaAtual(consulta(dados_, k.contrato));
    TotaisProducao& t = totais_;
    if (l.apuracao == QLatin1String("R")) {
        t.pesoGruposComputados += l.rendimento / 100 * l.pesoEntrada;
        t.rendimentoQuebra += round2(l.rendimento);
    } else if (l.apuracao == QLatin1String("D")) {
        const auto [peso, rendimento] =
            diferencaGrupo(l.pesoEntrada, l.pesoProducao, t.pesoGruposComputados);
        t.rendimentoQuebra += round2(rendimento);
        t.pesoGruposComputados += peso;
    } else if (l.tipo.toUpper() == QLatin1String("SUB-PRODUTO")) {
        t.pesoSubProdutos += report_->sumValue(k.grupoPai.somaPeso);
        t.rendimentoQuebra += round2(l.rendimentoGrupoPai);
    }
}

void RelatorioRendimentoDesossa::ppdbGrupoPaiPrint() {
    grupoPaiAcumula(layout_.producao);
}

void RelatorioRendimentoDesossa::ppdbGrupoPaiContratoPrint() {
    grupoPaiAcumula(layout_.contrato);
}

// Any type whose name, in upper case, is not "PRODUTO" is handled as a by-product. It prints the
// computed and by-product weight and the loss yield built up by `grupoPaiAcumula`. A product type
// shows its cuts instead, and 100 less their summed yield: cuts summing 92.5 give 7.5. The two
// by-product captions are hidden, not set, for a product.
void RelatorioRendimentoDesossa::rodapeTipo(const ComponentesProducao& k) {
    const LinhaProducao l = linhaAtual(consulta(dados_, k.contrato));
    Report& r = *report_;
    const auto& t = k.tipoRodape;
    const bool produto = l.tipo.toUpper() == QLatin1String("PRODUTO");
    if (!produto) {
        legenda(t.pesoTotal, kMaskPesoTotal,
                totais_.pesoGruposComputados + totais_.pesoSubProdutos);
        legenda(t.rendimentoQuebra, kMaskRend, totais_.rendimentoQuebra);
        r.setCaption(t.legendaTotal, Textos::tr("Total Rendimento (Quebra)"));
    } else {
        r.setCaption(t.legendaTotal, Textos::tr("Total Rendimento (Cortes %)"));
        legenda(t.quebraCortes, QStringLiteral("##0.000 %"),
                100 - r.sumValue(t.somaRendimentoCortes));
    }
    for (const QString& name : t.cortes)
        r.setVisible(name, produto);
    r.setVisible(t.pesoTotal, !produto);
    r.setVisible(t.rendimentoQuebra, !produto);
}

void RelatorioRendimentoDesossa::ppGroupFooterBand1BeforePrint() {
    rodapeTipo(layout_.producao);
}

void RelatorioRendimentoDesossa::ppGroupFooterBand3BeforePrint() {
    rodapeTipo(layout_.contrato);
}

// Prints the sub-report's grand total. When no group was computed, the weight that production
// leaves out of the entry counts as computed, clamped at zero, so the total becomes the larger of
// production and entry. The averages divide that total by the summed pieces and boxes, and give 0
// when a sum is zero. For a total of 1200 over 300 pieces the average is 4.
void RelatorioRendimentoDesossa::resumo(const ComponentesProducao& k) {
    const LinhaProducao l = linhaAtual(consulta(dados_, k.contrato));
    const auto& g = k.totalGeral;
    double& computados = totais_.pesoGruposComputados;
    if (computados == 0)
        computados += std::max(0.0, l.pesoEntrada - (l.pesoProducao + computados));
    const double total = l.pesoProducao + computados;
    legenda(g.pesoTotal, kMaskPesoTotal, total);
    const double pecas = report_->sumValue(g.somaPecas);
    legenda(g.pesoMedioPc, kMaskPesoTotal, pecas != 0 ? total / pecas : 0);
    const double caixas = report_->sumValue(g.somaCaixas);
    legenda(g.pesoMedioCx, kMaskPesoTotal, caixas != 0 ? total / caixas : 0);
    // Clears the totals so the next main row's sub-report starts from zero.
    totais_ = TotaisProducao();
}

void RelatorioRendimentoDesossa::ppSummaryBand3BeforePrint() {
    resumo(layout_.producao);
}

void RelatorioRendimentoDesossa::ppSummaryBand2BeforePrint() {
    resumo(layout_.contrato);
}

}  // namespace norva::deboning_yield
