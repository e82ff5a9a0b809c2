// make-demo: the deterministic demo plant, in a folder or on a server.
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cmath>
#include <optional>

#include "commands.h"
#include "core/output_file.h"
#include "db/postgres_driver.h"
#include "output.h"
#include "plantdb/copy.h"
#include "plantdb/demo.h"
#include "plantdb/plantdb.h"
#include "progress.h"

namespace norva::desossa {

namespace {

// Checks that exactly one non-blank DIR follows the command name and that --scale and --seed
// parse, then builds the demo plant and prints where it went, the main company, the period and a
// dotted row count per table. Any argument fault raises BadArgument before anything is written.
int makeDemo(const QCommandLineParser& parser) {
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2 || positional.at(1).trimmed().isEmpty())
        throw BadArgument(Texto::tr("Informe a pasta da planta."));

    bool ok = false;
    plantdb::DemoOptions options;
    options.scale = parser.value(QStringLiteral("scale")).toDouble(&ok);
    // A successful parse can still yield an infinite or NaN number, so finiteness is checked on
    // its own; zero and negative scales are refused as well.
    if (!ok || !std::isfinite(options.scale) || options.scale <= 0)
        throw BadArgument(Texto::tr("--scale inválido: %1").arg(parser.value("scale")));
    options.seed = parser.value(QStringLiteral("seed")).toULongLong(&ok);
    if (!ok)
        throw BadArgument(Texto::tr("--seed inválido: %1").arg(parser.value("seed")));
    options.force = parser.isSet(QStringLiteral("force"));

    Progress progress(quiet(parser));
    // One progress callback serves both branches, so the day count looks the same for a folder
    // target and a server target.
    const auto days = [&](int done, int total) {
        progress.show(Texto::tr("Dias de produção gravados"), done, total);
    };
    const QString target = positional.at(1);
    plantdb::DemoSummary summary;
    if (db::isServerText(target)) {
        // The same rows as a folder's: written to a folder first, then copied to the server
        // in one transaction.
        std::optional<core::EndingSignalsHeld> held(std::in_place);
        QTemporaryDir work;
        if (!work.isValid())
            throw core::Error(Texto::tr("Não foi possível criar uma pasta temporária: %1")
                                  .arg(work.errorString()));
        // Ctrl+C takes the rows made so far with it.
        const int guard = core::guardTemporaryFolder(work.path());
        held.reset();
        // Unregisters the folder on every exit from this branch, including the throws below,
        // before QTemporaryDir removes it.
        const auto release = qScopeGuard([guard] { core::releaseTemporaryFolder(guard); });
        const QString folder = work.filePath(QStringLiteral("plant"));
        // The user's --force is kept here because options.force is cleared just below; it is what
        // decides both the server check and copyPlant's replacing.
        const bool force = options.force;
        // Refused before the rows are made, not after.
        if (!force && plantdb::serverHasPlant(*db::connectPostgres(target)))
            throw core::Error(Texto::tr("O banco de dados já contém uma planta (use --force)."));
        // The folder under the fresh temporary directory is new, so makeDemo needs no --force
        // there.
        options.force = false;
        summary = plantdb::makeDemo(folder, options, days);
        // The printed counts are the ones copyPlant reports for the server, replacing those from
        // the folder build.
        summary.rowCounts = plantdb::copyPlant(
            folder, target, force, [&](const QString& table, qint64 rows, qint64 total) {
                progress.show(table, rows, total);
            });
    } else {
        summary = plantdb::makeDemo(target, options, days);
    }
    progress.clear();
    out() << Texto::tr("Planta de demonstração criada em %1").arg(db::describeConnection(target))
          << "\n"
          << Texto::tr("Empresa principal: %1").arg(summary.mainCompany) << "\n"
          << Texto::tr("Período: %1 a %2")
                 .arg(summary.firstDay.toString(Qt::ISODate), summary.lastDay.toString(Qt::ISODate))
          << "\n";
    for (const auto& [table, rows] : summary.rowCounts)
        out() << "  " << table.leftJustified(42, QLatin1Char('.')) << " " << rows << "\n";
    return Ok;
}

}  // namespace

const Command& makeDemoCommand() {
    static const Command command = {
        "make-demo",
        QT_TRANSLATE_NOOP("norva_desossa", "Cria a planta de demonstração em DIR."),
        {{"DIR", QT_TRANSLATE_NOOP("norva_desossa", "pasta da planta ou conexão com o servidor")}},
        {
            {"scale", "X", QT_TRANSLATE_NOOP("norva_desossa", "volume (1 = um mês)"), "1"},
            {"seed", "N", QT_TRANSLATE_NOOP("norva_desossa", "semente"), "1"},
            {"force", nullptr,
             QT_TRANSLATE_NOOP("norva_desossa", "substitui uma planta existente")},
        },
        makeDemo,
    };
    return command;
}

}  // namespace norva::desossa
