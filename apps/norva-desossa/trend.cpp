// trend: the report's type figures period by period, as CSV, pages or a workbook.
#include "commands.h"
#include "db/database.h"
#include "db/query.h"
#include "output.h"
#include "progress.h"
#include "reports/deboning_yield/trend_data.h"
#include "reports/deboning_yield/trend_report.h"
#include "reports/deboning_yield/trend_workbook.h"

namespace norva::desossa {

namespace {

int trend(const QCommandLineParser& parser) {
    // Every argument is checked before the plant is opened.
    const auto [format, output] =
        formatAndOutput(parser, {"csv", "pdf", "png", "xlsx"},
                        Texto::tr("Formato desconhecido: '%1' (csv, pdf, png ou xlsx)"), "csv");
    // Read here with the other options, before the plant is opened, whatever the format.
    const double dpi = dpiOption(parser);
    const QString by = parser.value(QStringLiteral("by"));
    // Only the exact texts week and month pass; the command's default is week.
    if (by != QLatin1String("week") && by != QLatin1String("month"))
        throw BadArgument(Texto::tr("--by deve ser week ou month: '%1'").arg(by));
    const auto periodicidade = by == QLatin1String("week") ? deboning_yield::Periodicidade::Semana
                                                           : deboning_yield::Periodicidade::Mes;

    deboning_yield::ParametrosRelatorio p;
    p.filtros = readFilters(parser, &p.textoOrdens);
    p.recepcaoProduto = codeOption(parser, QStringLiteral("reception"));
    p.quebraContrato = parser.isSet(QStringLiteral("contract"));
    const engine::FillOptions options = fillOptions(parser);

    db::Database database;
    // Unlike trace, the --user value is passed on, so a given user is set on the session.
    openSession(database, parser, p.filtros.empresa, parser.value(QStringLiteral("user")));
    checkLine(p.filtros);
    Progress progress(quiet(parser));
    const deboning_yield::Tendencia tendencia =
        deboning_yield::lerTendencia(p, periodicidade, [&](int feitos, int total) {
            // Each period read reports a count and a total, e.g. "Períodos lidos: 3/12"; the
            // callback returns true every time.
            progress.show(Texto::tr("Períodos lidos"), feitos, total);
            return true;
        });
    // Cleared before any output, so CSV on standard output or a closing line starts on a clean
    // line.
    progress.clear();

    if (format == QLatin1String("csv")) {
        db::Query table;
        table.openWith(deboning_yield::tabelaTendencia(tendencia));
        // The count given for the closing line is the number of trend rows, not of CSV lines,
        // which also include a header.
        writeCsvOutput(table, output, qsizetype(tendencia.linhas.size()));
        return Ok;
    }
    if (format == QLatin1String("xlsx")) {
        {
            // Notes are held only while the workbook is written; the closing line comes after the
            // hold has ended.
            const WriterNotesHeld notes;
            deboning_yield::gravarLivroTendencia(tendencia, output);
        }
        closingLine(output)
            << Texto::tr("%1 linha(s) gravada(s) em %2").arg(tendencia.linhas.size()).arg(output)
            << "\n";
        return Ok;
    }
    // Only pdf and png reach this point, since csv and xlsx returned above and formatAndOutput was
    // given no other format.
    return writeDocument(deboning_yield::documentoTendencia(tendencia, options), format, output,
                         dpi);
}

}  // namespace

const Command& trendCommand() {
    // Defaults: csv output and weekly periods.
    static const Command command = {
        "trend",
        QT_TRANSLATE_NOOP("norva_desossa",
                          "Tendência do rendimento real contra o ponderado, período a período."),
        {},
        join({filterOptions(true),
              {{"by", "week|month",
                QT_TRANSLATE_NOOP("norva_desossa", "períodos: week (semanas) ou month (meses)"),
                "week"},
               contractOption()},
              pageOptions("csv|pdf|png|xlsx", "csv")}),
        trend,
    };
    return command;
}

}  // namespace norva::desossa
