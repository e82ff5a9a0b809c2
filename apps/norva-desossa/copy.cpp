// copy: a whole plant between a folder and a server, either way.
#include "plantdb/copy.h"
#include "commands.h"
#include "db/postgres_driver.h"
#include "output.h"
#include "progress.h"

namespace norva::desossa {

namespace {

// Positional 0 is the command name "copy", so exactly three entries are expected. A source or
// target that is blank or only spaces is a bad argument, exit status 1.
int copy(const QCommandLineParser& parser) {
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 3 || positional.at(1).trimmed().isEmpty() ||
        positional.at(2).trimmed().isEmpty())
        throw BadArgument(Texto::tr("Informe a origem e o destino."));
    // How much progress is shown depends on quiet(parser).
    Progress progress(quiet(parser));
    // The callback receives a table name and two row counts and passes them straight to the
    // progress display. --force goes to copyPlant unchanged.
    const auto counts = plantdb::copyPlant(positional.at(1), positional.at(2),
                                           parser.isSet(QStringLiteral("force")),
                                           [&](const QString& table, qint64 rows, qint64 total) {
                                               progress.show(table, rows, total);
                                           });
    // The progress text is cleared before the summary, so it does not mix with the lines printed
    // below.
    progress.clear();
    out() << Texto::tr("Planta copiada de %1 para %2")
                 .arg(db::describeConnection(positional.at(1)),
                      db::describeConnection(positional.at(2)))
          << "\n";
    for (const auto& [table, rows] : counts)
        out() << "  " << table.leftJustified(42, QLatin1Char('.')) << " " << rows << "\n";
    return Ok;
}

}  // namespace

// The object is built once, on the first call, and the same reference is returned every time. The
// "force" option carries a null value, so it is a flag that takes no argument.
const Command& copyCommand() {
    static const Command command = {
        "copy",
        QT_TRANSLATE_NOOP("norva_desossa",
                          "Copia a planta de ORIGEM para DESTINO (pasta ou conexão com o "
                          "servidor)."),
        {{QT_TRANSLATE_NOOP("norva_desossa", "ORIGEM"),
          QT_TRANSLATE_NOOP("norva_desossa", "pasta ou servidor")},
         {QT_TRANSLATE_NOOP("norva_desossa", "DESTINO"),
          QT_TRANSLATE_NOOP("norva_desossa", "pasta ou servidor")}},
        {{"force", nullptr, QT_TRANSLATE_NOOP("norva_desossa", "substitui uma planta existente")}},
        copy,
    };
    return command;
}

}  // namespace norva::desossa
