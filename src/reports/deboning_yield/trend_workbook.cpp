/*
 * Writes the trend to an xlsx file with two sheets. The rows sheet copies tabelaTendencia's table
 * under a frozen header row, typing each cell by its database type and formatting numbers by
 * column. The charts sheet holds a row per period (start and end). For each distinct operation,
 * family and raw-material type among the product rows, it adds a pair of columns with real and
 * weighted yield and a line chart over them. Nothing is written to path until commit at the end.
 */
#include "reports/deboning_yield/trend_workbook.h"

#include <QCoreApplication>
#include <algorithm>

#include "reports/deboning_yield/printed_values.h"
#include "spreadsheet/spreadsheet.h"

namespace norva::deboning_yield {

namespace {

struct Textos {
    Q_DECLARE_TR_FUNCTIONS(RelatorioRendimentoDesossa)
};

}  // namespace

void gravarLivroTendencia(const Tendencia& t, const QString& path) {
    spreadsheet::XlsxFile file(path);
    const QString rowsName = QStringLiteral("Tendência");
    const QString chartsName = QStringLiteral("Gráficos");
    spreadsheet::XlsxSheet rows = file.addSheet(rowsName);
    spreadsheet::XlsxSheet charts = file.addSheet(chartsName);

    const db::Result table = tabelaTendencia(t);
    const qsizetype width = table.columns.size();
    for (qsizetype c = 0; c < width; ++c) {
        rows.writeText(0, int(c), table.columns.at(c));
        // The third column is given 28 characters and every other column 16.
        rows.setColumnWidth(int(c), c == 2 ? 28 : 16);
    }
    rows.freezeRows(1);
    // The last seven columns are the figures, in Figura order, so figure = column − firstFigure.
    // For example, with 12 columns, column 5 is figure 0.
    const qsizetype firstFigure = width - 7;
    for (qsizetype r = 0; r < table.rowCount; ++r) {
        for (qsizetype c = 0; c < width; ++c) {
            const db::Value& v = table.cells[size_t(r * width + c)];
            const int row = int(r) + 1;
            // Null cells stay blank.
            if (v.isNull())
                continue;
            if (v.type() == db::Type::DateTime) {
                rows.writeDateTime(row, int(c), v.toDateTime());
            } else if (v.type() == db::Type::Integer || v.type() == db::Type::Double) {
                // Computed for every numeric column, but only consulted where c ≥ firstFigure.
                const auto figure = Figura(c - firstFigure);
                const bool weight =
                    c >= firstFigure &&
                    (figure == PesoEntrada || figure == PesoRendimento || figure == VariacaoKg);
                // Numeric columns before the figures print as whole numbers. Weight figures get a
                // thousands separator and three decimals, and the other figures two decimals.
                rows.writeNumber(row, int(c), v.toDouble(),
                                 {c < firstFigure ? QStringLiteral("0")
                                  : weight        ? QStringLiteral("#,##0.000")
                                                  : QStringLiteral("0.00"),
                                  false, QColor()});
            } else {
                rows.writeText(row, int(c), v.toString());
            }
        }
    }

    // Chart data: a row per period, two columns per chart.
    const int periods = int(t.periodos.size());
    charts.writeText(0, 0, Textos::tr("Início"));
    charts.writeText(0, 1, Textos::tr("Fim"));
    charts.setColumnWidth(0, 12);
    charts.setColumnWidth(1, 12);
    // Period p sits on row p + 1, the same row its yields go to below (periodo + 1).
    for (int p = 0; p < periods; ++p) {
        charts.writeDateTime(p + 1, 0, t.periodos[size_t(p)].inicio);
        charts.writeDateTime(p + 1, 1, t.periodos[size_t(p)].fim);
    }
    QStringList keys;
    int column = 2;
    for (const LinhaTendencia& l : t.linhas) {
        if (l.tipo != kTipoProduto)
            continue;
        // One chart per operation, family and raw-material type. A later row with the same key is
        // skipped, since its values were already written by the inner loop.
        const QString key =
            l.operacao + '|' + l.codigoFamilia.toString() + '|' + l.tipoMateriaPrima;
        if (keys.contains(key))
            continue;
        keys << key;
        const QString title =
            QStringLiteral("%1 - %2 - %3")
                .arg(valorImpresso(l.operacao), l.nomeFamilia, valorImpresso(l.tipoMateriaPrima));
        const QString realName = Textos::tr("Rendimento real");
        const QString targetName = Textos::tr("Rendimento ponderado");
        charts.writeText(0, column, title + QStringLiteral(": ") + realName);
        charts.writeText(0, column + 1, title + QStringLiteral(": ") + targetName);
        for (const LinhaTendencia& m : t.linhas) {
            if (m.tipo != kTipoProduto || m.operacao != l.operacao ||
                !(m.codigoFamilia == l.codigoFamilia) || m.tipoMateriaPrima != l.tipoMateriaPrima)
                continue;
            for (const auto& [offset, figure] :
                 {std::pair{0, RendimentoReal}, std::pair{1, RendimentoPonderado}}) {
                double value = 0;
                // A value that does not convert to a number leaves its cell blank.
                if (m.figuras[figure].tryToDouble(value))
                    charts.writeNumber(m.periodo + 1, column + offset, value,
                                       {QStringLiteral("0.00"), false, QColor()});
            }
        }
        spreadsheet::XlsxLineChart chart;
        chart.title = title;
        chart.valueAxisTitle = Textos::tr("Rendimento (%)");
        // Rows 1 to max(1, periods) of column 0: with no periods the range still covers one row.
        chart.categories = {chartsName, 1, std::max(1, periods), 0};
        chart.series = {{realName, {chartsName, 1, std::max(1, periods), column}},
                        {targetName, {chartsName, 1, std::max(1, periods), column + 1}}};
        // Charts stack below the data, 18 rows apart. For example, with 10 periods they start at
        // rows 13, 31, 49…
        file.insertLineChart(charts, periods + 3 + 18 * (int(keys.size()) - 1), 0, chart);
        column += 2;
    }
    file.commit();
}

}  // namespace norva::deboning_yield
