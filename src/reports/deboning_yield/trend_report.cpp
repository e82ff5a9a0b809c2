/*
 * Turns a Tendencia into printed pages. tabelaPaginas copies the trend table into page order and
 * adds a page key and the page-header fields to each row. definicao lays out a report over that
 * table: a group per page key holding a chart, a group per raw-material type holding the column
 * captions, and a detail row. kColunas drives both the captions and the detail fields, so the two
 * always line up. documentoTendencia opens the table, translates and fills the report, and hooks
 * each page header so that graficoTendencia builds that page's chart from the operation and family
 * of the pipeline's current row.
 */
#include "reports/deboning_yield/trend_report.h"

#include <QCoreApplication>
#include <algorithm>
#include <map>

#include "core/format_datetime.h"
#include "core/version.h"
#include "db/query.h"
#include "reports/deboning_yield/printed_values.h"
#include "reports/deboning_yield/report_captions.h"
#include "reports/deboning_yield/report_layout.h"

namespace norva::deboning_yield {

using namespace engine;

namespace {

// The trend speaks in the report's context: its captions are the report's words.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(RelatorioRendimentoDesossa)
};
// The same context string is written into every QT_TRANSLATE_NOOP caption below, given to
// Q_DECLARE_TR_FUNCTIONS and passed to translateCaptions. All three must stay equal, or the
// captions are looked up where their translations are not.
constexpr const char* kContexto = "RelatorioRendimentoDesossa";

// Full band width: the family field, the chart, the title rule and the empty-trend label all end
// here, just past the last column's right edge at 271.4.
constexpr double kLargura = 271.6;
// Two sections, positive and negative, each with a thousands separator and three decimals: the
// mask of every weight column.
const QString kPeso = QStringLiteral("#,0.000;-#,0.000");
const QString kPerc = QStringLiteral("0.00 %");
const QString kGrafico = QStringLiteral("ppGraficoTendencia");
const QString kCabecalhoPagina = QStringLiteral("ppGroupHeaderPagina");

// One table column. campo is both the result column it prints and the suffix of its component
// names. esquerda and direita bound its span, whose width is their difference. mascara stays null
// where the field prints unmasked.
struct Coluna {
    const char* campo;
    const char* titulo;
    double esquerda, direita;
    const QString* mascara;
    Align alinhamento;
};
// Date mask for the two period columns. kColunas keeps pointers to this and the other masks, so
// they must stay namespace-scope objects.
const QString kData = QStringLiteral("dd/mm/yyyy");
// Columns from left to right, each starting one unit after the previous one ends. For example,
// Tipo spans 3 to 40 (width 37) and Início starts at 41. The titles are stored untranslated and
// are only marked for extraction; translateCaptions swaps them later.
const Coluna kColunas[] = {
    {"TIPO", QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Tipo"), 3.0, 40.0, nullptr,
     Align::Left},
    {"INICIO", QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Início"), 41.0, 62.0, &kData,
     Align::Left},
    {"FIM", QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Fim"), 63.0, 84.0, &kData,
     Align::Left},
    {"PESO_ENTRADA", QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Peso Entrada"), 85.0, 118.0,
     &kPeso, Align::Right},
    {"PESO_RENDIMENTO", QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Peso Rendimento"), 119.0,
     152.0, &kPeso, Align::Right},
    {"RENDIMENTO_REAL", QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Rend. Real"), 153.0, 174.0,
     &kPerc, Align::Right},
    {"RENDIMENTO_PONDERADO", QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Rend. Ponderado"),
     175.0, 200.0, &kPerc, Align::Right},
    {"VARIACAO_PERCENTUAL", QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Variação %"), 201.0,
     222.0, &kPerc, Align::Right},
    {"VARIACAO_KG", QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Variação kg"), 223.0, 250.0,
     &kPeso, Align::Right},
    {"QUEBRA", QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Quebra"), 251.0, 271.4, &kPerc,
     Align::Right},
};

// An empty band of the given kind and height; callers add its components afterwards.
Band banda(const QString& name, BandKind kind, double height) {
    Band b;
    b.name = name;
    b.kind = kind;
    b.height = height;
    return b;
}

// A label spanning left to right (width right − left, height given as 0). It holds the
// untranslated source caption, which the report translates later through translateCaptions.
Component rotulo(const QString& name, const char* caption, double left, double right, double top,
                 const FontSpec& font, Align align = Align::Left) {
    // A fixed caption shrinks where its translation is wider than its cell: cut, it would lose
    // its meaning.
    return Component::label(name, QString::fromUtf8(caption))
        .at(left, top, right - left, 0)
        .withFont(font)
        .aligned(align)
        .fitting(TextFit::Shrink);
}

Component campo(const QString& field, double left, double right, double top, const FontSpec& font,
                const QString& mask = QString(), Align align = Align::Left) {
    // Named "tnd" + field. documentoTendencia finds OPERACAO, TIPO_MATERIA_PRIMA and TIPO by that
    // name to route them through valorImpresso, so the prefix must not change.
    return Component::dataText(QStringLiteral("tnd") + field, field)
        .at(left, top, right - left, 0)
        .withFont(font)
        .aligned(align)
        .withMask(mask);
}

// Joins operation and family code with '|'. For example, operation "X" and family 12 give "X|12".
// The key is both the PAGINA break value and the index into the page order.
QString chavePagina(const QString& operacao, const db::Value& familia) {
    return operacao + QLatin1Char('|') + familia.toString();
}

// The rows in page order: operation and family as the report first lists them, then
// raw-material type and type likewise, then period. Page-header fields on every row.
db::Result tabelaPaginas(const Tendencia& t) {
    // paginas gives each page key the rank of its first appearance, and tipos does the same for
    // page + raw-material type + type. ordem starts as the identity order of t.linhas.
    std::map<QString, int> paginas, tipos;
    std::vector<size_t> ordem;
    for (size_t i = 0; i < t.linhas.size(); ++i) {
        const LinhaTendencia& l = t.linhas[i];
        const QString pagina = chavePagina(l.operacao, l.codigoFamilia);
        // The size is read before the insertion, so a new key gets the next rank (0, 1, 2…). A
        // duplicate inserts nothing and keeps its first rank. Rows on pages A, B, A give A=0 and
        // B=1.
        paginas.try_emplace(pagina, int(paginas.size()));
        tipos.try_emplace(
            pagina + QLatin1Char('|') + l.tipoMateriaPrima + QLatin1Char('|') + l.tipo,
            int(tipos.size()));
        ordem.push_back(i);
    }
    // Sort key: page rank, then type rank, then period, compared as a tuple. So all of page A's
    // rows come first, grouped by type, each type in period order.
    const auto chave = [&](size_t i) {
        const LinhaTendencia& l = t.linhas[i];
        const QString pagina = chavePagina(l.operacao, l.codigoFamilia);
        return std::tuple(
            paginas.at(pagina),
            tipos.at(pagina + QLatin1Char('|') + l.tipoMateriaPrima + QLatin1Char('|') + l.tipo),
            l.periodo);
    };
    // Stable, so rows with equal keys (same page, type and period) keep their order in t.linhas.
    std::stable_sort(ordem.begin(), ordem.end(),
                     [&](size_t a, size_t b) { return chave(a) < chave(b); });

    // Row i of this table is read at offset i × largura, so its rows must follow t.linhas one for
    // one.
    const db::Result linhas = tabelaTendencia(t);
    db::Result r;
    r.columns = linhas.columns;
    r.columnTypes = linhas.columnTypes;
    // Six columns appended after the trend's own. PAGINA is the page group's break field and the
    // rest feed the header. The types inserted next must stay in the same order as these names.
    r.columns << QStringLiteral("PAGINA") << QStringLiteral("P_EMPRESA")
              << QStringLiteral("P_DATA_MOVIMENTO") << QStringLiteral("P_DATA_MOVIMENTO_FINAL")
              << QStringLiteral("P_TABELA_MAE") << QStringLiteral("NOME_USUARIO");
    r.columnTypes.insert(r.columnTypes.end(), {db::Type::Text, db::Type::Text, db::Type::DateTime,
                                               db::Type::DateTime, db::Type::Text, db::Type::Text});
    const qsizetype largura = linhas.columns.size();
    for (const size_t i : ordem) {
        // For example, with 10 columns row 3's cells are 30 to 39, and the six page values follow
        // them.
        const auto inicio = linhas.cells.begin() + qsizetype(i) * largura;
        r.cells.insert(r.cells.end(), inicio, inicio + largura);
        const LinhaTendencia& l = t.linhas[i];
        r.cells.insert(r.cells.end(),
                       {db::Value(chavePagina(l.operacao, l.codigoFamilia)), t.empresa,
                        db::Value(t.parametros.filtros.dataInicial),
                        db::Value(t.parametros.filtros.dataFinal), t.opMae, t.usuario});
        // rowCount is kept by hand because the cells are inserted directly.
        ++r.rowCount;
    }
    return r;
}

// The definition keeps a pointer to pipeline, so the caller must keep the query alive until the
// report is filled.
std::shared_ptr<ReportDefinition> definicao(db::Query& pipeline) {
    auto def = std::make_shared<ReportDefinition>();
    def->name = QStringLiteral("ppTendencia");
    def->page = PageSetup::a4Landscape();
    def->pipeline = &pipeline;
    def->pageHeader = cabecalhoPagina();
    def->pageFooter = rodapePagina();

    const FontSpec titulo = FontSpec::arial(10, true, true);
    Group pagina;
    pagina.name = QStringLiteral("ppGroupPagina");
    pagina.breakField = QStringLiteral("PAGINA");
    // A change of the PAGINA key starts a new page, giving each operation and family its own page
    // and chart.
    pagina.newPage = true;
    pagina.reprintHeader = false;
    // 82 high: the title line at 0.5, then the chart from 7 to 80.
    pagina.header = banda(kCabecalhoPagina, BandKind::GroupHeader, 82.0);
    pagina.header.add(rotulo(QStringLiteral("ppLblTndOperacao"),
                             QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Operação:"), 0.8,
                             19.3, 0.5, titulo, Align::Right));
    pagina.header.add(campo(QStringLiteral("OPERACAO"), 21.0, 59.0, 0.5, titulo));
    pagina.header.add(rotulo(QStringLiteral("ppLblTndMateriaPrima"),
                             QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Matéria Prima"), 60.0,
                             95.0, 0.5, titulo));
    pagina.header.add(campo(QStringLiteral("NOME_FAMILIA"), 95.0, kLargura, 0.5, titulo, QString(),
                            Align::Right));
    // An empty chart slot under the kGrafico name. Its data is set in the header's before-print
    // handler in documentoTendencia.
    pagina.header.add(
        Component::chartOf(kGrafico).at(0, 7.0, kLargura, 73.0).withFont(FontSpec::arial(7)));
    def->groups.push_back(pagina);

    Group tipo;
    tipo.name = QStringLiteral("ppGroupTipoMateriaPrima");
    tipo.breakField = QStringLiteral("TIPO_MATERIA_PRIMA");
    // 10 high: the type caption at 0.5, the column titles at 5 and the rule at 9.3.
    tipo.header =
        banda(QStringLiteral("ppGroupHeaderTipoMateriaPrima"), BandKind::GroupHeader, 10.0);
    const FontSpec negrito = FontSpec::arial(8, true);
    tipo.header.add(rotulo(QStringLiteral("ppLblTndTipoMp"),
                           QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Tipo Matéria Prima:"),
                           0.8, 35.0, 0.5, negrito));
    tipo.header.add(campo(QStringLiteral("TIPO_MATERIA_PRIMA"), 35.5, 150.0, 0.5, negrito));
    const FontSpec it = FontSpec::arial(7, false, true);
    // Titles take the same spans and alignment as the detail fields below, so each caption sits
    // over its column.
    for (const Coluna& c : kColunas)
        tipo.header.add(rotulo(QStringLiteral("ppLblTnd") + QString::fromLatin1(c.campo), c.titulo,
                               c.esquerda, c.direita, 5.0, it, c.alinhamento));
    tipo.header.add(Component::line(QStringLiteral("ppLineTndTitulos")).at(0, 9.3, kLargura, 0));
    def->groups.push_back(tipo);

    // One 4-high row per trend line. The fields are masked by their column's mask, or left
    // unmasked where mascara is null.
    def->detail = banda(QStringLiteral("ppDetailTendencia"), BandKind::Detail, 4.0);
    const FontSpec f = FontSpec::arial(8);
    for (const Coluna& c : kColunas)
        def->detail.add(campo(QString::fromLatin1(c.campo), c.esquerda, c.direita, 0.3, f,
                              c.mascara ? *c.mascara : QString(), c.alinhamento));

    // The summary carries only the empty-trend message; documentoTendencia shows it only when the
    // trend has no rows.
    def->summary = banda(QStringLiteral("ppSummaryTendencia"), BandKind::Summary, 8.0);
    def->summary.add(
        rotulo(QStringLiteral("ppLblTndVazio"),
               QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Nenhuma produção no período."), 0,
               kLargura, 3.0, FontSpec::arial(10, true, true), Align::Center));
    return def;
}

// A null or non-numeric value gives nullopt, which the chart treats as a gap for that period.
std::optional<double> numero(const db::Value& v) {
    double d = 0;
    if (v.isNull() || !v.tryToDouble(d))
        return std::nullopt;
    return d;
}

}  // namespace

