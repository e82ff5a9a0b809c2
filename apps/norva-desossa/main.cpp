// Command-line tool of the deboning-yield module: builds the demo plant database and reads
// report data without a display.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <cmath>
#include <exception>

#include "core/error.h"
#include "db/database.h"
#include "db/query.h"
#include "plantdb/demo.h"
#include "plantdb/plantdb.h"

using namespace norva;

namespace {

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

[[noreturn]] void usage(const QCommandLineParser& parser, const QString& problem) {
    err() << problem << "\n\n" << parser.helpText();
    err().flush();
    ::exit(2);
}

int makeDemo(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Cria a planta de demonstração em DIR."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("make-demo"), QString());
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("pasta da planta"));
    parser.addOption({QStringLiteral("scale"), QStringLiteral("volume (1 = um mês)"),
                      QStringLiteral("X"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("semente"), QStringLiteral("N"),
                      QStringLiteral("1")});
    parser.addOption({QStringLiteral("force"), QStringLiteral("substitui uma planta existente")});
    parser.process(args);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2)
        usage(parser, QStringLiteral("Informe a pasta da planta."));

    bool ok = false;
    plantdb::DemoOptions options;
    options.scale = parser.value(QStringLiteral("scale")).toDouble(&ok);
    if (!ok)
        usage(parser, QStringLiteral("--scale inválido: %1").arg(parser.value("scale")));
    options.seed = parser.value(QStringLiteral("seed")).toULongLong(&ok);
    if (!ok)
        usage(parser, QStringLiteral("--seed inválido: %1").arg(parser.value("seed")));
    options.force = parser.isSet(QStringLiteral("force"));

    const plantdb::DemoSummary summary = plantdb::makeDemo(positional.at(1), options);
    out() << "Planta de demonstração criada em " << positional.at(1) << "\n"
          << "Empresa principal: " << summary.mainCompany << "\n"
          << "Período: " << summary.firstDay.toString(Qt::ISODate) << " a "
          << summary.lastDay.toString(Qt::ISODate) << "\n";
    for (const auto& [table, rows] : summary.rowCounts)
        out() << "  " << table.leftJustified(42, QLatin1Char('.')) << " " << rows << "\n";
    return 0;
}

// What a plant folder holds: its companies, lines, period and table sizes.
int info(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Resume o conteúdo da planta em DIR."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("info"), QString());
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("pasta da planta"));
    parser.process(args);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2)
        usage(parser, QStringLiteral("Informe a pasta da planta."));

    db::Database database;
    database.setParams({QStringLiteral("SERVER NAME=") + positional.at(1)});
    database.connect();

    db::Query q;
    q.setSql(
        QStringLiteral("select codigo_empresa, razao_social from norva_fis.empresa "
                       "order by codigo_empresa"));
    q.open();
    out() << "Empresas:\n";
    for (; !q.eof(); q.next())
        out() << "  " << q.field(0).toString() << " - " << q.field(1).toString() << "\n";

    q.setSql(
        QStringLiteral("select id_linha_producao, descricao, codigo_empresa "
                       "from norva_pcp.linha_producao where tipo_processo = 'D' "
                       "order by id_linha_producao"));
    q.open();
    out() << "Linhas de desossa:\n";
    for (; !q.eof(); q.next())
        out() << "  " << q.field(0).toString() << " - " << q.field(1).toString() << " (empresa "
              << q.field(2).toString() << ")\n";

    q.setSql(
        QStringLiteral("select min(data_programacao), max(data_programacao), count(*) "
                       "from norva_pcp.tabela_pcp"));
    q.open();
    out() << "Ordens de produção: " << q.field(2).toString() << ", programadas de "
          << q.field(0).toString() << " a " << q.field(1).toString() << "\n";

    out() << "Tabelas:\n";
    for (const QString& schema : plantdb::schemaNames()) {
        db::Query tables;
        tables.setSql(QStringLiteral("select name from %1.sqlite_master where type = 'table' "
                                     "order by name")
                          .arg(schema));
        tables.open();
        for (; !tables.eof(); tables.next()) {
            const QString table = schema + QLatin1Char('.') + tables.field(0).toString();
            db::Query count;
            count.setSql(QStringLiteral("select count(*) from ") + table);
            count.open();
            out() << "  " << table.leftJustified(42, QLatin1Char('.')) << " "
                  << count.field(0).toString() << "\n";
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("norva-desossa"));
    const QStringList args = QCoreApplication::arguments();
    const QString command = args.size() > 1 ? args.at(1) : QString();
    try {
        if (command == QLatin1String("make-demo"))
            return makeDemo(args);
        if (command == QLatin1String("info"))
            return info(args);
        err() << "uso: norva-desossa make-demo DIR [--scale X] [--seed N] [--force]\n"
              << "     norva-desossa info DIR\n";
        return 2;
    } catch (const core::Error& e) {
        err() << e.message() << "\n";
    } catch (const std::exception& e) {
        err() << e.what() << "\n";
    }
    return 1;
}
