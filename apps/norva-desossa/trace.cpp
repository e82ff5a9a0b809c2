// trace: the rows behind every line the report prints.
#include <optional>

#include "commands.h"
#include "db/database.h"
#include "db/query.h"
#include "output.h"
#include "output/spreadsheet.h"
#include "progress.h"
#include "reports/deboning_yield/report_run.h"
#include "reports/deboning_yield/report_trace.h"

namespace norva::desossa {

namespace {

int trace(const QCommandLineParser& parser) {
    // Every argument is checked before the plant is opened.
    const auto [format, output] = formatAndOutput(
        parser, {"csv", "xlsx"}, Texto::tr("Formato desconhecido: '%1' (csv ou xlsx)"), "csv");
    std::optional<double> produto;
    if (parser.isSet(QStringLiteral("product")))
        produto = numberOption(parser, QStringLiteral("product"));

    deboning_yield::ParametrosRelatorio p;
    p.filtros = readFilters(parser, &p.textoOrdens);
    p.recepcaoProduto = codeOption(parser, QStringLiteral("reception"));
    p.quebraContrato = parser.isSet(QStringLiteral("contract"));

    db::Database database;
    openSession(database, parser, p.filtros.empresa, QString());
    checkLine(p.filtros);
    deboning_yield::completarParametros(p);
    Progress progress(quiet(parser));
    std::vector<deboning_yield::LinhaRastreio> linhas;
    {
        const auto reading = readingProgress(database, progress);
        linhas = deboning_yield::rastrear(p);
    }
    progress.clear();
    if (produto)
        std::erase_if(linhas, [&](const deboning_yield::LinhaRastreio& l) {
            return l.codigoProduto.isNull() || l.codigoProduto.toDouble() != *produto;
        });

    db::Query tabela;
    tabela.openWith(deboning_yield::tabelaRastreio(linhas, p.quebraContrato));
    if (format == QLatin1String("xlsx")) {
        {
            const WriterNotesHeld notes;
            output::writeQueryByFieldType(tabela, output);
        }
        closingLine(output)
            << Texto::tr("%1 linha(s) gravada(s) em %2").arg(linhas.size()).arg(output) << "\n";
        return Ok;
    }
    writeCsvOutput(tabela, output, qsizetype(linhas.size()));
    return Ok;
}

}  // namespace

const Command& traceCommand() {
    static const Command command = {
        "trace",
        QT_TRANSLATE_NOOP("norva_desossa",
                          "Lista as pesagens, lotes, condenações e entradas de estoque que formam "
                          "cada linha impressa do relatório Rendimento Desossa."),
        {},
        join(
            {filterOptions(true),
             {{"product", QT_TRANSLATE_NOOP("norva_desossa", "CODIGO"),
               QT_TRANSLATE_NOOP("norva_desossa", "só as linhas deste produto")},
              contractOption(),
              {"format", "csv|xlsx", QT_TRANSLATE_NOOP("norva_desossa", "formato de saída"), "csv"},
              outputOption()}}),
        trace,
    };
    return command;
}

}  // namespace norva::desossa
