// info: what a plant holds (its companies, lines, period, table sizes and the recommended
// indexes it lacks), or with --check the plant's integrity and the types of its values.
#include "commands.h"
#include "db/database.h"
#include "db/postgres_driver.h"
#include "output.h"
#include "plantdb/check.h"
#include "plantdb/summary.h"

namespace norva::desossa {

namespace {

// The indexes the report's statements rely on that the plant lacks, with the statement that
// creates each: reading never creates them, the plant's database team does.
void printMissingIndexes(const QList<plantdb::RecommendedIndex>& missing, NorvaDriverKind engine) {
    // An empty list still prints one line, so the report always states the index situation.
    if (missing.isEmpty()) {
        out() << Texto::tr("Índices recomendados: todos presentes.") << "\n";
        return;
    }
    out() << Texto::tr("Índices recomendados ausentes (a leitura fica mais lenta):") << "\n";
    // On PostgreSQL the statement is printed alone. On the file engine each statement is preceded
    // by "<schema>.db: " to say where it belongs.
    for (const plantdb::RecommendedIndex& index : missing)
        out() << "  "
              << (engine == NORVA_DRIVER_POSTGRES ? QString()
                                                  : index.schema + QStringLiteral(".db: "))
              << index.statement(engine) << "\n";
}

// `info --check`: the engine's integrity check of the plant and the values whose type differs
// from their column's; status 3 when anything is found.
int checkPlant(const QString& plant) {
    // No Database object is opened here; checkPlant works directly from the plant text.
    const plantdb::PlantCheck check = plantdb::checkPlant(plant);
    out() << Texto::tr("Integridade:") << "\n";
    // The integrity lines are printed exactly as the engine's check gives them.
    for (const QString& line : check.integrity)
        out() << "  " << line << "\n";
    // The problems list may repeat integrity lines. Those are filtered out here, so each finding
    // is printed once.
    QStringList others;
    for (const QString& problem : check.problems)
        if (!check.integrity.contains(problem))
            others << problem;
    // unlisted counts the off-type values beyond the ones named in problems. Only when both are
    // empty is the plant reported as conforming.
    if (others.isEmpty() && check.unlisted == 0) {
        out() << Texto::tr("Tipos dos valores: todos conforme o esquema.") << "\n";
    } else {
        out() << Texto::tr("Valores fora do tipo da coluna e colunas fora do esquema:") << "\n";
        for (const QString& line : others)
            out() << "  " << line << "\n";
        if (check.unlisted > 0)
            out() << "  "
                  << Texto::tr("… e mais %n valor(es) fora do tipo.", "", int(check.unlisted))
                  << "\n";
    }
    // With no open connection, the engine is inferred from the plant text: server connection text
    // means PostgreSQL statements, anything else means the file engine.
    printMissingIndexes(check.missingIndexes,
                        db::isServerText(plant) ? NORVA_DRIVER_POSTGRES : NORVA_DRIVER_SQLITE);
    // The report is flushed before the throw, so it reaches standard output ahead of the one-line
    // failure that main writes to standard error.
    out().flush();
    if (check.clean())
        return Ok;
    // The count covers listed and unlisted problems together. For example, 2 listed and 5 unlisted
    // give "7 problema(s)", and core::Error makes the exit status 3.
    throw core::Error(Texto::tr("A verificação encontrou %n problema(s) na planta.", "",
                                int(check.problems.size() + check.unlisted)));
}

int info(const QCommandLineParser& parser) {
    const QStringList positional = parser.positionalArguments();
    // Positional 0 is "info", so the plant is the second and only other entry.
    if (positional.size() != 2 || positional.at(1).trimmed().isEmpty())
        throw BadArgument(Texto::tr("Informe a pasta da planta."));
    // --check replaces the summary entirely, and the connection below is never opened.
    if (parser.isSet(QStringLiteral("check")))
        return checkPlant(positional.at(1));

    db::Database database;
    // A folder and a server connection text are passed the same way, as SERVER NAME, and the
    // Database chooses the engine.
    database.setParams({QStringLiteral("SERVER NAME=") + positional.at(1)});
    database.connect();
    const plantdb::PlantSummary summary = plantdb::summarizePlant(database.connection());
    out() << Texto::tr("Empresas:") << "\n";
    for (const plantdb::PlantSummary::Company& company : summary.companies)
        out() << "  " << company.code << " - " << company.name << "\n";
    out() << Texto::tr("Linhas de desossa:") << "\n";
    for (const plantdb::PlantSummary::Line& line : summary.deboningLines)
        out() << "  " << line.id << " - " << line.description << " "
              << Texto::tr("(empresa %1)").arg(line.company) << "\n";
    // The order count comes first, then the first and last scheduled days.
    out() << Texto::tr("Ordens de produção: %1, programadas de %2 a %3")
                 .arg(summary.orders, summary.firstDay, summary.lastDay)
          << "\n";
    out() << Texto::tr("Tabelas:") << "\n";
    for (const auto& [table, rows] : summary.tableRows)
        out() << "  " << table.leftJustified(42, QLatin1Char('.')) << " " << rows << "\n";
    // Here the engine is read from the opened database rather than guessed from the text.
    printMissingIndexes(plantdb::missingIndexes(database.connection()), database.engine());
    return Ok;
}

}  // namespace

// The object is built once on the first call. "check" has a null value, so it is a plain flag.
const Command& infoCommand() {
    static const Command command = {
        "info",
        QT_TRANSLATE_NOOP("norva_desossa", "Resume o conteúdo da planta em DIR."),
        {{"DIR", QT_TRANSLATE_NOOP("norva_desossa", "pasta da planta")}},
        {{"check", nullptr,
          QT_TRANSLATE_NOOP("norva_desossa",
                            "verifica a integridade dos arquivos e os tipos dos valores, em vez "
                            "do resumo")}},
        info,
    };
    return command;
}

}  // namespace norva::desossa
