/*
 * Builds the printed layout of the deboning-yield report. The main report runs over the main query
 * with a page header and footer and a raw-material detail row, and nests groups by operation,
 * family, type, slaughter line and group; two production sub-reports sit in the type group's
 * footer. The first three break fields come from chavesGrupoMateriaPrima, the same list that
 * decides when percorrerGrupos re-opens the production query, so printed breaks and re-openings
 * follow the same fields. SubRelatorio builds either production twin from a column table (Colunas)
 * and a name table (NomesGemeo), and records in a ComponentesProducao the names the run's handlers
 * look up. layoutRelatorio assembles it all; the definitions keep pointers to the queries they are
 * given, so those queries must outlive the layout.
 */
#include "reports/deboning_yield/report_layout.h"

#include <QCoreApplication>

#include "db/query.h"
#include "reports/deboning_yield/report_data.h"

namespace norva::deboning_yield {

using namespace engine;

namespace {

// Mask of every weight figure: raw-material weights and averages in the main report, and produced
// weights, averages and variation in kilograms in the production sub-reports and in colunasDados.
const QString kPeso = QStringLiteral("#,0.000;-#,0.000");
// Mask of box and piece counts in the main report's rows and sums; the production summary also
// uses it for its grand box total, unlike the other production counts.
const QString kQtdPrincipal = QStringLiteral("#.###.###,#;-#.###.###,#");
// Mask of box and piece counts in the production sub-reports and in colunasDados.
const QString kQtdProducao = QStringLiteral("0,;-0,");
// Mask of yield and variation percentages in both reports; the type footer's real total and loss
// pass their own masks instead.
const QString kPerc = QStringLiteral("0.000 %");

// Width of a band: A4 landscape less 12.7 mm on each side.
constexpr double kLargura = 271.6;

// Thin wrapper so the layout calls read shorter; without the flags the font is plain and upright.
FontSpec arial(double pt, bool bold = false, bool italic = false) {
    return FontSpec::arial(pt, bold, italic);
}

// Fixed captions hold the Portuguese source texts; each run shows them in the active language
// (translateCaptions in the report object).

// Texts take the height of their font's line (height 0 lets the engine measure it).
Component rotulo(const QString& name, const QString& caption, double left, double right, double top,
                 const FontSpec& font, Align align = Align::Left) {
    // Callers give the left and right edges and the width is derived from them, e.g. left 22.8 and
    // right 35.5 give a 12.7 mm cell; left alignment is the default for captions.
    return Component::label(name, caption)
        .at(left, top, right - left, 0)
        .withFont(font)
        .aligned(align);
}

// A fixed caption shrinks where its translation is wider than its cell: cut, it would lose
// its meaning.
Component legenda(const QString& name, const QString& caption, double left, double right,
                  double top, const FontSpec& font, Align align = Align::Left) {
    // Same cell as rotulo, plus TextFit::Shrink; used for the captions that go through
    // translation, while rotulo is kept where the text may be cut or is set at run time.
    return rotulo(name, caption, left, right, top, font, align).fitting(TextFit::Shrink);
}

// A data-bound text cell reading `field` from the band's pipeline; it is right aligned by default,
// which suits numbers, so text fields pass Align::Left explicitly.
Component campo(const QString& name, const QString& field, double left, double right, double top,
                const FontSpec& font, const QString& mask = QString(), Align align = Align::Right) {
    return Component::dataText(name, field)
        .at(left, top, right - left, 0)
        .withFont(font)
        .aligned(align)
        .withMask(mask);
}

// A summing cell over `field`, always right aligned and masked like the detail cells it totals, so
// sums line up under their column's figures.
Component soma(const QString& name, const QString& field, double left, double right, double top,
               const FontSpec& font, const QString& mask) {
    return Component::sum(name, field)
        .at(left, top, right - left, 0)
        .withFont(font)
        .aligned(Align::Right)
        .withMask(mask);
}

// A horizontal rule of zero height from `left` to `right`.
Component linha(const QString& name, double left, double right, double top) {
    return Component::line(name).at(left, top, right - left, 0);
}

// A filled rectangle whose colour is parsed by QColor from a "#RRGGBB" literal; unlike texts it
// takes an explicit height, since a shade has nothing to measure.
Component sombra(const QString& name, const char* color, double left, double right, double top,
                 double height) {
    return Component::shape(name, QColor(QLatin1String(color))).at(left, top, right - left, height);
}

// A band with only its name, kind and height set; components are added by the callers. A height of
// 0 is allowed and is what grupoLinhaAbate uses for its footer.
Band banda(const QString& name, BandKind kind, double height) {
    Band b;
    b.name = name;
    b.kind = kind;
    b.height = height;
    return b;
}

// ---- main report --------------------------------------------------------------------------

// Right edges of the numeric columns of the raw-material table; titles, rows and sums of a
// column share them so the figures line up.
struct ColunaPrincipal {
    // Left edge of the column's title cell (colunaTitulo uses it as the left side, direita as the
    // right).
    double titulo;
    // Left edge of the column's cell in the detail row.
    double detalhe;
    // Shared right edge of title, detail and sum cells, so right-aligned figures end on the same
    // vertical.
    double direita;
};
// The five columns run left to right with gaps under 1 mm, e.g. boxes end at 207.9 and pieces
// start at 208.8; the percentage column ends at 271.4, just inside the 271.6 band width. Title and
// detail left edges are equal in each column.
constexpr ColunaPrincipal kCaixas{193.9, 193.9, 207.9};
constexpr ColunaPrincipal kPecas{208.8, 208.8, 216.9};
constexpr ColunaPrincipal kPesoMp{217.5, 217.5, 240.9};
constexpr ColunaPrincipal kPesoMedio{241.8, 241.8, 258.9};
constexpr ColunaPrincipal kPercentual{259.6, 259.6, 271.4};
// The pieces sums start past the boxes sums' cells, which reach the boxes column's edge.
constexpr double kSomaPecas = 208.4;

}  // namespace

// The page header prints the run's filters in rows about 4 mm apart (11.4, 15.3, 19.3, 23.3, 27.5)
// between rules at 8.7 and 33.3; left-side captions end at 35.5 and their values start at 36.0, so
// moving one column means moving both edges.
Band cabecalhoPagina() {
    Band b = banda(QStringLiteral("ppHeaderBand1"), BandKind::PageHeader, 34.1);
    const FontSpec it = arial(8, false, true);
    // The title is right aligned in its cell, so its right end stays at 269.3 however the
    // translation's length changes.
    b.add(legenda(QStringLiteral("ppLblTitulo"),
                  QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Rendimento Desossa"), 215.4,
                  269.3, 2.6, arial(14, true), Align::Right));
    b.add(linha(QStringLiteral("ppLine1"), 0, kLargura, 8.7));
    b.add(legenda(QStringLiteral("ppLblEmpresa"),
                  QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Empresa:"), 22.8, 35.5, 11.4,
                  it));
    // P_EMPRESA is bound as a data field and left aligned, unlike campo's numeric default.
    b.add(campo(QStringLiteral("P_EMPRESA"), QStringLiteral("P_EMPRESA"), 36.0, 175.0, 11.4, it,
                QString(), Align::Left));
    b.add(legenda(QStringLiteral("ppLblLote"),
                  QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Lote:"), 199.5, 207.4, 11.4,
                  it));
    // An empty caption beside "Lote:" running to the band's right edge; the layout itself gives it
    // no text.
    b.add(rotulo(QStringLiteral("ppLabel33"), QString(), 207.9, kLargura, 11.4, it));
    b.add(legenda(QStringLiteral("ppLblLinhaProducao"),
                  QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Linha de Produção:"), 10.3, 35.5,
                  15.3, it));
    // Empty caption beside "Linha de Produção:", the layout gives it no text.
    b.add(rotulo(QStringLiteral("ppLabel30"), QString(), 36.0, 175.0, 15.3, it));
    b.add(legenda(QStringLiteral("ppLblPeriodo"),
                  QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Período Programação:"), 178.8,
                  207.7, 15.6, it));
    // Start date of the programming period, masked day/month/year and left aligned so it abuts its
    // caption.
    b.add(campo(QStringLiteral("P_DATA_MOVIMENTO"), QStringLiteral("P_DATA_MOVIMENTO"), 208.2,
                223.6, 15.6, it, QStringLiteral("dd/mm/yyyy"), Align::Left));
    b.add(legenda(QStringLiteral("ppLblPeriodoA"),
                  QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "a"), 224.1, 227.3, 15.6, it));
    // End date of the period, placed after the "a" caption so the row reads as a range.
    b.add(campo(QStringLiteral("P_DATA_MOVIMENTO_FINAL"), QStringLiteral("P_DATA_MOVIMENTO_FINAL"),
                227.8, 245.0, 15.6, it, QStringLiteral("dd/mm/yyyy"), Align::Left));
    b.add(legenda(QStringLiteral("ppLblOrdemProducao"),
                  QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Ordem de Produção:"), 7.7, 35.5,
                  19.3, it));
    // Empty caption beside "Ordem de Produção:", wider than its neighbours (it ends at 196.0).
    b.add(rotulo(QStringLiteral("ppLabel41"), QString(), 36.0, 196.0, 19.3, it));
    b.add(legenda(QStringLiteral("ppLblFamilia"),
                  QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Família:"), 197.1, 208.0, 19.6,
                  it));
    // Empty caption beside "Família:", reaching the band's right edge.
    b.add(rotulo(QStringLiteral("ppLabel32"), QString(), 208.5, kLargura, 19.6, it));
    b.add(legenda(QStringLiteral("ppLblOrdemProducaoMae"),
                  QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Ordem de Produção Mãe:"), 1.6,
                  35.5, 23.3, it));
    b.add(campo(QStringLiteral("P_TABELA_MAE"), QStringLiteral("P_TABELA_MAE"), 36.0, 175.0, 23.3,
                it, QString(), Align::Left));
    // A 3.2 mm check box beside the slaughter-line caption; the layout binds it to no field.
    b.add(Component::checkBox(QStringLiteral("mChkBxQuebrarLinhaAbate")).at(204.3, 23.8, 3.2, 3.2));
    b.add(
        legenda(QStringLiteral("ppLblQuebrarLinhaAbate"),
                QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Quebrar por Classificação Abate"),
                208.8, kLargura, 23.8, it));
    b.add(legenda(QStringLiteral("ppLabel40"),
                  QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Recepção Produto:"), 10.1, 35.5,
                  27.5, it));
    b.add(rotulo(QStringLiteral("ppLabelRecepcaoProduto"), QString(), 36.0, 175.0, 27.5, it));
    // A 3.2 mm check box beside the export-contract caption, on the same row as the reception
    // caption; the layout binds it to no field.
    b.add(Component::checkBox(QStringLiteral("mChkBxQuebrarContrato")).at(204.3, 27.5, 3.2, 3.2));
    b.add(legenda(QStringLiteral("ppLblQuebrarContrato"),
                  QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa",
                                    "Quebrar por Contrato de Venda de Exportação"),
                  208.8, kLargura, 27.5, it));
    b.add(linha(QStringLiteral("ppLine2"), 0, kLargura, 33.3));
    return b;
}