// at() throws std::out_of_range for a period outside the trend. Month periodicity prints the start
// as month/year; every other periodicity prints the start day.
QString legendaPeriodo(const Tendencia& t, int periodo, const core::FormatSettings& fs) {
    const Periodo& p = t.periodos.at(size_t(periodo));
    return t.por == Periodicidade::Mes
               ? core::formatDateTime(QStringLiteral("mm/yyyy"), p.inicio, fs)
               : core::formatDateTime(QStringLiteral("dd/mm/yy"), p.inicio, fs);
}

// One category per period, in the trend's period order. Axis 0 carries the yield percentages and
// axis 1 the kilograms of variation.
ChartData graficoTendencia(const Tendencia& t, const QString& operacao,
                           const db::Value& codigoFamilia, const core::FormatSettings& fs) {
    ChartData chart;
    for (int i = 0; i < int(t.periodos.size()); ++i)
        chart.categories << legendaPeriodo(t, i, fs);
    chart.axisTitle[0] = Textos::tr("Rendimento (%)");
    chart.axisTitle[1] = Textos::tr("Variação (kg)");
    chart.axisMask[0] = QStringLiteral("0.0");
    chart.axisMask[1] = QStringLiteral("#,0");

    // One set of series per raw-material type with products, in the rows' order.
    QStringList tiposMp;
    // Only product rows of this operation and family count. The contains check keeps each
    // raw-material type once, in order of first appearance.
    for (const LinhaTendencia& l : t.linhas)
        if (l.operacao == operacao && l.codigoFamilia == codigoFamilia && l.tipo == kTipoProduto &&
            !tiposMp.contains(l.tipoMateriaPrima))
            tiposMp << l.tipoMateriaPrima;
    // Three colours per raw-material type: two yield lines and the bars. A fourth type reuses the
    // first set, since k % 3 wraps.
    static const char* const cores[][3] = {{"#1f5fa8", "#e07b1a", "#9cc36b"},
                                           {"#6a3d9a", "#b8860b", "#c7b3dd"},
                                           {"#1b7f79", "#c0392b", "#a6d8d4"}};
    const size_t n = t.periodos.size();
    for (int k = 0; k < int(tiposMp.size()); ++k) {
        const auto cor = cores[k % 3];
        // Only with two or more types is the type appended to the legend, so a single-type chart
        // shows the bare series names.
        const QString sufixo =
            tiposMp.size() > 1 ? QStringLiteral(" (%1)").arg(valorImpresso(tiposMp[k])) : QString();
        // The bars go on axis index 1 and the lines on 0, matching the titles above. Each series
        // starts with n empty periods.
        ChartSeries variacao{Textos::tr("Variação (kg)") + sufixo, ChartSeries::Style::Bar,
                             QColor(QLatin1String(cor[2])), 1,
                             std::vector<std::optional<double>>(n)};
        ChartSeries real{Textos::tr("Rendimento real") + sufixo, ChartSeries::Style::Line,
                         QColor(QLatin1String(cor[0])), 0, std::vector<std::optional<double>>(n)};
        ChartSeries ponderado{Textos::tr("Rendimento ponderado") + sufixo, ChartSeries::Style::Line,
                              QColor(QLatin1String(cor[1])), 0,
                              std::vector<std::optional<double>>(n)};
        for (const LinhaTendencia& l : t.linhas) {
            if (l.operacao != operacao || !(l.codigoFamilia == codigoFamilia) ||
                l.tipo != kTipoProduto || l.tipoMateriaPrima != tiposMp[k])
                continue;
            // periodo indexes the series directly, so it must be below the period count. A later
            // row for the same type and period overwrites an earlier one.
            const size_t p = size_t(l.periodo);
            real.values[p] = numero(l.figuras[RendimentoReal]);
            ponderado.values[p] = numero(l.figuras[RendimentoPonderado]);
            variacao.values[p] = numero(l.figuras[VariacaoKg]);
        }
        // Per type, the bars are pushed before the two lines.
        chart.series.push_back(std::move(variacao));
        chart.series.push_back(std::move(real));
        chart.series.push_back(std::move(ponderado));
    }
    return chart;
}

