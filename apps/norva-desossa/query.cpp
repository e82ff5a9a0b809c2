// query: the report's data as CSV, bound as the report run binds it.
#include "db/query.h"
#include "commands.h"
#include "db/database.h"
#include "output.h"
#include "progress.h"
#include "reports/deboning_yield/report_run.h"

namespace norva::desossa {

namespace {

int query(const QCommandLineParser& parser) {
    // Every argument is checked before any statement runs.
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2)
        throw BadArgument(Texto::tr("Informe a consulta: main, production ou contract."));
    const QString kind = positional.at(1);
    if (kind != QLatin1String("main") && kind != QLatin1String("production") &&
        kind != QLatin1String("contract"))
        throw BadArgument(Texto::tr("Consulta desconhecida: %1").arg(kind));
    if (parser.value(QStringLiteral("format")) != QLatin1String("csv"))
        throw BadArgument(Texto::tr("Formato desconhecido: %1").arg(parser.value("format")));
    const QString output = parser.value(QStringLiteral("output"));
    deboning_yield::ParametrosRelatorio p;
    p.filtros = readFilters(parser);
    deboning_yield::Filtros& filtros = p.filtros;

    db::Database database;
    database.setParams({QStringLiteral("SERVER NAME=") + parser.value(QStringLiteral("db"))});
    database.connect();
    checkLine(filtros);
    // The company's weighting method and the rest, as the report run completes them: a
    // company the report refuses, the query refuses too.
    deboning_yield::completarParametros(p);

    Progress progress(quiet(parser));
    const auto reading = readingProgress(database, progress);
    deboning_yield::RelatorioDados dados;
    // The order list lives in the session: the queries read it where it was written.
    const db::SessionScope sessao(&database);
    QByteArray csv;
    qsizetype rows = 0;
    // Every statement reads the same state of the plant.
    db::runInSnapshot(&database, [&](db::Snapshot&) {
        csv.clear();
        dados.carregarFiltro(filtros);
        dados.abrirRelatorio(filtros);
        if (kind == QLatin1String("main")) {
            writeCsvHeader(csv, dados.Q_Relatorio, false);
            writeCsvRows(csv, dados.Q_Relatorio, 0);
            rows = dados.Q_Relatorio.recordCount();
        } else {
            // One run of the production query per raw-material group, as the report breaks
            // them.
            const bool contrato = kind == QLatin1String("contract");
            writeCsvHeader(csv, dados.abrirProducao(filtros, contrato), true);
            int run = 0;
            rows = 0;
            dados.percorrerGrupos(contrato, [&](db::Query& producao) {
                writeCsvRows(csv, producao, ++run);
                rows += producao.recordCount();
            });
        }
    });
    progress.clear();
    writeCsvBytes(csv, output, rows);
    return Ok;
}

}  // namespace

const Command& queryCommand() {
    static const Command command = {
        "query",
        QT_TRANSLATE_NOOP("norva_desossa",
                          "Imprime em CSV os dados do relatório Rendimento Desossa."),
        {{"main|production|contract", QT_TRANSLATE_NOOP("norva_desossa", "consulta a imprimir"),
          true}},
        join({filterOptions(false),
              {{"format", "csv", QT_TRANSLATE_NOOP("norva_desossa", "formato de saída"), "csv"},
               outputOption()}}),
        query,
    };
    return command;
}

}  // namespace norva::desossa