// The page footer is one 4.2 mm row: a rule on its top edge and texts 0.3 mm below it.
Band rodapePagina() {
    Band b = banda(QStringLiteral("ppFooterBand1"), BandKind::PageFooter, 4.2);
    const FontSpec f = arial(8);
    b.add(linha(QStringLiteral("ppLine3"), 0, kLargura, 0));
    // This caption is not passed through QT_TRANSLATE_NOOP, so it prints as written in every
    // language, unlike the user and issue captions beside it.
    b.add(rotulo(QStringLiteral("ppLblSoftware"), QStringLiteral("BREVANT Software"), 2.9, 60.0,
                 0.3, f));
    b.add(rotulo(QStringLiteral("ppLblUsuario"),
                 QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Usuário:"), 85.7, 99.2, 0.3, f,
                 Align::Right));
    // Field NOME_USUARIO from the report's pipeline, left aligned right after its caption.
    b.add(campo(QStringLiteral("NOME_USUARIO"), QStringLiteral("NOME_USUARIO"), 99.7, 170.0, 0.3, f,
                QString(), Align::Left));
    b.add(rotulo(QStringLiteral("ppLblEmissao"),
                 QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Emissão:"), 172.8, 184.7, 0.3,
                 f));
    // Print date and time, placed right after the "Emissão:" caption.
    b.add(Component::systemVariable(QStringLiteral("ppSystemVariableEmissao"),
                                    SystemVariable::PrintDateTime)
              .at(185.2, 0.3, 30.0, 0)
              .withFont(f));
    // Page "N of M", right aligned in a cell that ends at 271.3 (229.3 + 42.0), the band's right
    // side.
    b.add(Component::systemVariable(QStringLiteral("ppSystemVariablePagina"),
                                    SystemVariable::PageNofM)
              .at(229.3, 0.3, 42.0, 0)
              .withFont(f)
              .aligned(Align::Right));
    return b;
}