// The pipeline, t, cabecalho and fs are all captured by reference in the before-print handlers.
// They live on this stack, so the handlers are valid only until fill returns.
Document documentoTendencia(const Tendencia& t, const FillOptions& options) {
    db::Query pipeline;
    pipeline.openWith(tabelaPaginas(t));
    Report report(definicao(pipeline));
    translateCaptions(report, kContexto);
    report.setCaption(QStringLiteral("ppLblTitulo"), Textos::tr("Tendência do Rendimento"));
    // The statements' operation and types, as the language names them.
    for (const char* campo : {"OPERACAO", "TIPO_MATERIA_PRIMA", "TIPO"})
        report.setValueText(QStringLiteral("tnd") + QLatin1String(campo), valorImpresso);
    report.setChecked(QStringLiteral("mChkBxQuebrarLinhaAbate"),
                      t.parametros.filtros.quebraLinhaAbate);
    report.setChecked(QStringLiteral("mChkBxQuebrarContrato"), t.parametros.quebraContrato);
    report.setVisible(QStringLiteral("ppLblTndVazio"), t.linhas.empty());
    if (t.linhas.empty())
        cabecalhoSemLinhas(report, t.parametros.filtros);
    const Legendas cabecalho = legendas(t.parametros.filtros, t.parametros.recepcaoProduto);
    report.onBeforePrint(QStringLiteral("ppHeaderBand1"),
                         [&](Report& r) { legendasCabecalho(r, t.parametros, cabecalho); });
    // The number format is chosen once: the options' settings if given, else the workstation's.
    const core::FormatSettings fs =
        options.formatSettings ? *options.formatSettings : core::formatSettings();
    // Runs before each page-group header prints. It reads OPERACAO and CODIGO_FAMILIA from the
    // pipeline's current row and rebuilds the chart for that page.
    report.onBeforePrint(kCabecalhoPagina, [&](Report& r) {
        r.setChart(kGrafico,
                   graficoTendencia(t, pipeline.fieldByName(QStringLiteral("OPERACAO")).toString(),
                                    pipeline.fieldByName(QStringLiteral("CODIGO_FAMILIA")), fs));
    });
    Document document = report.fill(options);
    document.name = Textos::tr("Tendência do Rendimento");
    document.info.creator = QStringLiteral(NORVA_PRODUCT);
    return document;
}

}  // namespace norva::deboning_yield