namespace {

// A column title of the main raw-material table, on the type header's title row at 2.1, italic 7
// pt and right aligned between the column's title edge and its right edge.
Component colunaTitulo(const QString& name, const QString& caption, const ColunaPrincipal& c) {
    return legenda(name, caption, c.titulo, c.direita, 2.1, arial(7, false, true), Align::Right);
}

// Outermost group of the main report: a header naming the operation, with a rule under it at 8.0.
Group grupoOperacao() {
    Group g;
    g.name = QStringLiteral("ppGroup11");
    // Index 0 of chavesGrupoMateriaPrima; family and type take indices 1 and 2. Changing these
    // indices or the list's order alone would make the printed breaks differ from the groups for
    // which the production query is re-opened.
    g.breakField = chavesGrupoMateriaPrima()[0];
    g.header = banda(QStringLiteral("ppGroupHeaderBand11"), BandKind::GroupHeader, 9.5);
    g.header.add(legenda(QStringLiteral("ppLblOperacao"),
                         QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Operação:"), 0.8, 19.3,
                         2.4, arial(10, true, true), Align::Right));
    g.header.add(campo(QStringLiteral("TIPO_PROCESSO"), QStringLiteral("TIPO_PROCESSO"), 19.8,
                       120.0, 2.4, arial(10, true), QString(), Align::Left));
    g.header.add(linha(QStringLiteral("ppLine4"), 0, kLargura, 8.0));
    // Keeps the operation group's content together rather than split across pages.
    g.keepTogether = true;
    return g;
}

// Family group: its header names the raw material, and newPage starts every family on a fresh
// page.
Group grupoFamilia() {
    Group g;
    g.name = QStringLiteral("ppGroup6");
    g.breakField = chavesGrupoMateriaPrima()[1];
    g.header = banda(QStringLiteral("ppGroupHeaderBand6"), BandKind::GroupHeader, 4.8);
    const FontSpec f = arial(9, true, true);
    g.header.add(rotulo(QStringLiteral("ppLblMateriaPrima"),
                        QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Matéria Prima"), 3.8, 25.7,
                        0.4, f));
    g.header.add(
        campo(QStringLiteral("NOME_FAMILIA"), QStringLiteral("NOME_FAMILIA"), 26.2, 267.2, 0.4, f));
    g.newPage = true;
    // The family header is not repeated at the top of continuation pages.
    g.reprintHeader = false;
    return g;
}

// The type group carries the raw-material table's titles and totals, and in its footer both
// production sub-reports; the definitions are taken by shared pointer and moved into the
// sub-report components.
Group grupoTipo(const QString& nomeProducao, std::shared_ptr<const ReportDefinition> producao,
                const QString& nomeContrato,
                std::shared_ptr<const ReportDefinition> producaoContrato) {
    Group g;
    g.name = QStringLiteral("ppGroup4");
    g.breakField = chavesGrupoMateriaPrima()[2];
    g.reprintHeader = false;

    // Column titles sit at 2.1 with a rule at 5.3 just above the band's 5.6 mm bottom.
    g.header = banda(QStringLiteral("ppGroupHeaderBand4"), BandKind::GroupHeader, 5.6);
    const FontSpec t = arial(7, false, true);
    g.header.add(rotulo(QStringLiteral("ppLblProcedencia"),
                        QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Procedência"), 8.2, 36.0,
                        2.1, t));
    g.header.add(rotulo(QStringLiteral("ppLblMateriaPrimaTitulo"),
                        QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Matéria Prima"), 40.0,
                        108.2, 2.1, t));
    g.header.add(rotulo(QStringLiteral("ppLblClassificacao"),
                        QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Classificação"), 108.7,
                        190.0, 2.1, t));
    g.header.add(colunaTitulo(QStringLiteral("ppLblCaixas"),
                              QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Caixas"), kCaixas));
    g.header.add(colunaTitulo(QStringLiteral("ppLblPecas"),
                              QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Peças"), kPecas));
    g.header.add(colunaTitulo(QStringLiteral("ppLblPeso"),
                              QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Peso"), kPesoMp));
    g.header.add(colunaTitulo(QStringLiteral("ppLblPesoMedio"),
                              QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Peso Médio"),
                              kPesoMedio));
    g.header.add(colunaTitulo(QStringLiteral("ppLblPercentual"), QStringLiteral("%"), kPercentual));
    g.header.add(linha(QStringLiteral("ppLine5"), 0, kLargura, 5.3));

    // The band grows with the sub-report that prints at 5.6.
    g.footer = banda(QStringLiteral("ppGroupFooterBand4"), BandKind::GroupFooter, 7.0);
    // Bold 7 pt for the footer's sums, so totals stand out from the plain 7 pt detail rows.
    const FontSpec b = arial(7, true);
    // A short rule over the totals only, from 188.6 across the numeric columns.
    g.footer.add(linha(QStringLiteral("ppLine6"), 188.6, 272.5, 0.5));
    g.footer.add(rotulo(QStringLiteral("ppLblTotalGeral"),
                        QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Total Geral"), 169.1,
                        187.3, 1.3, arial(8, true), Align::Right));
    // The box sum starts at 187.9, left of the boxes column's title edge (193.9), so wide totals
    // have room; the pieces sum starts at kSomaPecas for the same reason.
    g.footer.add(soma(QStringLiteral("ppDBCalc41"), QStringLiteral("CAIXAS"), 187.9,
                      kCaixas.direita, 1.3, b, kQtdPrincipal));
    g.footer.add(soma(QStringLiteral("ppDBCalcQuantidadeTipoMp"), QStringLiteral("QUANTIDADE"),
                      kSomaPecas, kPecas.direita, 1.3, b, kQtdPrincipal));
    g.footer.add(soma(QStringLiteral("ppDBCalcPesoTipoMp"), QStringLiteral("PESO"), 217.2,
                      kPesoMp.direita, 1.3, b, kPeso));
    // The average is read from the field PESO_MEDIO_GERAL rather than summed, since averages of
    // rows do not add.
    g.footer.add(campo(QStringLiteral("PESO_MEDIO_GERAL"), QStringLiteral("PESO_MEDIO_GERAL"),
                       241.8, kPesoMedio.direita, 1.3, b, kPeso));
    // A fixed "100 %" in the percentage column: the type total is the base of the rows'
    // percentages.
    g.footer.add(rotulo(QStringLiteral("ppLbl100"), QStringLiteral("100 %"), 260.4,
                        kPercentual.direita, 1.3, arial(7, true, true), Align::Right));
    // Both twins share the same place at 5.6 mm; as built only the plain production sub-report
    // prints, the contract one starting hidden. The names passed in are those SubRelatorio stored,
    // "ppSubReport1" and "ppSubReport2".
    g.footer.add(Component::subReport(nomeProducao, std::move(producao)).at(0, 5.6, kLargura, 0));
    g.footer.add(Component::subReport(nomeContrato, std::move(producaoContrato))
                     .at(0, 5.6, kLargura, 0)
                     .hidden());
    return g;
}

// Group by slaughter line, keyed on ID_LINHA_ABATE: a header with the line's description, without
// reprinting on continuation pages.
Group grupoLinhaAbate() {
    Group g;
    g.name = QStringLiteral("ppGroup10");
    g.breakField = QStringLiteral("ID_LINHA_ABATE");
    g.reprintHeader = false;
    g.header = banda(QStringLiteral("ppGroupHeaderBand10"), BandKind::GroupHeader, 4.8);
    const FontSpec f = arial(8, true);
    g.header.add(rotulo(QStringLiteral("ppLblClassificacaoAbate"),
                        QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Classificação Abate:"),
                        1.9, 30.7, 0.7, f, Align::Right));
    g.header.add(campo(QStringLiteral("DESCRICAO_LINHA_ABATE"),
                       QStringLiteral("DESCRICAO_LINHA_ABATE"), 31.2, 180.0, 0.7, f, QString(),
                       Align::Left));
    // A zero-height footer: it closes the group without printing anything.
    g.footer = banda(QStringLiteral("ppGroupFooterBand10"), BandKind::GroupFooter, 0);
    return g;
}

// Innermost group of the main report, keyed on GRUPO; it has only a footer with the group's sums
// and the query's own group average and yield.
Group grupoGrupo() {
    Group g;
    g.name = QStringLiteral("ppGroup2");
    g.breakField = QStringLiteral("GRUPO");
    g.footer = banda(QStringLiteral("ppGroupFooterBand2"), BandKind::GroupFooter, 6.3);
    const FontSpec b = arial(7, true);
    g.footer.add(linha(QStringLiteral("ppLine7"), 188.6, 272.5, 0.3));
    g.footer.add(soma(QStringLiteral("ppDBCalcCaixas"), QStringLiteral("CAIXAS"), 187.9,
                      kCaixas.direita, 1.1, b, kQtdPrincipal));
    g.footer.add(soma(QStringLiteral("ppDBCalcQuantidadeGrupoMp"), QStringLiteral("QUANTIDADE"),
                      kSomaPecas, kPecas.direita, 1.1, b, kQtdPrincipal));
    // The group's weight sum starts at 217.5, the weight column's title edge; the type footer's
    // weight sum starts slightly further left, at 217.2.
    g.footer.add(soma(QStringLiteral("ppDBCalcPesoGrupoMp"), QStringLiteral("PESO"), 217.5,
                      kPesoMp.direita, 1.1, b, kPeso));
    g.footer.add(campo(QStringLiteral("PESO_MEDIO_GRUPO"), QStringLiteral("PESO_MEDIO_GRUPO"),
                       241.6, kPesoMedio.direita, 1.1, b, kPeso));
    // The group yield is a field of the query, not a sum, printed in plain 7 pt unlike the bold
    // sums beside it.
    g.footer.add(campo(QStringLiteral("RENDIMENTO_GRUPO"), QStringLiteral("RENDIMENTO_GRUPO"),
                       259.6, kPercentual.direita, 1.1, arial(7), kPerc));
    return g;
}

// One raw-material row of the main query in a 3.2 mm band; the numeric cells reuse the
// ColunaPrincipal edges so they align with titles and sums.
Band detalhePrincipal() {
    Band b = banda(QStringLiteral("ppDetailBand1"), BandKind::Detail, 3.2);
    const FontSpec f = arial(7);
    b.add(campo(QStringLiteral("PROCEDENCIA"), QStringLiteral("PROCEDENCIA"), 8.2, 35.7, 0.1, f,
                QString(), Align::Left));
    // The product code is right aligned (campo's default), the descriptions and classification
    // left aligned.
    b.add(campo(QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("CODIGO_PRODUTO"), 36.2, 46.9, 0.1,
                f));
    b.add(campo(QStringLiteral("DESCRICAO_PRODUTO"), QStringLiteral("DESCRICAO_PRODUTO"), 47.9,
                108.2, 0.1, f, QString(), Align::Left));
    b.add(campo(QStringLiteral("CLASSIFICACAO"), QStringLiteral("CLASSIFICACAO"), 108.7, 190.0, 0.1,
                f, QString(), Align::Left));
    b.add(campo(QStringLiteral("ppDBTxtCaixas"), QStringLiteral("CAIXAS"), kCaixas.detalhe,
                kCaixas.direita, 0.1, f, kQtdPrincipal));
    b.add(campo(QStringLiteral("QUANTIDADE"), QStringLiteral("QUANTIDADE"), kPecas.detalhe,
                kPecas.direita, 0.1, f, kQtdPrincipal));
    b.add(campo(QStringLiteral("PESO"), QStringLiteral("PESO"), kPesoMp.detalhe, kPesoMp.direita,
                0.1, f, kPeso));
    b.add(campo(QStringLiteral("PESO_MEDIO"), QStringLiteral("PESO_MEDIO"), kPesoMedio.detalhe,
                kPesoMedio.direita, 0.1, f, kPeso));
    b.add(campo(QStringLiteral("RENDIMENTO"), QStringLiteral("RENDIMENTO"), kPercentual.detalhe,
                kPercentual.direita, 0.1, f, kPerc));
    return b;
}

// ---- production sub-reports ----------------------------------------------------------------

// A column of a production sub-report: left and right edges.
struct Col {
    double l;
    double r;
};

// Where the columns of the two production sub-reports stand; the contract one has contract
// and customer columns after the description and no condemnation blocks.
struct Colunas {
    // True for the contract twin; it selects which captions, columns and condemnation blocks
    // SubRelatorio adds.
    bool contrato;
    Col codigo, descricao, contratoCol, cliente;
    Col caixas, pecas, peso, pmCx, pmPc;
    Col sobraAntPc, sobraAntPeso, sobraPerPc, sobraPerPeso;
    Col rendPc, rendPeso, condPc, condPeso, totPc, totPeso;
    Col pmEnt, meta, real, pond, varPerc, varKg;
    double linha3;  // top of the type footer's third line
};

// The plain production twin, in member order; columns are separated by 0.5 mm, e.g. boxes end at
// 56.1 and pieces start at 56.6. Its contract and customer columns are {0, 0}, which this twin
// never places because those cells are built only when contrato is true.
const Colunas kProducao{false,          {1.9, 16.2},    {16.7, 47.9},
                        {0, 0},         {0, 0},         {48.4, 56.1},
                        {56.6, 64.6},   {65.1, 77.0},   {77.5, 82.8},
                        {83.3, 94.7},   {95.2, 106.4},  {106.9, 118.0},
                        {118.5, 128.1}, {128.6, 139.7}, {140.2, 146.1},
                        {146.6, 159.0}, {159.5, 164.9}, {165.4, 174.7},
                        {175.2, 182.6}, {183.1, 196.3}, {196.8, 210.4},
                        {210.9, 222.3}, {222.8, 234.4}, {234.9, 247.7},
                        {248.2, 257.5}, {258.0, 271.2}, 10.1};

// The contract twin, in member order: contract and customer columns follow a narrower description,
// and the four condemnation and Prod+Cond columns are {0, 0}, built only when contrato is false.
// Its third footer line sits at 12.2 against 10.1, matching its taller footer (17.7 against 15.6,
// both 2.1 more).
const Colunas kContrato{true,           {1.9, 16.2},    {16.7, 43.2},
                        {43.7, 53.2},   {53.7, 80.2},   {80.7, 87.3},
                        {87.8, 97.7},   {98.2, 109.8},  {110.3, 120.4},
                        {120.9, 131.0}, {131.5, 139.0}, {139.5, 149.3},
                        {149.8, 158.0}, {158.5, 169.4}, {169.9, 179.7},
                        {180.2, 195.3}, {0, 0},         {0, 0},
                        {0, 0},         {0, 0},         {195.8, 208.8},
                        {209.3, 221.2}, {221.7, 233.6}, {234.1, 246.4},
                        {246.9, 257.0}, {257.5, 271.4}, 12.2};

// The names of each twin's sub-report, bands and groups, and of the loss captions of its type
// footer; its other components take the production names, with a suffix in the contract twin.
struct NomesGemeo {
    // sufixo is appended by SubRelatorio::n to every shared component name, so the twins' names
    // differ inside one report.
    const char *subRelatorio, *relatorio, *sufixo;
    const char *grupoTipo, *cabecalhoTipo, *rodapeTipo;
    const char *grupoPai, *rodapeGrupoPai, *grupoGrupo, *rodapeGrupo;
    const char *detalhe, *resumo;
    const char *legendaQuebraCortes, *quebraCortes, *legendaQuebraTipo, *quebraTipo;
};

// The plain twin's names; its empty suffix leaves the shared component names unchanged.
const NomesGemeo kNomesProducao{"ppSubReport1",       "ppChildReport1",     "",
                                "ppGroup1",           "ppGroupHeaderBand1", "ppGroupFooterBand1",
                                "ppGroup5",           "ppGroupFooterBand5", "ppGroup7",
                                "ppGroupFooterBand7", "ppDetailBand3",      "ppSummaryBand3",
                                "ppLabel55",          "ppLabel57",          "ppLabel50",
                                "ppDBText19"};

// The contract twin's names; with the "Contrato" suffix, e.g. ppDBCalcPesoGrupo becomes
// ppDBCalcPesoGrupoContrato.
const NomesGemeo kNomesContrato{
    "ppSubReport2",       "ppChildReport2",     "Contrato",      "ppGroup3",
    "ppGroupHeaderBand3", "ppGroupFooterBand3", "ppGroup8",      "ppGroupFooterBand8",
    "ppGroup9",           "ppGroupFooterBand9", "ppDetailBand2", "ppSummaryBand2",
    "ppLabel58",          "ppLabel59",          "ppLabel60",     "ppDBText43"};

// Builds one production sub-report and keeps, as it goes, the names of what the run's
// handlers touch.
class SubRelatorio {
  public:
    // Holds references to the column table, the name table and the target; all three must outlive
    // the builder. In layoutRelatorio the builder is a temporary and the targets are members of
    // the returned layout.
    SubRelatorio(const Colunas& c, const NomesGemeo& nomes, ComponentesProducao& k)
        : c_(c), nomes_(nomes), k_(k) {
        // Resets the target first, so a reused ComponentesProducao keeps no names from an earlier
        // build before the members below and the bands fill it.
        k_ = ComponentesProducao();
        k_.contrato = c_.contrato;
        k_.subRelatorio = QString::fromLatin1(nomes_.subRelatorio);
    }

    // Builds the sub-report over `query` and fills the target's names as each band is built. The
    // definition keeps a pointer to the query, not a copy, so the query must outlive it.
    std::shared_ptr<ReportDefinition> build(db::Query& query) {
        auto def = std::make_shared<ReportDefinition>();
        def->name = QString::fromLatin1(nomes_.relatorio);
        def->page = PageSetup::a4Landscape();
        def->pipeline = &query;
        // The summary band is not printed when the query has no rows.
        def->summaryWhenEmpty = false;
        // Groups are added type, parent group, group; the detail rows are the products inside the
        // innermost group.
        def->groups.push_back(grupoTipo());
        def->groups.push_back(grupoPai());
        def->groups.push_back(grupoGrupo());
        def->detail = detalhe();
        def->summary = resumo();
        return def;
    }

  private:
    // The name in this sub-report of a production sub-report's component.
    QString n(const QString& base) const { return base + QLatin1String(nomes_.sufixo); }
    // A name this twin gives apart, as it is.
    static QString nome(const char* name) { return QString::fromLatin1(name); }
    // `c`, its name kept for the handlers.
    static Component guarda(QString& nome, Component c) {
        // Records the component's name in a single slot for the run's handlers and hands the
        // component on unchanged, so it can wrap the add call.
        nome = c.name;
        return c;
    }
    static Component guarda(std::vector<QString>& nomes, Component c) {
        // Appends rather than overwrites, so many components share one role; the type footer
        // collects most of its cells in tipoRodape.cortes this way.
        nomes.push_back(c.name);
        return c;
    }

    // Cells named after their field carry "sub" so they differ from the main report's.
    Component num(const QString& name, const QString& field, Col col, double top, const FontSpec& f,
                  const QString& mask, bool blank = false) const {
        // Only a name equal to its field gets "sub" prepended: num("PESO", "PESO") gives
        // "subPESO", or "subPESOContrato" in the contract twin, while "ppDBRendGrupo" stays as it
        // is before the suffix.
        const QString named = name == field ? QStringLiteral("sub") + name : name;
        // blank asks the engine to print nothing instead of a zero value, used on averages,
        // weights of condemnation and variations in kilograms.
        return campo(n(named), field, col.l, col.r, top, f, mask).blankZero(blank);
    }
    Component sum(const QString& name, const QString& field, Col col, double top, const FontSpec& f,
                  const QString& mask, bool blank = false) const {
        // Sum cells take only the twin's suffix; their names never match their fields, so no "sub"
        // prefix is needed.
        return soma(n(name), field, col.l, col.r, top, f, mask).blankZero(blank);
    }
    Component computed(const QString& name, Col col, double top, const FontSpec& f) const {
        // An empty right-aligned cell with no field; its name is recorded through guarda, and most
        // of these cells are hidden.
        return rotulo(n(name), QString(), col.l, col.r, top, f, Align::Right);
    }
    Component shade(const QString& name, const char* color, Col from, Col to, double top,
                    double height) const {
        // The shade runs from the first column's left edge to 0.4 mm past the last column's right
        // edge, into the 0.5 mm gap: e.g. the previous-leftover block of the plain twin spans 95.2
        // to 118.4, and the next block starts at 118.5.
        return sombra(n(name), color, from.l, to.r + 0.4, top, height);
    }

    // Shades of the column blocks, in the title rows and the detail rows.
    void blocos(Band& b, const QString& suffix, double top, double height, bool onlyYield) const {
        // With onlyYield false (title rows and detail rows) every block is shaded; with true (the
        // group footers) only the yield and variation blocks. The suffix keeps each band's shade
        // names apart, e.g. shpRendTitulo and shpRendGrupo.
        if (!onlyYield) {
            b.add(shade(QStringLiteral("shpSobraAnt") + suffix, "#D8D8D8", c_.sobraAntPc,
                        c_.sobraAntPeso, top, height));
            b.add(shade(QStringLiteral("shpSobraPer") + suffix, "#CDCDCD", c_.sobraPerPc,
                        c_.sobraPerPeso, top, height));
            b.add(shade(QStringLiteral("shpTotRend") + suffix, "#B6B6B6", c_.rendPc, c_.rendPeso,
                        top, height));
            // Condemnation and Prod+Cond blocks exist only in the plain twin, matching its
            // non-zero columns.
            if (!c_.contrato) {
                b.add(shade(QStringLiteral("shpCond") + suffix, "#DDDDDD", c_.condPc, c_.condPeso,
                            top, height));
                b.add(shade(QStringLiteral("shpProdCond") + suffix, "#9FC5F8", c_.totPc, c_.totPeso,
                            top, height));
            }
        }
        // The yield block spans the target, real and weighted columns, from meta's left to pond's
        // right.
        b.add(shade(QStringLiteral("shpRend") + suffix, "#FFFFDF", c_.meta, c_.pond, top, height));
        b.add(
            shade(QStringLiteral("shpVar") + suffix, "#F0ED79", c_.varPerc, c_.varKg, top, height));
    }

    // Titles are centred in their column and shrink where a translation is wider, through legenda.
    Component titulo(const QString& name, const QString& caption, Col col, double top,
                     const FontSpec& f) const {
        return legenda(n(name), caption, col.l, col.r, top, f, Align::Center);
    }
    Component tituloBloco(const QString& name, const QString& caption, Col from, Col to,
                          const FontSpec& f) const {
        // A block title spanning from one column's left edge to another's right edge, on the top
        // title row at 0.2.
        return titulo(name, caption, {from.l, to.r}, 0.2, f);
    }

    // The type group of a production sub-report, keyed on TIPO. Its header has block titles on top
    // (0.2, with a few second lines at 3.0 or 3.3) and column titles at 6.6, all over shades of
    // the full 10.3 mm height.
    Group grupoTipo() {
        Group g;
        g.name = nome(nomes_.grupoTipo);
        g.breakField = QStringLiteral("TIPO");
        g.header = banda(nome(nomes_.cabecalhoTipo), BandKind::GroupHeader, 10.3);
        // Stores the header band's name for the handlers; the footer, parent group, group, detail
        // and summary bands store theirs the same way.
        k_.cabecalhoTipo = g.header.name;
        Band& h = g.header;
        blocos(h, QStringLiteral("Titulo"), 0, 10.3, false);
        // TIPO_LABEL, the type's caption, is recorded in the target's tipo slot for the handlers.
        h.add(
            guarda(k_.tipo, campo(n(QStringLiteral("subTIPO_LABEL")), QStringLiteral("TIPO_LABEL"),
                                  3.7, 47.9, 0.2, arial(10, true, true), QString(), Align::Left)));
        const FontSpec up = arial(8, false, true);
        const FontSpec up7 = arial(7, false, true);
        const FontSpec lo = arial(7, false, true);
        const double y = 6.6;
        // The product title spans code and description (9.3 to 40.0) and is switched to left
        // alignment after titulo centred it.
        h.add(titulo(QStringLiteral("ppLblProduto"),
                     QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Produto"), {9.3, 40.0}, y, lo)
                  .aligned(Align::Left));
        // Contract and customer titles only in the contract twin, over the columns that are {0, 0}
        // in the plain one.
        if (c_.contrato) {
            h.add(titulo(QStringLiteral("ppLblContrato"),
                         QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Contrato"),
                         c_.contratoCol, y, lo)
                      .aligned(Align::Left));
            h.add(titulo(QStringLiteral("ppLblCliente"),
                         QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Cliente"), c_.cliente, y,
                         lo)
                      .aligned(Align::Left));
        }
        h.add(titulo(QStringLiteral("ppLblCaixasProd"),
                     QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Caixas"), c_.caixas, y, lo));
        h.add(titulo(QStringLiteral("ppLblPecasProd"),
                     QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Peças"), c_.pecas, y, lo));
        h.add(titulo(QStringLiteral("ppLblPesoProd"),
                     QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Peso"), c_.peso, y, lo));
        // One "Peso Médio" over both narrow average columns.
        h.add(titulo(QStringLiteral("ppLblPesoMedioProd"),
                     QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Peso Médio"),
                     {c_.pmCx.l, c_.pmPc.r}, 3.0, up7));
        h.add(titulo(QStringLiteral("ppLblCx"),
                     QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Cx"), c_.pmCx, y, lo));
        h.add(titulo(QStringLiteral("ppLblPcPrd"),
                     QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Pç Prd"), c_.pmPc, y, lo));
        // The contract twin gets shorter block captions since its blocks are narrower, e.g.
        // previous leftovers 17.8 mm wide (131.5 to 149.3) against 22.8 mm (95.2 to 118.0).
        h.add(tituloBloco(QStringLiteral("ppLblSobrasAnterior"),
                          c_.contrato
                              ? QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Sobras Ant.")
                              : QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Sobras Anterior"),
                          c_.sobraAntPc, c_.sobraAntPeso, up));
        h.add(titulo(QStringLiteral("ppLblSobraAntPc"),
                     QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Pç"), c_.sobraAntPc, y, lo));
        h.add(titulo(QStringLiteral("ppLblSobraAntPeso"),
                     QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Peso"), c_.sobraAntPeso, y,
                     lo));
        h.add(tituloBloco(QStringLiteral("ppLblSobrasPeriodo"),
                          c_.contrato
                              ? QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Sobras Perío.")
                              : QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Sobras Período"),
                          c_.sobraPerPc, c_.sobraPerPeso, up));
        h.add(titulo(QStringLiteral("ppLblSobraPerPc"),
                     QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Pç"), c_.sobraPerPc, y, lo));
        h.add(titulo(QStringLiteral("ppLblSobraPerPeso"),
                     QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Peso"), c_.sobraPerPeso, y,
                     lo));
        // "Total" in the contract twin, "Total p/ Rend." in the plain one, over the
        // total-for-yield pieces and weight columns.
        h.add(tituloBloco(QStringLiteral("ppLblTotalRend"),
                          c_.contrato
                              ? QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Total")
                              : QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Total p/ Rend."),
                          c_.rendPc, c_.rendPeso, up));
        h.add(titulo(QStringLiteral("ppLblRendPc"),
                     QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Pç"), c_.rendPc, y, lo));
        h.add(titulo(QStringLiteral("ppLblRendPeso"),
                     QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Peso"), c_.rendPeso, y, lo));
        if (!c_.contrato) {
            h.add(tituloBloco(QStringLiteral("ppLblCond"),
                              QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Cond."), c_.condPc,
                              c_.condPeso, up));
            h.add(titulo(QStringLiteral("ppLblCondPc"),
                         QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Pç"), c_.condPc, y, lo));
            h.add(titulo(QStringLiteral("ppLblCondPeso"),
                         QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Peso"), c_.condPeso, y,
                         lo));
            h.add(tituloBloco(QStringLiteral("ppLblProdCond"),
                              QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Total"), c_.totPc,
                              c_.totPeso, up));
            // The second line of the Prod+Cond block title, at 3.3 under "Total".
            h.add(titulo(QStringLiteral("ppLblProdCond2"),
                         QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "(Prod+Cond)"),
                         {c_.totPc.l, c_.totPeso.r}, 3.3, up7));
            h.add(titulo(QStringLiteral("ppLblTotPc"),
                         QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Pç"), c_.totPc, y, lo));
            h.add(titulo(QStringLiteral("ppLblTotPeso"),
                         QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Peso"), c_.totPeso, y,
                         lo));
        }
        // Both lines of the entry-average title share the single pmEnt column, at 3.0 and 6.6.
        h.add(titulo(QStringLiteral("ppLblPesoMedioEnt"),
                     QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Peso Médio"), c_.pmEnt, 3.0,
                     up7));
        h.add(titulo(QStringLiteral("ppLblPcEntrada"),
                     QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Pç Entrada"), c_.pmEnt, y,
                     lo));
        // The yield block title is the only bold one, over target, real and weighted columns.
        h.add(tituloBloco(QStringLiteral("ppLblRendimento"),
                          QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Rendimento"), c_.meta,
                          c_.pond, arial(7, true, true)));
        h.add(titulo(QStringLiteral("ppLblMeta"),
                     QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Meta"), c_.meta, y, lo));
        h.add(titulo(QStringLiteral("ppLblReal"),
                     QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Real"), c_.real, y, lo));
        h.add(titulo(QStringLiteral("ppLblPonderado"),
                     QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Ponderado"), c_.pond, y, lo));
        h.add(tituloBloco(QStringLiteral("ppLblVariacao"),
                          QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Variação"), c_.varPerc,
                          c_.varKg, up));
        h.add(titulo(QStringLiteral("ppLblVarPerc"), QStringLiteral("%"), c_.varPerc, y, lo));
        h.add(titulo(QStringLiteral("ppLblVarKg"),
                     QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Kg"), c_.varKg, y, lo));

        // The type footer is built by rodapeTipo, which also fills tipoRodape in the target.
        g.footer = rodapeTipo();
        return g;
    }

    Band rodapeTipo() {
        Band b = banda(nome(nomes_.rodapeTipo), BandKind::GroupFooter, c_.contrato ? 17.7 : 15.6);
        k_.rodapeTipo = b.name;
        const FontSpec f = arial(7, true);
        const double y1 = 1.1;
        const double y3 = c_.linha3;
        b.add(sombra(n(QStringLiteral("shpTipoCorte")), "#EFEFEF", 0, 270.9, 0.6, 4.2));
        b.add(guarda(k_.tipoRodape.cortes, sombra(n(QStringLiteral("shapeRendTipoTotal")),
                                                  "#EFEFEF", 0, 268.3, y3 - 0.5, 4.2)));
        // A rule along the footer's top edge from 48.4 to 271.2.
        b.add(linha(n(QStringLiteral("ppLineTipo")), 48.4, 271.2, 0));

        // Line 1: the type's cuts.
        b.add(guarda(k_.tipoRodape.legendaTotal,
                     rotulo(n(QStringLiteral("ppLblTotalCorte")),
                            c_.contrato ? QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa",
                                                            "Total Rendimento (Cortes % / Quebra)")
                                        : QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa",
                                                            "Total Rendimento"),
                            0, 47.1, y1, arial(8, true), Align::Right)));
        b.add(sum(QStringLiteral("ppDBCalcCaixasTipoCorte"), QStringLiteral("CAIXAS_PRODUZIDAS"),
                  c_.caixas, y1, f, kQtdProducao));
        b.add(sum(QStringLiteral("ppDBCalcPecasProdTipoCorte"), QStringLiteral("PECAS_PRODUZIDAS"),
                  c_.pecas, y1, f, kQtdProducao));
        b.add(sum(QStringLiteral("ppDBCalcPesoProdTipoCorte"), QStringLiteral("PESO_PRODUZIDAS"),
                  c_.peso, y1, f, kPeso));
        b.add(sum(QStringLiteral("ppDBCalcPecasTipoCorte"), QStringLiteral("PECAS"), c_.rendPc, y1,
                  f, kQtdProducao));
        // The cuts' weight is recorded in the cortes set and blanked when zero.
        b.add(guarda(k_.tipoRodape.cortes,
                     sum(QStringLiteral("ppDBCalcPesoTipoCorte"), QStringLiteral("PESO"),
                         c_.rendPeso, y1, f, kPeso, true)));
        // A hidden computed cell on the same spot as the weight sum, recorded as
        // tipoRodape.pesoTotal.
        b.add(guarda(k_.tipoRodape.pesoTotal,
                     computed(QStringLiteral("ppPesoTotalTipo"), c_.rendPeso, y1, f).hidden()));
        if (!c_.contrato) {
            b.add(sum(QStringLiteral("ppDBCalcPecasCondTipoCorte"),
                      QStringLiteral("PECAS_CONDENACAO"), c_.condPc, y1, f, kQtdProducao));
            b.add(sum(QStringLiteral("ppDBCalcPesoCondTipoCorte"),
                      QStringLiteral("PESO_CONDENACAO"), c_.condPeso, y1, f, kPeso, true));
            b.add(sum(QStringLiteral("ppDBCalcPecasProdCondTipoCorte"),
                      QStringLiteral("PECAS_PROD_COND"), c_.totPc, y1, f, kQtdProducao));
            b.add(sum(QStringLiteral("ppDBCalcPesoProdCondTipoCorte"),
                      QStringLiteral("PESO_PROD_COND"), c_.totPeso, y1, f, kPeso, true));
        }
        // The type's average per entry piece is read from the field PESO_MEDIO_PC_ENT_TIPO, not
        // summed, and belongs to the cortes set.
        b.add(guarda(k_.tipoRodape.cortes,
                     num(QStringLiteral("ppDBPesoMedioPcEntTipo"),
                         QStringLiteral("PESO_MEDIO_PC_ENT_TIPO"), c_.pmEnt, y1, f, kPeso, true)));
        // The same yield sum is recorded twice, in the cortes set and as somaRendimentoCortes,
        // through nested guarda calls.
        b.add(guarda(k_.tipoRodape.cortes,
                     guarda(k_.tipoRodape.somaRendimentoCortes,
                            sum(QStringLiteral("ppDBCalcRendTipoCorte"),
                                QStringLiteral("RENDIMENTO"), c_.real, y1, f, kPerc))));
        // A hidden computed cell over the yield sum in the real column, recorded as
        // rendimentoQuebra.
        b.add(guarda(k_.tipoRodape.rendimentoQuebra,
                     computed(QStringLiteral("ppRendTipo"), c_.real, y1, f).hidden()));
        b.add(sum(QStringLiteral("ppDBCalc9"), QStringLiteral("RENDIMENTO_PONDERADO_PRODUTO"),
                  c_.pond, y1, f, kPerc));
        b.add(sum(QStringLiteral("ppDBCalc11"), QStringLiteral("VARIACAO_PRODUTO_PERCENTUAL"),
                  c_.varPerc, y1, f, kPerc));
        b.add(sum(QStringLiteral("ppDBCalc12"), QStringLiteral("VARIACAO_PRODUTO_KG"), c_.varKg, y1,
                  f, kPeso));

        // Line 2: the break of the cuts.
        if (!c_.contrato) {
            b.add(rotulo(QStringLiteral("ppLblCortesQuebra"),
                         QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "(Cortes % / Quebra)"), 0,
                         47.1, 5.0, arial(8, true), Align::Right));
        }
        // "Quebra:" from 1.8 mm into the target column up to the real column's left edge (212.7 to
        // 222.8 in the plain twin), with its value in the real column.
        b.add(guarda(k_.tipoRodape.cortes,
                     rotulo(nome(nomes_.legendaQuebraCortes),
                            QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Quebra:"),
                            c_.meta.l + 1.8, c_.real.l, 5.0, f)));
        // The loss value cell is empty in the layout and recorded both in the cortes set and as
        // quebraCortes.
        b.add(guarda(k_.tipoRodape.cortes,
                     guarda(k_.tipoRodape.quebraCortes,
                            rotulo(nome(nomes_.quebraCortes), QString(), c_.real.l + 0.2, c_.real.r,
                                   5.0, f, Align::Right))));

        // Line 3: the type's real yield; the contract layout prints it without the blank, its
        // loss keeps it.
        const QString totalMask = c_.contrato ? QStringLiteral("0.00%") : QStringLiteral("0.00 %");
        b.add(guarda(k_.tipoRodape.cortes, rotulo(n(QStringLiteral("ppLblTipoTotal2")),
                                                  QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa",
                                                                    "Total Rendimento (Real)"),
                                                  10.6, 47.9, y3, f, Align::Right)));
        b.add(guarda(k_.tipoRodape.cortes,
                     sum(QStringLiteral("ppDBCaixasTipoTotal"), QStringLiteral("CAIXAS_PRODUZIDAS"),
                         c_.caixas, y3, f, kQtdProducao)));
        b.add(guarda(k_.tipoRodape.cortes,
                     sum(QStringLiteral("ppDBPecasTipoTotal"), QStringLiteral("PECAS_PRODUZIDAS"),
                         c_.pecas, y3, f, kQtdProducao)));
        b.add(guarda(k_.tipoRodape.cortes,
                     sum(QStringLiteral("ppDBPesoTipoTotal"), QStringLiteral("PESO_PRODUZIDAS"),
                         c_.peso, y3, f, kPeso)));
        b.add(guarda(k_.tipoRodape.cortes,
                     num(QStringLiteral("ppDBPesoMedioCxTipoTotal"),
                         QStringLiteral("PESO_MEDIO_CX_TIPO"), c_.pmCx, y3, f, kPeso, true)));
        b.add(guarda(k_.tipoRodape.cortes,
                     num(QStringLiteral("ppDBPesoMedioPcTipoTotal"),
                         QStringLiteral("PESO_MEDIO_PC_TIPO"), c_.pmPc, y3, f, kPeso, true)));
        b.add(guarda(k_.tipoRodape.cortes,
                     sum(QStringLiteral("ppDBCalcPecasTipoTotal"), QStringLiteral("PECAS"),
                         c_.rendPc, y3, f, kQtdProducao)));
        b.add(guarda(k_.tipoRodape.cortes,
                     sum(QStringLiteral("ppDBCalcPesoTipoTotal"), QStringLiteral("PESO"),
                         c_.rendPeso, y3, f, kPeso, true)));
        if (!c_.contrato) {
            b.add(sum(QStringLiteral("ppDBCalcPecasCondTipoTotal"),
                      QStringLiteral("PECAS_CONDENACAO"), c_.condPc, y3, f, kQtdProducao));
            b.add(sum(QStringLiteral("ppDBCalcPesoCondTipoTotal"),
                      QStringLiteral("PESO_CONDENACAO"), c_.condPeso, y3, f, kPeso, true));
            b.add(sum(QStringLiteral("ppDBCalcPecasProdCondTipoTotal"),
                      QStringLiteral("PECAS_PROD_COND"), c_.totPc, y3, f, kQtdProducao));
            b.add(sum(QStringLiteral("ppDBCalcPesoProdCondTipoTotal"),
                      QStringLiteral("PESO_PROD_COND"), c_.totPeso, y3, f, kPeso, true));
        }
        // The type's real yield comes from RENDIMENTO_TIPO_TOTAL with the twin's mask.
        b.add(guarda(k_.tipoRodape.cortes,
                     num(QStringLiteral("ppDBRendTipoTotal"),
                         QStringLiteral("RENDIMENTO_TIPO_TOTAL"), c_.real, y3, f, totalMask)));
        b.add(guarda(k_.tipoRodape.cortes,
                     rotulo(nome(nomes_.legendaQuebraTipo),
                            QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Quebra:"),
                            c_.pond.l + 2.4, c_.pond.r, y3, f)));
        b.add(guarda(k_.tipoRodape.cortes,
                     campo(nome(nomes_.quebraTipo), QStringLiteral("QUEBRA_TIPO_TOTAL"),
                           c_.varPerc.l, c_.varPerc.r, y3, f, QStringLiteral("0.00 %"))));
        return b;
    }

    // Parent-group footer, keyed on GRUPO_PAI and 8.5 mm high, with its figures at 1.6 over yield
    // shades from 1.0, 3.4 mm high.
    Group grupoPai() {
        Group g;
        g.name = nome(nomes_.grupoPai);
        g.breakField = QStringLiteral("GRUPO_PAI");
        g.reprintHeader = false;
        Band b = banda(nome(nomes_.rodapeGrupoPai), BandKind::GroupFooter, 8.5);
        k_.rodapeGrupoPai = b.name;
        const FontSpec f = arial(6, true);
        const FontSpec plain = arial(6);
        const FontSpec label = arial(7, true);
        const double y = 1.6;
        b.add(linha(n(QStringLiteral("ppLineGrupoPai")), 0, kLargura, 0.4));
        blocos(b, QStringLiteral("GrupoPai"), 1.0, 3.4, true);
        // Prints as subGRUPO_PAI (num adds "sub" since name and field match), centred in its 3.7
        // to 10.6 cell.
        b.add(num(QStringLiteral("GRUPO_PAI"), QStringLiteral("GRUPO_PAI"), {3.7, 10.6}, y, f,
                  QString())
                  .aligned(Align::Center));
        // The description runs up to 0.5 mm before the boxes column, whose left edge differs per
        // twin.
        b.add(guarda(
            k_.descricaoGrupoPai,
            campo(n(QStringLiteral("ppdbGrupoPai")), QStringLiteral("DESCRICAO_GRUPO_PAI"), 11.1,
                  c_.caixas.l - 0.5, y, arial(6, true, true), QString(), Align::Left)));
        b.add(sum(QStringLiteral("ppDBCalcCaixasGrupoPai"), QStringLiteral("CAIXAS_PRODUZIDAS"),
                  c_.caixas, y, f, kQtdProducao));
        b.add(sum(QStringLiteral("ppDBCalcPecasProdGrupoPai"), QStringLiteral("PECAS_PRODUZIDAS"),
                  c_.pecas, y, f, kQtdProducao));
        b.add(sum(QStringLiteral("ppDBCalcPesoProdGrupoPai"), QStringLiteral("PESO_PRODUZIDAS"),
                  c_.peso, y, f, kPeso));
        b.add(sum(QStringLiteral("ppDBCalc4"), QStringLiteral("PECAS"), c_.rendPc, y, f,
                  kQtdProducao));
        // The weight sum is recorded in the medidos set and as somaPeso; a hidden computed cell in
        // the same column, in bold 7 pt, is recorded as grupoPai.peso.
        b.add(guarda(k_.grupoPai.medidos,
                     guarda(k_.grupoPai.somaPeso,
                            sum(QStringLiteral("ppdbPesoGrupoPadrao"), QStringLiteral("PESO"),
                                c_.rendPeso, y, f, kPeso, true))));
        b.add(
            guarda(k_.grupoPai.peso,
                   computed(QStringLiteral("ppPesoGrupoPadrao"), c_.rendPeso, y, label).hidden()));
        if (!c_.contrato) {
            b.add(sum(QStringLiteral("ppDBCalcPecasCondGrupoPai"),
                      QStringLiteral("PECAS_CONDENACAO"), c_.condPc, y, f, kQtdProducao));
            b.add(sum(QStringLiteral("ppDBCalcPesoCondGrupoPai"), QStringLiteral("PESO_CONDENACAO"),
                      c_.condPeso, y, f, kPeso, true));
            b.add(sum(QStringLiteral("ppDBCalcPecasProdCondGrupoPai"),
                      QStringLiteral("PECAS_PROD_COND"), c_.totPc, y, f, kQtdProducao));
            b.add(sum(QStringLiteral("ppDBCalcPesoProdCondGrupoPai"),
                      QStringLiteral("PESO_PROD_COND"), c_.totPeso, y, f, kPeso, true));
        }
        // Both the field average per entry piece and its computed counterpart start hidden; the
        // field belongs to medidos, the computed cell to pesoMedioPcEntrada.
        b.add(guarda(k_.grupoPai.medidos,
                     num(QStringLiteral("ppDBPesoMedioPcEntGrupoPadrao"),
                         QStringLiteral("PESO_MEDIO_PC_ENT_GRUPO_PAI"), c_.pmEnt, y, f, kPeso, true)
                         .hidden()));
        b.add(guarda(
            k_.grupoPai.pesoMedioPcEntrada,
            computed(QStringLiteral("ppPesoMedioPcEntGrupoPadrao"), c_.pmEnt, y, label).hidden()));
        // The target yield is not recorded in any set; the handlers reach the other yield figures
        // through medidos.
        b.add(num(QStringLiteral("ppDBRendPadraoGrupoPai"),
                  QStringLiteral("RENDIMENTO_PADRAO_GRUPO"), c_.meta, y, f, kPerc));
        b.add(guarda(k_.grupoPai.medidos,
                     num(QStringLiteral("ppDBRendPai"), QStringLiteral("RENDIMENTO_GRUPO_PAI"),
                         c_.real, y, f, kPerc)));
        // A hidden computed cell in the real column, recorded as grupoPai.rendimento, over the
        // field RENDIMENTO_GRUPO_PAI.
        b.add(guarda(k_.grupoPai.rendimento,
                     computed(QStringLiteral("ppRendPai"), c_.real, y, label).hidden()));
        b.add(guarda(k_.grupoPai.medidos,
                     num(QStringLiteral("ppDBRendPondGrupoPadrao"),
                         QStringLiteral("RENDIMENTO_PONDERADO_GRUPO_PAI"), c_.pond, y, f, kPerc)));
        // Variations print in plain 6 pt, unlike the bold figures beside them.
        b.add(guarda(k_.grupoPai.medidos, num(QStringLiteral("ppDBVarPercGrupoPadrao"),
                                              QStringLiteral("VARIACAO_GRUPO_PAI_PERCENTUAL"),
                                              c_.varPerc, y, plain, kPerc)));
        b.add(guarda(k_.grupoPai.medidos, num(QStringLiteral("ppDBVarKgGrupoPadrao"),
                                              QStringLiteral("VARIACAO_GRUPO_PAI_KG"), c_.varKg, y,
                                              plain, kPeso, true)));
        g.footer = b;
        return g;
    }

    // Group footer keyed on GRUPO, 3.4 mm high; only its band name is recorded, none of its cells.
    Group grupoGrupo() {
        Group g;
        g.name = nome(nomes_.grupoGrupo);
        g.breakField = QStringLiteral("GRUPO");
        Band b = banda(nome(nomes_.rodapeGrupo), BandKind::GroupFooter, 3.4);
        k_.rodapeGrupo = b.name;
        const FontSpec f = arial(6, true);
        const FontSpec plain = arial(6);
        const double y = 0.4;
        // A light shade behind the group row from 0.3 to 211.9, drawn before the yield shades.
        b.add(sombra(n(QStringLiteral("shpGrupo")), "#F3F3F3", 0.3, 211.9, 0, 3.2));
        blocos(b, QStringLiteral("Grupo"), 0, 3.2, true);
        // The field names here already differ from the main report's, with the "sub" prefix
        // written in.
        b.add(campo(n(QStringLiteral("subCODIGO_GRUPO")), QStringLiteral("CODIGO_GRUPO"), 3.7, 10.1,
                    y, f, QString(), Align::Center));
        b.add(campo(n(QStringLiteral("subGRUPO")), QStringLiteral("GRUPO"), 10.6, c_.caixas.l - 0.5,
                    y, f, QString(), Align::Left));
        b.add(sum(QStringLiteral("ppDBCalcCaixasGrupo"), QStringLiteral("CAIXAS_PRODUZIDAS"),
                  c_.caixas, y, f, kQtdProducao));
        b.add(sum(QStringLiteral("ppDBCalcPecasProdGrupo"), QStringLiteral("PECAS_PRODUZIDAS"),
                  c_.pecas, y, f, kQtdProducao));
        b.add(sum(QStringLiteral("ppDBCalcPesoProdGrupo"), QStringLiteral("PESO_PRODUZIDAS"),
                  c_.peso, y, f, kPeso));
        // Group averages are fields of the row, not sums, and blank when zero.
        b.add(num(QStringLiteral("PESO_MEDIO_CX_GRUPO"), QStringLiteral("PESO_MEDIO_CX_GRUPO"),
                  c_.pmCx, y, f, kPeso, true));
        b.add(num(QStringLiteral("PESO_MEDIO_PC_GRUPO"), QStringLiteral("PESO_MEDIO_PC_GRUPO"),
                  c_.pmPc, y, f, kPeso, true));
        b.add(sum(QStringLiteral("ppDBCalcPecasGrupo"), QStringLiteral("PECAS"), c_.rendPc, y, f,
                  kQtdProducao));
        b.add(sum(QStringLiteral("ppDBCalcPesoGrupo"), QStringLiteral("PESO"), c_.rendPeso, y, f,
                  kPeso));
        if (!c_.contrato) {
            b.add(sum(QStringLiteral("ppDBCalcPecasCondGrupo"), QStringLiteral("PECAS_CONDENACAO"),
                      c_.condPc, y, f, kQtdProducao));
            b.add(sum(QStringLiteral("ppDBCalcPesoCondGrupo"), QStringLiteral("PESO_CONDENACAO"),
                      c_.condPeso, y, f, kPeso));
            b.add(sum(QStringLiteral("ppDBCalcPecasProdCondGrupo"),
                      QStringLiteral("PECAS_PROD_COND"), c_.totPc, y, f, kQtdProducao));
            b.add(sum(QStringLiteral("ppDBCalcPesoProdCondGrupo"), QStringLiteral("PESO_PROD_COND"),
                      c_.totPeso, y, f, kPeso));
        }
        // The group's target, real and weighted yields and variations are fields of the production
        // query, not sums.
        b.add(num(QStringLiteral("PESO_MEDIO_PC_ENT_GRUPO"),
                  QStringLiteral("PESO_MEDIO_PC_ENT_GRUPO"), c_.pmEnt, y, f, kPeso, true));
        b.add(num(QStringLiteral("RENDIMENTO_PADRAO_GRUPO"),
                  QStringLiteral("RENDIMENTO_PADRAO_GRUPO"), c_.meta, y, f, kPerc));
        b.add(num(QStringLiteral("ppDBRendGrupo"), QStringLiteral("RENDIMENTO_GRUPO"), c_.real, y,
                  f, kPerc));
        b.add(num(QStringLiteral("RENDIMENTO_PONDERADO_GRUPO"),
                  QStringLiteral("RENDIMENTO_PONDERADO_GRUPO"), c_.pond, y, f, kPerc));
        b.add(num(QStringLiteral("VARIACAO_GRUPO_PERCENTUAL"),
                  QStringLiteral("VARIACAO_GRUPO_PERCENTUAL"), c_.varPerc, y, plain, kPerc));
        b.add(num(QStringLiteral("VARIACAO_GRUPO_KG"), QStringLiteral("VARIACAO_GRUPO_KG"),
                  c_.varKg, y, plain, kPeso, true));
        g.footer = b;
        return g;
    }

    // One product row; the contract row is 9.8 mm high against 4.0 so its memos can wrap, and the
    // shades are drawn to the band's full height.
    Band detalhe() {
        Band b = banda(nome(nomes_.detalhe), BandKind::Detail, c_.contrato ? 9.8 : 4.0);
        k_.detalhe = b.name;
        const FontSpec f = arial(5);
        const double y = 0.8;
        blocos(b, QStringLiteral("Detalhe"), 0, b.height, false);
        b.add(num(QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("CODIGO_PRODUTO"), c_.codigo, y,
                  f, QString()));
        if (c_.contrato) {
            // Long descriptions and customer names wrap inside the taller contract row.
            b.add(Component::memo(n(QStringLiteral("subDESCRICAO_PRODUTO")))
                      .boundTo(QStringLiteral("DESCRICAO_PRODUTO"))
                      .at(c_.descricao.l, y, c_.descricao.r - c_.descricao.l, 0)
                      .withFont(f));
            b.add(Component::memo(n(QStringLiteral("subNUMERO_REFERENCIA_FRIGORIFICO")))
                      .boundTo(QStringLiteral("NUMERO_REFERENCIA_FRIGORIFICO"))
                      .at(c_.contratoCol.l, y, c_.contratoCol.r - c_.contratoCol.l, 0)
                      .withFont(f));
            b.add(Component::memo(n(QStringLiteral("subCLIENTE")))
                      .boundTo(QStringLiteral("CLIENTE"))
                      .at(c_.cliente.l, y, c_.cliente.r - c_.cliente.l, 0)
                      .withFont(f));
        } else {
            // The plain twin prints the description on one line, left aligned, as
            // subDESCRICAO_PRODUTO.
            b.add(num(QStringLiteral("DESCRICAO_PRODUTO"), QStringLiteral("DESCRICAO_PRODUTO"),
                      c_.descricao, y, f, QString())
                      .aligned(Align::Left));
        }
        b.add(num(QStringLiteral("CAIXAS_PRODUZIDAS"), QStringLiteral("CAIXAS_PRODUZIDAS"),
                  c_.caixas, y, f, kQtdProducao));
        b.add(num(QStringLiteral("PECAS_PRODUZIDAS"), QStringLiteral("PECAS_PRODUZIDAS"), c_.pecas,
                  y, f, kQtdProducao));
        b.add(num(QStringLiteral("PESO_PRODUZIDAS"), QStringLiteral("PESO_PRODUZIDAS"), c_.peso, y,
                  f, kPeso));
        b.add(num(QStringLiteral("PESO_MEDIO_CX"), QStringLiteral("PESO_MEDIO_CX"), c_.pmCx, y, f,
                  kPeso, true));
        b.add(num(QStringLiteral("PESO_MEDIO_PC"), QStringLiteral("PESO_MEDIO_PC"), c_.pmPc, y, f,
                  kPeso, true));
        b.add(num(QStringLiteral("PECAS_SOBRA_ANTERIOR"), QStringLiteral("PECAS_SOBRA_ANTERIOR"),
                  c_.sobraAntPc, y, f, kQtdProducao));
        b.add(num(QStringLiteral("PESO_SOBRA_ANTERIOR"), QStringLiteral("PESO_SOBRA_ANTERIOR"),
                  c_.sobraAntPeso, y, f, kPeso));
        b.add(num(QStringLiteral("PECAS_SOBRA_PERIODO"), QStringLiteral("PECAS_SOBRA_PERIODO"),
                  c_.sobraPerPc, y, f, kQtdProducao));
        b.add(num(QStringLiteral("PESO_SOBRA_PERIODO"), QStringLiteral("PESO_SOBRA_PERIODO"),
                  c_.sobraPerPeso, y, f, kPeso));
        // Total-for-yield pieces and weight, shaded as the darker block.
        b.add(num(QStringLiteral("PECAS"), QStringLiteral("PECAS"), c_.rendPc, y, f, kQtdProducao));
        b.add(num(QStringLiteral("PESO"), QStringLiteral("PESO"), c_.rendPeso, y, f, kPeso));
        if (!c_.contrato) {
            b.add(num(QStringLiteral("PECAS_CONDENACAO"), QStringLiteral("PECAS_CONDENACAO"),
                      c_.condPc, y, f, kQtdProducao));
            b.add(num(QStringLiteral("PESO_CONDENACAO"), QStringLiteral("PESO_CONDENACAO"),
                      c_.condPeso, y, f, kPeso));
            b.add(num(QStringLiteral("PECAS_PROD_COND"), QStringLiteral("PECAS_PROD_COND"),
                      c_.totPc, y, f, kQtdProducao));
            b.add(num(QStringLiteral("PESO_PROD_COND"), QStringLiteral("PESO_PROD_COND"),
                      c_.totPeso, y, f, kPeso));
        }
        // Target, real and weighted yields and both variations, under the yield and variation
        // shades.
        b.add(num(QStringLiteral("RENDIMENTO_PADRAO_PRODUTO"),
                  QStringLiteral("RENDIMENTO_PADRAO_PRODUTO"), c_.meta, y, f, kPerc));
        b.add(
            num(QStringLiteral("RENDIMENTO"), QStringLiteral("RENDIMENTO"), c_.real, y, f, kPerc));
        b.add(num(QStringLiteral("RENDIMENTO_PONDERADO_PRODUTO"),
                  QStringLiteral("RENDIMENTO_PONDERADO_PRODUTO"), c_.pond, y, f, kPerc));
        b.add(num(QStringLiteral("VARIACAO_PRODUTO_PERCENTUAL"),
                  QStringLiteral("VARIACAO_PRODUTO_PERCENTUAL"), c_.varPerc, y, f, kPerc));
        b.add(num(QStringLiteral("VARIACAO_PRODUTO_KG"), QStringLiteral("VARIACAO_PRODUTO_KG"),
                  c_.varKg, y, f, kPeso, true));
        return b;
    }

    // The production grand total, printed once after the last row of each opening (never on an
    // empty one, see summaryWhenEmpty).
    Band resumo() {
        Band b = banda(nome(nomes_.resumo), BandKind::Summary, 10.1);
        k_.resumo = b.name;
        const FontSpec f = arial(7, true);
        const double y = 1.1;
        b.add(linha(n(QStringLiteral("ppLineResumo")), 0, kLargura, 0));
        b.add(sombra(n(QStringLiteral("shpResumo")), "#EFEFEF", 0, 271.5, 0.5, 4.2));
        b.add(rotulo(n(QStringLiteral("ppLblTotalGeralProducao")),
                     QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Total Geral"), 29.1, 47.9, y,
                     arial(8, true), Align::Right));
        // The grand box sum uses the main report's count mask and is recorded as
        // totalGeral.somaCaixas.
        b.add(guarda(k_.totalGeral.somaCaixas,
                     sum(QStringLiteral("ppDBCalcCaixasGeral"), QStringLiteral("CAIXAS_PRODUZIDAS"),
                         c_.caixas, y, f, kQtdPrincipal)));
        b.add(sum(QStringLiteral("ppDBCalcPecasProdGeral"), QStringLiteral("PECAS_PRODUZIDAS"),
                  c_.pecas, y, f, kQtdProducao));
        b.add(sum(QStringLiteral("ppDBCalcPesoProdGeral"), QStringLiteral("PESO_PRODUZIDAS"),
                  c_.peso, y, f, kPeso));
        // The grand averages are visible computed cells with no field, recorded as pesoMedioCx and
        // pesoMedioPc.
        b.add(guarda(k_.totalGeral.pesoMedioCx,
                     computed(QStringLiteral("ppPesoMedioCxTotalGeral"), c_.pmCx, y, f)));
        b.add(guarda(k_.totalGeral.pesoMedioPc,
                     computed(QStringLiteral("ppPesoMedioPcTotalGeral"), c_.pmPc, y, f)));
        b.add(guarda(k_.totalGeral.somaPecas,
                     sum(QStringLiteral("ppDBCalcPecasGeral"), QStringLiteral("PECAS"), c_.rendPc,
                         y, f, kQtdProducao)));
        // No weight sum here: the total-for-yield weight is a computed cell recorded as
        // totalGeral.pesoTotal.
        b.add(guarda(k_.totalGeral.pesoTotal,
                     computed(QStringLiteral("ppPesoTotalGeral"), c_.rendPeso, y, f)));
        if (!c_.contrato) {
            b.add(sum(QStringLiteral("ppDBCalcPecasCondGeral"), QStringLiteral("PECAS_CONDENACAO"),
                      c_.condPc, y, f, kQtdProducao));
            b.add(sum(QStringLiteral("ppDBCalcPesoCondGeral"), QStringLiteral("PESO_CONDENACAO"),
                      c_.condPeso, y, f, kPeso, true));
            b.add(sum(QStringLiteral("ppDBCalcPecasProdCondGeral"),
                      QStringLiteral("PECAS_PROD_COND"), c_.totPc, y, f, kQtdProducao));
            b.add(sum(QStringLiteral("ppDBCalcPesoProdCondGeral"), QStringLiteral("PESO_PROD_COND"),
                      c_.totPeso, y, f, kPeso, true));
        }
        // A fixed "100%" from 225.2 to the real column's right edge.
        b.add(rotulo(n(QStringLiteral("ppLbl100Producao")), QStringLiteral("100%"), 225.2,
                     c_.real.r, y, f, Align::Right));
        return b;
    }

    const Colunas& c_;
    const NomesGemeo& nomes_;
    ComponentesProducao& k_;
};

}  // namespace

// The data columns of a production row: keys, then contract and customer for the contract twin,
// figures, condemnation for the plain twin, yields. The plain list holds 30 columns (10 + 11 + 4 +
// 5) and the contract list 28 (10 + 2 + 11 + 5).
std::vector<ColunaDados> colunasDados(bool contrato) {
    // Builds a column with its fourth member false; only the first three entries below set it
    // true.
    const auto t = [](const char* titulo, const char* campo, const QString& mascara = QString(),
                      bool brancoZero = false) {
        return ColunaDados{titulo, campo, mascara, false, brancoZero};
    };
    std::vector<ColunaDados> c = {
        {QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Operação"), "TIPO_PROCESSO", QString(),
         true},
        {QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Família"), "NOME_FAMILIA", QString(),
         true},
        {QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Tipo Matéria Prima"), "TIPO", QString(),
         true},
        t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Tipo"), "TIPO_LABEL"),
        t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Grupo Pai"), "GRUPO_PAI"),
        t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Descrição Grupo Pai"),
          "DESCRICAO_GRUPO_PAI"),
        t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Grupo"), "CODIGO_GRUPO"),
        t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Descrição Grupo"), "GRUPO"),
        t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Produto"), "CODIGO_PRODUTO"),
        t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Descrição Produto"),
          "DESCRICAO_PRODUTO"),
    };
    // Contract and customer columns follow the descriptions, as in the contract twin's layout.
    if (contrato) {
        c.push_back(t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Contrato"),
                      "NUMERO_REFERENCIA_FRIGORIFICO"));
        c.push_back(t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Cliente"), "CLIENTE"));
    }
    const std::vector<ColunaDados> figuras = {
        t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Caixas"), "CAIXAS_PRODUZIDAS",
          kQtdProducao),
        t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Peças"), "PECAS_PRODUZIDAS",
          kQtdProducao),
        t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Peso"), "PESO_PRODUZIDAS", kPeso),
        t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Peso Médio Cx"), "PESO_MEDIO_CX", kPeso,
          true),
        t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Peso Médio Pç Prd"), "PESO_MEDIO_PC",
          kPeso, true),
        t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Sobras Anterior Pç"),
          "PECAS_SOBRA_ANTERIOR", kQtdProducao),
        t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Sobras Anterior Peso"),
          "PESO_SOBRA_ANTERIOR", kPeso),
        t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Sobras Período Pç"),
          "PECAS_SOBRA_PERIODO", kQtdProducao),
        t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Sobras Período Peso"),
          "PESO_SOBRA_PERIODO", kPeso),
        t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Total p/ Rend. Pç"), "PECAS",
          kQtdProducao),
        t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Total p/ Rend. Peso"), "PESO", kPeso),
    };
    // Appended after the keys so the figures keep the sub-reports' left-to-right order.
    c.insert(c.end(), figuras.begin(), figuras.end());
    // Condemnation and Prod+Cond columns only for the plain twin, matching the columns the
    // contract layout leaves at {0, 0}.
    if (!contrato) {
        c.push_back(t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Cond. Pç"),
                      "PECAS_CONDENACAO", kQtdProducao));
        c.push_back(t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Cond. Peso"),
                      "PESO_CONDENACAO", kPeso));
        c.push_back(t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Total (Prod+Cond) Pç"),
                      "PECAS_PROD_COND", kQtdProducao));
        c.push_back(t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Total (Prod+Cond) Peso"),
                      "PESO_PROD_COND", kPeso));
    }
    // Yield and variation columns come last, as on the printed row; variation in kilograms is
    // blanked when zero.
    const std::vector<ColunaDados> rendimentos = {
        t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Rendimento Meta"),
          "RENDIMENTO_PADRAO_PRODUTO", kPerc),
        t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Rendimento Real"), "RENDIMENTO", kPerc),
        t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Rendimento Ponderado"),
          "RENDIMENTO_PONDERADO_PRODUTO", kPerc),
        t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Variação %"),
          "VARIACAO_PRODUTO_PERCENTUAL", kPerc),
        t(QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Variação Kg"), "VARIACAO_PRODUTO_KG",
          kPeso, true),
    };
    c.insert(c.end(), rendimentos.begin(), rendimentos.end());
    return c;
}

// Builds the main definition over `relatorio` and both production twins over their queries;
// pointers to all three queries are kept, so they must outlive the returned layout.
LayoutRelatorio layoutRelatorio(db::Query& relatorio, db::Query& producao,
                                db::Query& producaoContrato) {
    LayoutRelatorio layout;
    auto def = std::make_shared<ReportDefinition>();
    def->name = QStringLiteral("ppRelatorio");
    def->page = PageSetup::a4Landscape();
    def->pipeline = &relatorio;
    def->pageHeader = cabecalhoPagina();
    def->pageFooter = rodapePagina();
    def->detail = detalhePrincipal();
    // Groups are added operation, family, type, slaughter line, group; the first three follow the
    // order of chavesGrupoMateriaPrima.
    def->groups.push_back(grupoOperacao());
    def->groups.push_back(grupoFamilia());
    // These builders fill layout.producao and layout.contrato, including the sub-report names
    // grupoTipo reads below, so they must run before it.
    auto subProducao = SubRelatorio(kProducao, kNomesProducao, layout.producao).build(producao);
    auto subContrato =
        SubRelatorio(kContrato, kNomesContrato, layout.contrato).build(producaoContrato);
    def->groups.push_back(grupoTipo(layout.producao.subRelatorio, std::move(subProducao),
                                    layout.contrato.subRelatorio, std::move(subContrato)));
    def->groups.push_back(grupoLinhaAbate());
    def->groups.push_back(grupoGrupo());
    // The layout owns the main definition, which owns the sub-report definitions through its type
    // group.
    layout.definicao = std::move(def);
    return layout;
}

}  // namespace norva::deboning_yield
