// Command-line tool of the deboning-yield module: builds the demo plant database, reads report
// data, renders the report and its yield trend without a display. Every command speaks the
// session's language (--language) and ends with 0, 1 for bad arguments or 3 for a failure of
// the plant, the report or the output file.
#include <unistd.h>

#include <QBuffer>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <utility>

#include "core/error.h"
#include "core/output_file.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/postgres_driver.h"
#include "db/query.h"
#include "output/document_xlsx.h"
#include "output/spreadsheet.h"
#include "plantdb/check.h"
#include "plantdb/copy.h"
#include "plantdb/demo.h"
#include "plantdb/dialect.h"
#include "plantdb/plantdb.h"
#include "report_engine/render.h"
#include "reports/deboning_yield/printed_values.h"
#include "reports/deboning_yield/report_data.h"
#include "reports/deboning_yield/report_layout.h"
#include "reports/deboning_yield/report_run.h"
#include "reports/deboning_yield/report_trace.h"
#include "reports/deboning_yield/trend_data.h"
#include "reports/deboning_yield/trend_report.h"
#include "services/language_dispatcher.h"

using namespace norva;

namespace {

// The standard output, every write checked: a full disk or a closed pipe is a failure.
core::StandardOutput& standardOutput() {
    // The device is a function-local static, created on first use and shared by out() and by the
    // --help path in run(), which points err() at it.
    static core::StandardOutput device;
    return device;
}

QTextStream& out() {
    // Text waits in the stream's buffer until flushed. Anything that writes raw bytes to the same
    // device must flush this stream first, or the order of output would change.
    static QTextStream stream(&standardOutput());
    return stream;
}

QTextStream& err() {
    // This stream writes to stderr unless run() redirects it to standard output for --help.
    static QTextStream stream(stderr);
    return stream;
}

// The tool's texts, in the session's language.
struct Texto {
    // This gives Texto::tr with the context norva_desossa, the same context used by the
    // QT_TRANSLATE_NOOP strings of the command declarations.
    Q_DECLARE_TR_FUNCTIONS(norva_desossa)
};

// These are the values main returns. Ok is also returned after --help.
enum ExitCode { Ok = 0, BadArguments = 1, Failed = 3 };

// A wrong argument: exit status 1, where any other failure is 3.
class BadArgument : public core::Error {
  public:
    using core::Error::Error;
};

// Parses the command's arguments; --help prints the help and ends the command.
bool parse(QCommandLineParser& parser, const QStringList& args) {
    // Parser errors, such as an unknown option or a missing value, become BadArgument with Qt's
    // own text, so they exit 1.
    if (!parser.parse(args))
        throw BadArgument(parser.errorText());
    // After help is printed, false tells the caller to return Ok without running the command.
    if (parser.isSet(QStringLiteral("help"))) {
        out() << parser.helpText();
        return false;
    }
    return true;
}

// The same for a command whose only positional argument is its name.
bool parseCommand(QCommandLineParser& parser, const QStringList& args) {
    if (!parse(parser, args))
        return false;
    // Entry 0 is the command's own name, so any further word is unexpected. For example, "render x
    // y" reports "Argumento inesperado: x y".
    if (parser.positionalArguments().size() != 1)
        throw BadArgument(Texto::tr("Argumento inesperado: %1")
                              .arg(parser.positionalArguments().mid(1).join(QLatin1Char(' '))));
    return true;
}

void addLanguageOption(QCommandLineParser& parser) {
    // languageOf reads the value before parsing. Declaring the option here only lets the parser
    // accept it and list it in the help.
    parser.addOption({QStringLiteral("language"),
                      Texto::tr("idioma das mensagens e do relatório: 1 português, 2 espanhol, "
                                "3 inglês"),
                      QStringLiteral("N"), QStringLiteral("1")});
}

int makeDemo(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(Texto::tr("Cria a planta de demonstração em DIR."));
    parser.addHelpOption();
    // The command name is declared as the first positional with an empty description, so
    // positionalArguments().at(0) is always the command itself.
    parser.addPositionalArgument(QStringLiteral("make-demo"), QString());
    parser.addPositionalArgument(QStringLiteral("DIR"),
                                 Texto::tr("pasta da planta ou conexão com o servidor"));
    parser.addOption({QStringLiteral("scale"), Texto::tr("volume (1 = um mês)"),
                      QStringLiteral("X"), QStringLiteral("1")});
    parser.addOption(
        {QStringLiteral("seed"), Texto::tr("semente"), QStringLiteral("N"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("force"), Texto::tr("substitui uma planta existente")});
    addLanguageOption(parser);
    if (!parse(parser, args))
        return Ok;
    const QStringList positional = parser.positionalArguments();
    // The plant must be the second positional and must not be blank.
    if (positional.size() != 2 || positional.at(1).trimmed().isEmpty())
        throw BadArgument(Texto::tr("Informe a pasta da planta."));

    bool ok = false;
    plantdb::DemoOptions options;
    options.scale = parser.value(QStringLiteral("scale")).toDouble(&ok);
    if (!ok || !std::isfinite(options.scale) || options.scale <= 0)
        throw BadArgument(Texto::tr("--scale inválido: %1").arg(parser.value("scale")));
    // The seed must parse as an unsigned 64-bit number. It keeps its default of 1 when not given.
    options.seed = parser.value(QStringLiteral("seed")).toULongLong(&ok);
    if (!ok)
        throw BadArgument(Texto::tr("--seed inválido: %1").arg(parser.value("seed")));
    options.force = parser.isSet(QStringLiteral("force"));

    const QString target = positional.at(1);
    plantdb::DemoSummary summary;
    // Server connection text takes the folder-then-copy path below. Anything else is treated as a
    // folder and built in place.
    if (db::isServerText(target)) {
        // The same rows as a folder's: written to a folder first, then copied to the server
        // in one transaction.
        QTemporaryDir work;
        if (!work.isValid())
            throw core::Error(Texto::tr("Não foi possível criar uma pasta temporária: %1")
                                  .arg(work.errorString()));
        // The folder is inside the temporary directory, which is deleted when `work` leaves scope
        // after the copy.
        const QString folder = work.filePath(QStringLiteral("plant"));
        // The user's --force is kept for the copy to the server.
        const bool force = options.force;
        // Refused before the rows are made, not after.
        if (!force && plantdb::serverHasPlant(*db::connectPostgres(target)))
            throw core::Error(Texto::tr("O banco de dados já contém uma planta (use --force)."));
        // The temporary folder is always new, so it is built without force.
        options.force = false;
        summary = plantdb::makeDemo(folder, options);
        // The counts reported are the ones the copy returns for the server, replacing the counts
        // from the temporary folder.
        summary.rowCounts = plantdb::copyPlant(folder, target, force);
    } else {
        // For a folder, --force goes straight to makeDemo.
        summary = plantdb::makeDemo(target, options);
    }
    out() << Texto::tr("Planta de demonstração criada em %1").arg(db::describeConnection(target))
          << "\n"
          << Texto::tr("Empresa principal: %1").arg(summary.mainCompany) << "\n"
          << Texto::tr("Período: %1 a %2")
                 .arg(summary.firstDay.toString(Qt::ISODate), summary.lastDay.toString(Qt::ISODate))
          << "\n";
    // One line per table, padded with dots to 42 columns.
    for (const auto& [table, rows] : summary.rowCounts)
        out() << "  " << table.leftJustified(42, QLatin1Char('.')) << " " << rows << "\n";
    return Ok;
}

// The indexes the report's statements rely on that the plant lacks, with the statement that
// creates each: reading never creates them, the plant's database team does.
void printMissingIndexes(const QList<plantdb::RecommendedIndex>& missing, NorvaDriverKind engine) {
    // An empty list prints one confirming line instead of nothing.
    if (missing.isEmpty()) {
        out() << Texto::tr("Índices recomendados: todos presentes.") << "\n";
        return;
    }
    out() << Texto::tr("Índices recomendados ausentes (a leitura fica mais lenta):") << "\n";
    // Each statement is printed as is on PostgreSQL, and with a "<schema>.db: " prefix on the file
    // engine.
    for (const plantdb::RecommendedIndex& index : missing)
        out() << "  "
              << (engine == NORVA_DRIVER_POSTGRES ? QString()
                                                  : index.schema + QStringLiteral(".db: "))
              << index.statement(engine) << "\n";
}

// `info --check`: the engine's integrity check of the plant and the values whose type differs
// from their column's; status 3 when anything is found.
int checkPlant(const QString& plant) {
    // Works from the plant text alone; no Database is opened for the check.
    const plantdb::PlantCheck check = plantdb::checkPlant(plant);
    out() << Texto::tr("Integridade:") << "\n";
    for (const QString& line : check.integrity)
        out() << "  " << line << "\n";
    QStringList others;
    // Problems that repeat an integrity line are dropped, so nothing is printed twice.
    for (const QString& problem : check.problems)
        if (!check.integrity.contains(problem))
            others << problem;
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
    // The engine, and so the form of the statements, is inferred from the plant text.
    printMissingIndexes(check.missingIndexes,
                        db::isServerText(plant) ? NORVA_DRIVER_POSTGRES : NORVA_DRIVER_SQLITE);
    // Flushed before the throw, so the findings come before main's failure line.
    out().flush();
    if (check.clean())
        return Ok;
    // The total is listed plus unlisted problems, and core::Error makes the exit status 3.
    throw core::Error(Texto::tr("A verificação encontrou %n problema(s) na planta.", "",
                                int(check.problems.size() + check.unlisted)));
}

// What a plant folder holds: its companies, lines, period and table sizes.
int info(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(Texto::tr("Resume o conteúdo da planta em DIR."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("info"), QString());
    parser.addPositionalArgument(QStringLiteral("DIR"), Texto::tr("pasta da planta"));
    parser.addOption({QStringLiteral("check"),
                      Texto::tr("verifica a integridade dos arquivos e os tipos dos valores, "
                                "em vez do resumo")});
    addLanguageOption(parser);
    if (!parse(parser, args))
        return Ok;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2 || positional.at(1).trimmed().isEmpty())
        throw BadArgument(Texto::tr("Informe a pasta da planta."));
    if (parser.isSet(QStringLiteral("check")))
        return checkPlant(positional.at(1));

    // A folder or server connection text goes into SERVER NAME unchanged.
    db::Database database;
    database.setParams({QStringLiteral("SERVER NAME=") + positional.at(1)});
    database.connect();

    db::Query q;
    q.setSql(
        QStringLiteral("select codigo_empresa, razao_social from norva_fis.empresa "
                       "order by codigo_empresa"));
    q.open();
    out() << Texto::tr("Empresas:") << "\n";
    // The query is read to its end, one company per printed line, in company-code order.
    for (; !q.eof(); q.next())
        out() << "  " << q.field(0).toString() << " - " << q.field(1).toString() << "\n";

    // Only production lines with process type 'D' are listed. The same Query object is reused with
    // new SQL.
    q.setSql(
        QStringLiteral("select id_linha_producao, descricao, codigo_empresa "
                       "from norva_pcp.linha_producao where tipo_processo = 'D' "
                       "order by id_linha_producao"));
    q.open();
    out() << Texto::tr("Linhas de desossa:") << "\n";
    for (; !q.eof(); q.next())
        out() << "  " << q.field(0).toString() << " - " << q.field(1).toString() << " "
              << Texto::tr("(empresa %1)").arg(q.field(2).toString()) << "\n";

    // This returns a single row: first and last scheduled day, then the order count, which is
    // printed first.
    q.setSql(
        QStringLiteral("select min(data_programacao), max(data_programacao), count(*) "
                       "from norva_pcp.tabela_pcp"));
    q.open();
    // ISO days whether the engine gives dates as text (plant files) or as dates (server).
    const auto day = [](const db::Value& v) {
        // A DateTime value is printed as an ISO day. Text is printed as it is.
        return v.type() == db::Type::DateTime ? v.toDateTime().toIsoDate() : v.toString();
    };
    out() << Texto::tr("Ordens de produção: %1, programadas de %2 a %3")
                 .arg(q.field(2).toString(), day(q.field(0)), day(q.field(1)))
          << "\n";

    out() << Texto::tr("Tabelas:") << "\n";
    // The engine decides which catalogue lists the tables.
    const bool server = database.engine() == NORVA_DRIVER_POSTGRES;
    for (const QString& schema : plantdb::schemaNames()) {
        db::Query tables;
        if (server) {
            // On the server the schema is bound as a parameter, and only base tables are listed,
            // not views.
            tables.setSql(QStringLiteral(
                "select table_name from information_schema.tables where table_schema = :schema "
                "and table_type = 'BASE TABLE' order by table_name"));
            tables.setParam(QStringLiteral("schema"), schema);
        } else {
            // On the file engine the schema name from plantdb::schemaNames() becomes the prefix of
            // its own sqlite_master.
            tables.setSql(QStringLiteral("select name from %1.sqlite_master where type = 'table' "
                                         "order by name")
                              .arg(schema));
        }
        tables.open();
        for (; !tables.eof(); tables.next()) {
            const QString name = tables.field(0).toString();
            const QString table = schema + QLatin1Char('.') + name;
            // The name comes from the database: it is quoted, never read as SQL.
            QString quoted = name;
            // Each '"' is doubled, so the name stays a single quoted identifier. For example, a"b
            // becomes "a""b".
            quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
            db::Query count;
            // One count(*) per table. The schema part comes from schemaNames(), and only the table
            // name is quoted.
            count.setSql(QStringLiteral("select count(*) from %1.\"%2\"").arg(schema, quoted));
            count.open();
            out() << "  " << table.leftJustified(42, QLatin1Char('.')) << " "
                  << count.field(0).toString() << "\n";
        }
    }
    printMissingIndexes(plantdb::missingIndexes(database.connection()), database.engine());
    return Ok;
}

// A whole plant between a folder and a server, either way.
int copy(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        Texto::tr("Copia a planta de ORIGEM para DESTINO (pasta ou conexão com o servidor)."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("copy"), QString());
    parser.addPositionalArgument(QStringLiteral("ORIGEM"), Texto::tr("pasta ou servidor"));
    parser.addPositionalArgument(QStringLiteral("DESTINO"), Texto::tr("pasta ou servidor"));
    parser.addOption({QStringLiteral("force"), Texto::tr("substitui uma planta existente")});
    addLanguageOption(parser);
    if (!parse(parser, args))
        return Ok;
    const QStringList positional = parser.positionalArguments();
    // Entry 0 is "copy", so there must be exactly three entries, with neither plant blank.
    if (positional.size() != 3 || positional.at(1).trimmed().isEmpty() ||
        positional.at(2).trimmed().isEmpty())
        throw BadArgument(Texto::tr("Informe a origem e o destino."));
    // --force is passed unchanged. Without it, the copy decides whether an existing plant at the
    // target is refused.
    const auto counts = plantdb::copyPlant(positional.at(1), positional.at(2),
                                           parser.isSet(QStringLiteral("force")));
    out() << Texto::tr("Planta copiada de %1 para %2")
                 .arg(db::describeConnection(positional.at(1)),
                      db::describeConnection(positional.at(2)))
          << "\n";
    for (const auto& [table, rows] : counts)
        out() << "  " << table.leftJustified(42, QLatin1Char('.')) << " " << rows << "\n";
    return Ok;
}

// Bytes to the standard output after what the text stream holds, every write checked.
void writeStandardOutput(const QByteArray& bytes) {
    // Text already queued in out() is flushed first, so the bytes follow it in order.
    out().flush();
    // "-" names standard output. commit() is the call that completes the write.
    core::OutputFile output(QStringLiteral("-"));
    output.write(bytes);
    output.commit();
}

// Where a command says what it wrote: on standard error when the output itself went to
// standard output.
QTextStream& closingLine(const QString& output) {
    // When the data itself went to standard output, the closing message goes to stderr so it stays
    // out of the data.
    return output.isEmpty() || core::isStandardOutput(output) ? err() : out();
}

// ---- query: the report's data as CSV ----

// Appends a value as a CSV field.
void appendCsvField(QByteArray& out, const db::Value& value) {
    // Each type has its own text. Only Text can need quoting.
    switch (value.type()) {
        case db::Type::Null:
            // Null writes nothing, so it shows as an empty field, as in "a,,b".
            return;
        case db::Type::Integer: {
            // 24 bytes hold the longest 64-bit integer text, a sign and 19 digits.
            char buffer[24];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.toInt());
            out.append(buffer, int(result.ptr - buffer));
            return;
        }
        case db::Type::Double: {
            // Shortest text that reads back as the same double, '.' as the decimal point.
            char buffer[32];
            // The shortest round-trip text of any double is at most 24 characters, so 32 bytes
            // always suffice.
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.toDouble());
            out.append(buffer, int(result.ptr - buffer));
            return;
        }
        case db::Type::DateTime:
            out += value.toDateTime().toIso().toUtf8();
            return;
        case db::Type::Boolean:
            // Booleans are written as 1 and 0.
            out += value.toBool() ? '1' : '0';
            return;
        case db::Type::Text:
            // Text falls through to the quoting below.
            break;
    }
    QByteArray text = value.toString().toUtf8();
    // Quotes are added only when needed. a,b becomes "a,b" and say "hi" becomes "say ""hi""",
    // while plain text stays bare.
    if (text.contains(',') || text.contains('"') || text.contains('\n') || text.contains('\r')) {
        text.replace("\"", "\"\"");
        text = '"' + text + '"';
    }
    out += text;
}

QByteArray csvField(const db::Value& value) {
    QByteArray field;
    appendCsvField(field, value);
    return field;
}

// Column names are upper-cased. withRun adds a leading RUN column, and it must match a non-zero
// run in writeCsvRows.
void writeCsvHeader(QByteArray& out, const db::Query& q, bool withRun) {
    QStringList names;
    if (withRun)
        names << QStringLiteral("RUN");
    for (int c = 0; c < q.fieldCount(); ++c)
        names << q.fieldName(c).toUpper();
    out += names.join(QLatin1Char(',')).toUtf8() + '\n';
}

// A run of 0 writes no run column. A positive run prefixes each row with that number and a comma.
void writeCsvRows(QByteArray& out, const db::Query& q, int run) {
    // Every row the query holds is written, all of it built in memory first.
    for (int r = 0; r < q.recordCount(); ++r) {
        if (run > 0)
            out += QByteArray::number(run) + ',';
        for (int c = 0; c < q.fieldCount(); ++c) {
            if (c > 0)
                out += ',';
            out += csvField(q.value(r, c));
        }
        out += '\n';
    }
}

double numberOption(const QCommandLineParser& parser, const QString& name) {
    bool ok = false;
    const double value = parser.value(name).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw BadArgument(Texto::tr("--%1 inválido: '%2'").arg(name, parser.value(name)));
    return value;
}

core::DateTime dateOption(const QCommandLineParser& parser, const QString& name) {
    // Only ISO days are accepted. The empty default is not a valid date, so --from and --to are
    // effectively required.
    const QDate date = QDate::fromString(parser.value(name), Qt::ISODate);
    if (!date.isValid())
        throw BadArgument(
            Texto::tr("--%1 inválida: '%2' (use AAAA-MM-DD)").arg(name, parser.value(name)));
    return core::DateTime::fromQDate(date);
}

// The fallback is the parser's default value. An empty string means there is no default.
void addValueOption(QCommandLineParser& parser, const char* name, const char* valueName,
                    const QString& description, const char* fallback) {
    parser.addOption({QString::fromLatin1(name), description, QString::fromLatin1(valueName),
                      QString::fromLatin1(fallback)});
}

// The filters query and render share.
void addFilterOptions(QCommandLineParser& parser) {
    // The empty default for --db is refused by readFilters.
    addValueOption(parser, "db", "DIR", Texto::tr("pasta da planta"), "");
    // --company is refused by readFilters when it is not given, even though it has a default.
    addValueOption(parser, "company", "N", Texto::tr("empresa"), "");
    addValueOption(parser, "from", "AAAA-MM-DD", Texto::tr("primeira data de programação"), "");
    addValueOption(parser, "to", "AAAA-MM-DD", Texto::tr("última data de programação"), "");
    // The filters that default to "0" mean "all", and readFilters reads them as numbers.
    addValueOption(parser, "line", "N", Texto::tr("linha de produção (0 = todas)"), "0");
    addValueOption(parser, "family", "N", Texto::tr("família (0 = todas)"), "0");
    addValueOption(parser, "lot", "N", Texto::tr("lote (0 = todos)"), "0");
    addValueOption(parser, "mother", "N", Texto::tr("ordem de produção mãe (0 = todas)"), "0");
    addValueOption(parser, "orders", "N,N,...",
                   Texto::tr("ordens de produção, separadas por vírgula"), "");
    addValueOption(parser, "order", "C|R",
                   Texto::tr("ordem dos produtos: C (código) ou R (alfabética)"), "C");
    parser.addOption({QStringLiteral("by-slaughter-line"),
                      Texto::tr("quebra a matéria-prima por classificação de abate")});
    addLanguageOption(parser);
}

// Reads the shared filters, the order list as its numbers; `textoOrdens` gets the orders as
// typed, one per line, for the page header.
deboning_yield::Filtros readFilters(const QCommandLineParser& parser,
                                    QString* textoOrdens = nullptr) {
    // Checks run before any number is parsed, so a missing --db is reported first.
    if (parser.value(QStringLiteral("db")).isEmpty())
        throw BadArgument(Texto::tr("Informe a pasta da planta (--db)."));
    // isSet is used rather than the value, so "--company 0" is accepted, and checkLine then refers
    // to all companies.
    if (!parser.isSet(QStringLiteral("company")))
        throw BadArgument(Texto::tr("Informe a empresa (--company)."));
    deboning_yield::Filtros f;
    f.empresa = numberOption(parser, QStringLiteral("company"));
    f.dataInicial = dateOption(parser, QStringLiteral("from"));
    f.dataFinal = dateOption(parser, QStringLiteral("to"));
    // A single day (from equal to to) is allowed. Only a start later than the end is refused.
    if (f.dataInicial.days() > f.dataFinal.days())
        throw BadArgument(Texto::tr("--from depois de --to."));
    f.linha = numberOption(parser, QStringLiteral("line"));
    f.familia = numberOption(parser, QStringLiteral("family"));
    f.lote = numberOption(parser, QStringLiteral("lot"));
    f.opMae = numberOption(parser, QStringLiteral("mother"));
    f.quebraLinhaAbate = parser.isSet(QStringLiteral("by-slaughter-line"));
    // The value is upper-cased, so "c" and "r" are also accepted.
    const QString order = parser.value(QStringLiteral("order")).toUpper();
    if (order != QLatin1String("C") && order != QLatin1String("R"))
        throw BadArgument(Texto::tr("--order deve ser C ou R: '%1'").arg(order));
    f.ordenaPor = order.at(0);
    QStringList lista;
    // Empty pieces are skipped. "12,,13," gives two orders, and the empty default gives none.
    for (const QString& ordem : parser.value(QStringLiteral("orders")).split(QLatin1Char(','))) {
        if (ordem.trimmed().isEmpty())
            continue;
        try {
            // A bad order number raised by paraInteiro becomes BadArgument, so it exits 1 instead
            // of 3.
            f.ordens.push_back(deboning_yield::paraInteiro(ordem.trimmed()));
        } catch (const core::Error& e) {
            throw BadArgument(e.message());
        }
        // The trimmed text as typed is kept for the header. "12, 13" gives "12" and "13" on
        // separate lines.
        lista << ordem.trimmed();
    }
    if (textoOrdens)
        *textoOrdens = lista.join(QLatin1Char('\n'));
    return f;
}

// A line the company does not run would print every line under "<Todas>": refused.
void checkLine(const deboning_yield::Filtros& f) {
    // The check depends on f.empresa and f.linha together. Each caller opens the plant before
    // calling it.
    if (deboning_yield::linhaDaEmpresa(f.empresa, f.linha))
        return;
    // Company 0 gets a message that names no company.
    throw BadArgument(f.empresa == 0
                          ? Texto::tr("--line %1 não é uma linha de desossa.").arg(f.linha)
                          : Texto::tr("--line %1 não é uma linha de desossa da empresa %2.")
                                .arg(f.linha)
                                .arg(f.empresa));
}

int query(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        Texto::tr("Imprime em CSV os dados do relatório Rendimento Desossa."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("query"), QString());
    // The placeholder lists the three queries. Completion turns it into words, and the check below
    // enforces it.
    parser.addPositionalArgument(QStringLiteral("main|production|contract"),
                                 Texto::tr("consulta a imprimir"));
    addFilterOptions(parser);
    // "csv" is the only format accepted, and the check below enforces that.
    addValueOption(parser, "format", "csv", Texto::tr("formato de saída"), "csv");
    if (!parse(parser, args))
        return Ok;

    // Every argument is checked before any statement runs.
    const QStringList positional = parser.positionalArguments();
    // The command name plus the query kind, nothing more.
    if (positional.size() != 2)
        throw BadArgument(Texto::tr("Informe a consulta: main, production ou contract."));
    const QString kind = positional.at(1);
    if (kind != QLatin1String("main") && kind != QLatin1String("production") &&
        kind != QLatin1String("contract"))
        throw BadArgument(Texto::tr("Consulta desconhecida: %1").arg(kind));
    if (parser.value(QStringLiteral("format")) != QLatin1String("csv"))
        throw BadArgument(Texto::tr("Formato desconhecido: %1").arg(parser.value("format")));
    // Filters are read before connecting, so a wrong filter never opens the plant.
    deboning_yield::Filtros filtros = readFilters(parser);

    db::Database database;
    database.setParams({QStringLiteral("SERVER NAME=") + parser.value(QStringLiteral("db"))});
    database.connect();
    // The line check runs after the connection is opened, since the check reads the plant.
    checkLine(filtros);

    // The weighting method is the chosen company's; 0 for all companies or one without
    // settings.
    filtros.metodoRendimentoPonderado = db::Value(0);
    if (filtros.empresa != 0) {
        db::Query metodo;
        metodo.setSql(
            QStringLiteral("select metodo_rendimento_ponderado from "
                           "norva_pcp.parametros where codigo_empresa = :empresa"));
        metodo.setParam(QStringLiteral("empresa"), filtros.empresa);
        metodo.open();
        // When the settings query finds no row, the default 0 stays.
        if (!metodo.eof())
            filtros.metodoRendimentoPonderado = metodo.field(0);
    }

    deboning_yield::RelatorioDados dados;
    // The order list lives in the session: the queries read it where it was written.
    const db::SessionScope sessao(&database);
    QByteArray csv;
    // Every statement reads the same state of the plant.
    db::runInSnapshot(&database, [&](db::Snapshot&) {
        // The buffer is cleared on entry, so each pass of the snapshot body starts empty.
        csv.clear();
        dados.carregarFiltro(filtros);
        dados.abrirRelatorio(filtros);
        if (kind == QLatin1String("main")) {
            // The main query is written with no run column and a run of 0.
            writeCsvHeader(csv, dados.Q_Relatorio, false);
            writeCsvRows(csv, dados.Q_Relatorio, 0);
        } else {
            // One run of the production query per raw-material group, as the report breaks
            // them.
            const bool contrato = kind == QLatin1String("contract");
            // abrirProducao's query supplies the header. Run numbers start at 1 because of the
            // pre-increment.
            writeCsvHeader(csv, dados.abrirProducao(filtros, contrato), true);
            int run = 0;
            dados.percorrerGrupos(contrato,
                                  [&](db::Query& producao) { writeCsvRows(csv, producao, ++run); });
        }
    });
    // Nothing is written until the snapshot body has finished, so a failure leaves standard output
    // empty.
    writeStandardOutput(csv);
    return Ok;
}

// ---- render: the whole report without a window ----

// "report.png" → "report-3.png".
QString pagePath(const QString& path, int page) {
    // "report.png" with page 3 gives "report-3.png". "out" with no suffix and page 2 gives
    // "out-2".
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // The suffix and its dot are cut from the end of the whole path.
    const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return QStringLiteral("%1-%2%3").arg(base).arg(page).arg(
        suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

// One page as PNG bytes.
QByteArray pageImage(const engine::Document& document, int page, double dpi) {
    // The image is encoded into an in-memory buffer instead of a file.
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    // Pages are numbered from 0 here, while the message counts from 1.
    if (!engine::renderPageImage(document, page, dpi).save(&png, "PNG"))
        throw core::Error(Texto::tr("Não foi possível gerar a imagem da página %1.").arg(page + 1));
    return png.data();
}

// The numbered pages an earlier, longer run left past `pageCount` ("report-5.png" on after a
// run of four), up to the first number missing; only regular files.
QStringList removeStalePages(const QString& output, int pageCount) {
    QStringList removed;
    // Removal starts after the last new page and stops at the first missing number. After six
    // pages and then four, it removes -5 and -6 and stops at -7.
    for (int page = pageCount + 1;; ++page) {
        const QString path = pagePath(output, page);
        const QFileInfo info(path);
        // A symbolic link or a non-file, such as a folder, ends the sweep and is left untouched.
        if (info.isSymLink() || !info.isFile())
            break;
        // unlink sets errno, which systemReason turns into the message.
        if (::unlink(QFile::encodeName(path).constData()) != 0)
            throw core::WriteError(
                Texto::tr("As páginas novas foram gravadas, mas não foi possível remover a "
                          "página antiga '%1': %2")
                    .arg(path, core::systemReason(errno)));
        removed << path;
    }
    return removed;
}

// The spreadsheet writer prints notes of its own on standard error before it reports a
// failure, which the tool's one line already says: they are held back while a workbook is
// written, and anything else written meanwhile is passed on.
class WriterNotesHeld {
  public:
    // stderr is flushed before redirection, so text written earlier is not captured and then
    // filtered.
    WriterNotesHeld() {
        std::fflush(stderr);
        // If tmpfile fails, stderr is never redirected and notes pass through as usual.
        held_ = std::tmpfile();
        // The real stderr is kept in saved_, which the destructor restores.
        saved_ = held_ ? ::dup(STDERR_FILENO) : -1;
        // If redirection fails, the saved copy is closed and saved_ set to -1, so the destructor
        // neither restores nor replays anything.
        if (saved_ >= 0 && ::dup2(::fileno(held_), STDERR_FILENO) < 0) {
            ::close(saved_);
            saved_ = -1;
        }
    }
    // Restoration happens in the destructor, so it also runs when the writer throws.
    ~WriterNotesHeld() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            std::rewind(held_);
            // Lines longer than 1023 characters are read in pieces, and each piece is tested on
            // its own for the two prefixes.
            char line[1024];
            while (std::fgets(line, sizeof line, held_))
                if (std::strncmp(line, "[ERROR]", 7) != 0 &&
                    std::strncmp(line, "[WARNING]", 9) != 0)
                    std::fputs(line, stderr);
        }
        // fclose also deletes the tmpfile.
        if (held_)
            std::fclose(held_);
    }
    // Copying is deleted because the object owns a FILE and a descriptor that must be restored and
    // closed only once.
    WriterNotesHeld(const WriterNotesHeld&) = delete;
    WriterNotesHeld& operator=(const WriterNotesHeld&) = delete;

  private:
    std::FILE* held_ = nullptr;
    int saved_ = -1;
};

// The options of the commands that print pages (render, trend), after their filters.
void addPageOptions(QCommandLineParser& parser, const char* formats, const char* fallback) {
    addValueOption(parser, "user", "NOME", Texto::tr("usuário impresso no rodapé"), "");
    addValueOption(parser, "printed-at", "AAAA-MM-DD HH:MM",
                   Texto::tr("data e hora de emissão impressas"), "");
    // The formats placeholder, such as "pdf|png|xlsx|elements", also supplies the completion
    // words.
    addValueOption(parser, "format", formats, Texto::tr("formato de saída"), fallback);
    addValueOption(parser, "dpi", "N", Texto::tr("resolução das imagens PNG"), "96");
    // -o and --output are one option with two names, and it has no default.
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                      Texto::tr("arquivo de saída"),
                      QStringLiteral("ARQUIVO")});
    parser.addOption({QStringLiteral("contract"),
                      Texto::tr("quebra a produção por contrato de venda de exportação")});
}

// --format, one of `formats` (`unknown` names them), and -o, which only `toStdout` may lack.
std::pair<QString, QString> formatAndOutput(const QCommandLineParser& parser,
                                            std::initializer_list<const char*> formats,
                                            const QString& unknown, const char* toStdout) {
    const QString format = parser.value(QStringLiteral("format"));
    // The format must match one of the listed names exactly, case included.
    if (std::none_of(formats.begin(), formats.end(),
                     [&](const char* f) { return format == QLatin1String(f); }))
        throw BadArgument(unknown.arg(format));
    const QString output = parser.value(QStringLiteral("output"));
    // Only the format named by toStdout may omit -o: elements for render, csv for trend and trace.
    if (output.isEmpty() && format != QLatin1String(toStdout))
        throw BadArgument(Texto::tr("Informe o arquivo de saída (-o)."));
    const bool text = format == QLatin1String("csv") || format == QLatin1String("elements");
    // A binary format written to a terminal is refused, but the same format piped or redirected is
    // accepted.
    if (core::isStandardOutput(output) && !text && ::isatty(STDOUT_FILENO))
        throw BadArgument(Texto::tr("O formato %1 não é escrito num terminal: redirecione a saída "
                                    "padrão ou informe um arquivo com -o.")
                              .arg(format));
    return {format, output};
}

double dpiOption(const QCommandLineParser& parser) {
    const double dpi = numberOption(parser, QStringLiteral("dpi"));
    // The accepted range is 10 to 1200 inclusive. The default is 96.
    if (dpi < 10 || dpi > 1200)
        throw BadArgument(Texto::tr("--dpi fora de 10 a 1200: %1").arg(dpi));
    return dpi;
}

// The fill's options: the emission time of --printed-at, when given.
engine::FillOptions fillOptions(const QCommandLineParser& parser) {
    engine::FillOptions options;
    // Without --printed-at the options keep their default emission time.
    if (parser.isSet(QStringLiteral("printed-at"))) {
        // The format is exact, so text with seconds or with a 'T' between date and time is
        // refused.
        const QDateTime at = QDateTime::fromString(parser.value(QStringLiteral("printed-at")),
                                                   QStringLiteral("yyyy-MM-dd HH:mm"));
        if (!at.isValid())
            throw BadArgument(Texto::tr("--printed-at inválida: '%1' (use AAAA-MM-DD HH:MM)")
                                  .arg(parser.value(QStringLiteral("printed-at"))));
        options.printDateTime = core::DateTime::fromQDateTime(at);
    }
    return options;
}

// Connects to the plant of --db with the session company set, and the footer's user (when
// given), as the host leaves them.
void openSession(db::Database& database, const QCommandLineParser& parser, double empresa,
                 const QString& user) {
    // Connection opens from --db exactly as the other commands do.
    database.setParams({QStringLiteral("SERVER NAME=") + parser.value(QStringLiteral("db"))});
    database.connect();
    // The engine kind selects the dialect text for setting the company.
    const plantdb::Engine engine = plantdb::engineOf(database.connection().kind());
    db::Query session;
    session.setSql(plantdb::dialectSql(plantdb::Stmt::SetEmpresa, engine));
    session.setParam(QStringLiteral("empresa"), empresa);
    // The company is set for every command that opens the session, including company 0.
    session.execSessionSQL(QStringLiteral("empresa"));
    // The footer user is set only when it is not empty. trace passes an empty user, so it never
    // sets one.
    if (!user.isEmpty()) {
        session.setSql(QStringLiteral("select norva_set_user(:nome)"));
        session.setParam(QStringLiteral("nome"), user);
        session.execSessionSQL(QStringLiteral("usuario"));
    }
}

// A table as CSV: to standard output without a file, else in place of the file once complete.
void writeCsvOutput(const db::Query& table, const QString& output, qsizetype rows) {
    // The whole CSV is built in memory before anything is written.
    QByteArray csv;
    writeCsvHeader(csv, table, false);
    writeCsvRows(csv, table, 0);
    // Output written to standard output prints no closing line.
    if (output.isEmpty() || core::isStandardOutput(output)) {
        writeStandardOutput(csv);
        return;
    }
    core::OutputFile file(output);
    file.write(csv);
    file.commit();
    // The row count is supplied by the caller, not counted from the table.
    out() << Texto::tr("%1 linha(s) gravada(s) em %2").arg(rows).arg(output) << "\n";
}

// Writes the pages as pdf, png, xlsx or elements (standard output without a file). A device,
// a FIFO or "-" gets the bytes in place, a PNG's pages one after another.
int writeDocument(const engine::Document& document, const QString& format, const QString& output,
                  double dpi) {
    // written holds what the closing line names. Page files replace it with a range.
    QString written = output;
    QStringList removed;
    if (format == QLatin1String("pdf")) {
        engine::writePdf(document, output);
    } else if (format == QLatin1String("xlsx")) {
        // Notes are held only around the workbook write. Leaving the branch restores stderr even
        // if the writer throws.
        const WriterNotesHeld notes;
        output::writeDocumentXlsx(document, output, QStringLiteral("Report"));
    } else if (format == QLatin1String("png")) {
        // Output that is written in place gets every page concatenated into one stream.
        if (core::writesInPlace(output)) {
            core::OutputFile file(output);
            // Pages are written in order, with nothing between them.
            for (int i = 0; i < document.pageCount(); ++i)
                file.write(pageImage(document, i, dpi));
            file.commit();
        } else {
            // Each page's temporary takes its place only once every page is written.
            std::vector<std::unique_ptr<core::OutputFile>> files;
            for (int i = 0; i < document.pageCount(); ++i) {
                files.push_back(std::make_unique<core::OutputFile>(pagePath(output, i + 1)));
                files.back()->write(pageImage(document, i, dpi));
            }
            for (auto& file : files)
                file->commit();
            // Stale pages are removed only after every new page is committed.
            removed = removeStalePages(output, document.pageCount());
            // For four pages, the closing line says "report-1.png … report-4.png".
            written = pagePath(output, 1);
            if (document.pageCount() > 1)
                written += QStringLiteral(" … ") + pagePath(output, document.pageCount());
        }
    } else {
        // Any other format reaches here as elements, since formatAndOutput allows no other.
        QByteArray dump = document.serializePrinted().join(QLatin1Char('\n')).toUtf8();
        // A trailing newline is added only to a non-empty dump.
        if (!dump.isEmpty())
            dump += '\n';
        if (output.isEmpty() || core::isStandardOutput(output)) {
            writeStandardOutput(dump);
            // The page count goes to stderr because standard output holds the dump.
            err() << Texto::tr("%1 página(s)").arg(document.pageCount()) << "\n";
            return Ok;
        }
        core::OutputFile file(output);
        file.write(dump);
        file.commit();
    }
    QTextStream& line = closingLine(output);
    line << Texto::tr("%1 página(s) gravada(s) em %2").arg(document.pageCount()).arg(written);
    if (!removed.isEmpty()) {
        // One removed page is named alone. Several are named as first … last.
        const QString range = removed.size() == 1
                                  ? removed.first()
                                  : removed.first() + QStringLiteral(" … ") + removed.last();
        line
            << Texto::tr("; %1 página(s) antiga(s) removida(s): %2").arg(removed.size()).arg(range);
    }
    line << "\n";
    return Ok;
}

int render(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(Texto::tr("Gera o relatório Rendimento Desossa sem janela."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("render"), QString());
    addFilterOptions(parser);
    addValueOption(parser, "reception", "N", Texto::tr("recepção de produto (0 = todas)"), "0");
    addPageOptions(parser, "pdf|png|xlsx|elements", "pdf");
    // The only positional allowed is the command name "render".
    if (!parseCommand(parser, args))
        return Ok;

    // Every argument is checked before the plant is opened.
    const auto [format, output] = formatAndOutput(
        parser, {"pdf", "png", "xlsx", "elements"},
        Texto::tr("Formato desconhecido: '%1' (pdf, png, xlsx ou elements)"), "elements");
    // --dpi is checked even when the format is not png.
    const double dpi = dpiOption(parser);

    deboning_yield::ParametrosRelatorio p;
    // The orders as typed are kept for the page header.
    p.filtros = readFilters(parser, &p.textoOrdens);
    deboning_yield::Filtros& f = p.filtros;
    // The reception filter comes from --reception, where 0 means all.
    p.recepcaoProduto = numberOption(parser, QStringLiteral("reception"));
    p.quebraContrato = parser.isSet(QStringLiteral("contract"));
    const engine::FillOptions options = fillOptions(parser);

    db::Database database;
    openSession(database, parser, f.empresa, parser.value(QStringLiteral("user")));
    // The line check runs after the session is open.
    checkLine(f);

    // The fixed captions and "all" texts are in the session's language; numbers and dates keep
    // the workstation's separators.
    deboning_yield::completarParametros(p);
    deboning_yield::RelatorioDados dados;
    deboning_yield::RelatorioRendimentoDesossa relatorio(dados);
    const engine::Document document = relatorio.executar(p, options);

    // The exit status comes from writeDocument.
    return writeDocument(document, format, output, dpi);
}

// ---- trend: the report's type figures period by period ----

// The trend as a workbook: the sheet "Tendência" with the rows (typed cells, number formats)
// and the sheet "Gráficos" with, per operation, family and raw-material type, its product
// type's real and weighted yields by period (blank where the period had none) and a native
// line chart of them.
void writeTrendXlsx(const deboning_yield::Tendencia& t, const QString& path) {
    using deboning_yield::Figura;
    // The rows sheet is added first and the charts sheet second.
    output::XlsxFile file(path);
    const QString rowsName = QStringLiteral("Tendência");
    const QString chartsName = QStringLiteral("Gráficos");
    output::XlsxSheet rows = file.addSheet(rowsName);
    output::XlsxSheet charts = file.addSheet(chartsName);

    // The same table that the csv format writes.
    const db::Result table = deboning_yield::tabelaTendencia(t);
    const qsizetype width = table.columns.size();
    for (qsizetype c = 0; c < width; ++c) {
        rows.writeText(0, int(c), table.columns.at(c));
        // Column 2 is 28 wide and the others 16.
        rows.setColumnWidth(int(c), c == 2 ? 28 : 16);
    }
    // The header row stays visible while scrolling.
    rows.freezeRows(1);
    // The last seven columns are the figures, indexed by Figura from 0. For example, width 12
    // gives a first figure at column 5.
    const qsizetype firstFigure = width - 7;
    for (qsizetype r = 0; r < table.rowCount; ++r) {
        for (qsizetype c = 0; c < width; ++c) {
            // Cells are stored row by row, so cell (r, c) is at r × width + c.
            const db::Value& v = table.cells[size_t(r * width + c)];
            const int row = int(r) + 1;
            // Null cells are left blank instead of written as zero.
            if (v.isNull())
                continue;
            if (v.type() == db::Type::DateTime) {
                rows.writeDateTime(row, int(c), v.toDateTime());
            } else if (v.type() == db::Type::Integer || v.type() == db::Type::Double) {
                // The cast is only meaningful at c >= firstFigure, which the next test requires.
                const auto figure = Figura(c - firstFigure);
                const bool weight = c >= firstFigure && (figure == deboning_yield::PesoEntrada ||
                                                         figure == deboning_yield::PesoRendimento ||
                                                         figure == deboning_yield::VariacaoKg);
                // Key number columns get "0", weight figures get "#,##0.000", and other figures
                // get "0.00".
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
    charts.writeText(0, 0, Texto::tr("Início"));
    charts.writeText(0, 1, Texto::tr("Fim"));
    charts.setColumnWidth(0, 12);
    charts.setColumnWidth(1, 12);
    // Period start and end days fill rows 1 to periods. Row 0 holds the captions.
    for (int p = 0; p < periods; ++p) {
        charts.writeDateTime(p + 1, 0, t.periodos[size_t(p)].inicio);
        charts.writeDateTime(p + 1, 1, t.periodos[size_t(p)].fim);
    }
    // keys holds the operation|family|raw-material combinations already charted, so each distinct
    // one gets exactly one chart.
    QStringList keys;
    int column = 2;
    for (const deboning_yield::LinhaTendencia& l : t.linhas) {
        // Only product-type lines are charted.
        if (l.tipo != deboning_yield::kTipoProduto)
            continue;
        const QString key =
            l.operacao + '|' + l.codigoFamilia.toString() + '|' + l.tipoMateriaPrima;
        if (keys.contains(key))
            continue;
        keys << key;
        const QString title = QStringLiteral("%1 - %2 - %3")
                                  .arg(deboning_yield::valorImpresso(l.operacao), l.nomeFamilia,
                                       deboning_yield::valorImpresso(l.tipoMateriaPrima));
        const QString realName = Texto::tr("Rendimento real");
        const QString targetName = Texto::tr("Rendimento ponderado");
        charts.writeText(0, column, title + QStringLiteral(": ") + realName);
        charts.writeText(0, column + 1, title + QStringLiteral(": ") + targetName);
        // This gathers every period's product line for the same operation, family and raw-material
        // type into this chart's two columns.
        for (const deboning_yield::LinhaTendencia& m : t.linhas) {
            if (m.tipo != deboning_yield::kTipoProduto || m.operacao != l.operacao ||
                !(m.codigoFamilia == l.codigoFamilia) || m.tipoMateriaPrima != l.tipoMateriaPrima)
                continue;
            for (const auto& [offset, figure] :
                 {std::pair{0, deboning_yield::RendimentoReal},
                  std::pair{1, deboning_yield::RendimentoPonderado}}) {
                double value = 0;
                // A figure that is not a number leaves its cell blank, so the chart shows a gap
                // for that period.
                if (m.figuras[figure].tryToDouble(value))
                    charts.writeNumber(m.periodo + 1, column + offset, value,
                                       {QStringLiteral("0.00"), false, QColor()});
            }
        }
        output::XlsxLineChart chart;
        chart.title = title;
        chart.valueAxisTitle = Texto::tr("Rendimento (%)");
        // Both the categories and the series span rows 1 to max(1, periods). The max keeps the
        // range valid when there are no periods.
        chart.categories = {chartsName, 1, std::max(1, periods), 0};
        chart.series = {{realName, {chartsName, 1, std::max(1, periods), column}},
                        {targetName, {chartsName, 1, std::max(1, periods), column + 1}}};
        // Charts go below the data. The first is at row periods + 3 and each next one 18 rows
        // lower, so 4 periods give rows 7, 25, 43.
        file.insertLineChart(charts, periods + 3 + 18 * (int(keys.size()) - 1), 0, chart);
        // Each chart takes two data columns, real and weighted.
        column += 2;
    }
    file.commit();
}

int trend(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        Texto::tr("Tendência do rendimento real contra o ponderado, período a período."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("trend"), QString());
    addFilterOptions(parser);
    addValueOption(parser, "reception", "N", Texto::tr("recepção de produto (0 = todas)"), "0");
    addValueOption(parser, "by", "week|month",
                   Texto::tr("períodos: week (semanas) ou month (meses)"), "week");
    addPageOptions(parser, "csv|pdf|png|xlsx", "csv");
    // The only positional allowed is "trend".
    if (!parseCommand(parser, args))
        return Ok;

    // Every argument is checked before the plant is opened.
    const auto [format, output] =
        formatAndOutput(parser, {"csv", "pdf", "png", "xlsx"},
                        Texto::tr("Formato desconhecido: '%1' (csv, pdf, png ou xlsx)"), "csv");
    const double dpi = dpiOption(parser);
    const QString by = parser.value(QStringLiteral("by"));
    if (by != QLatin1String("week") && by != QLatin1String("month"))
        throw BadArgument(Texto::tr("--by deve ser week ou month: '%1'").arg(by));
    // Only "week" and "month" reach this point.
    const auto periodicidade = by == QLatin1String("week") ? deboning_yield::Periodicidade::Semana
                                                           : deboning_yield::Periodicidade::Mes;

    deboning_yield::ParametrosRelatorio p;
    p.filtros = readFilters(parser, &p.textoOrdens);
    p.recepcaoProduto = numberOption(parser, QStringLiteral("reception"));
    p.quebraContrato = parser.isSet(QStringLiteral("contract"));
    const engine::FillOptions options = fillOptions(parser);

    db::Database database;
    openSession(database, parser, p.filtros.empresa, parser.value(QStringLiteral("user")));
    checkLine(p.filtros);
    // lerTendencia reads from the session opened above.
    const deboning_yield::Tendencia tendencia = deboning_yield::lerTendencia(p, periodicidade);

    if (format == QLatin1String("csv")) {
        db::Query table;
        // Wrapping the table in a Query lets the shared CSV writer be reused.
        table.openWith(deboning_yield::tabelaTendencia(tendencia));
        writeCsvOutput(table, output, qsizetype(tendencia.linhas.size()));
        return Ok;
    }
    if (format == QLatin1String("xlsx")) {
        {
            const WriterNotesHeld notes;
            writeTrendXlsx(tendencia, output);
        }
        closingLine(output)
            << Texto::tr("%1 linha(s) gravada(s) em %2").arg(tendencia.linhas.size()).arg(output)
            << "\n";
        return Ok;
    }
    // pdf and png go through the same writer as render.
    return writeDocument(deboning_yield::documentoTendencia(tendencia, options), format, output,
                         dpi);
}

// ---- trace: the rows behind the printed lines ----

// The trace's rows as CSV, written as they come: to standard output, or to a file that takes
// the target's place once complete.
class TraceCsv : public deboning_yield::DestinoRastreio {
  public:
    // An empty output becomes "-", standard output. The header is buffered at once.
    TraceCsv(const QString& output, bool contrato)
        : path_(output.isEmpty() ? QStringLiteral("-") : output), contrato_(contrato) {
        start();
    }
    void linha(const deboning_yield::LinhaRastreio& l) override {
        // cells_ is reused from row to row instead of being rebuilt.
        cells_.clear();
        deboning_yield::celulasRastreio(l, contrato_, cells_);
        for (size_t c = 0; c < cells_.size(); ++c) {
            if (c > 0)
                buffer_ += ',';
            // Rows of a line mostly share their day: its text is made once.
            if (cells_[c].type() == db::Type::DateTime) {
                // The date text is rebuilt only when the day changes from the previous DateTime
                // cell.
                if (!(cells_[c] == lastDay_)) {
                    lastDay_ = cells_[c];
                    lastDayText_.clear();
                    appendCsvField(lastDayText_, lastDay_);
                }
                buffer_ += lastDayText_;
            } else {
                appendCsvField(buffer_, cells_[c]);
            }
        }
        buffer_ += '\n';
        ++rows_;
        // Output is written once the buffer reaches 1 MiB, which keeps memory bounded on long
        // traces.
        if (buffer_.size() >= (1 << 20))
            flush();
    }
    void recomecar() override {
        // Bytes already sent to output written in place cannot be taken back, so a restart after a
        // write is an error. Otherwise the output starts over.
        if (file_->inPlace() && written_)
            throw core::Error(
                Texto::tr("A leitura da planta recomeçou depois de linhas já "
                          "escritas na saída: rode o comando de novo."));
        // Resetting drops the unfinished output before a new one is opened.
        file_.reset();
        start();
    }
    // Rows still buffered are written before the output is committed.
    void commit() {
        flush();
        file_->commit();
    }
    qsizetype rows() const { return rows_; }

  private:
    void start() {
        // Text queued in out() is flushed before the output opens, since the output may share
        // standard output.
        out().flush();
        file_.emplace(path_);
        buffer_.clear();
        // Rows are counted from zero again on each start or restart.
        rows_ = 0;
        QStringList names;
        for (const auto& column : deboning_yield::colunasRastreio(contrato_))
            names << column.first;
        buffer_ = names.join(QLatin1Char(',')).toUtf8() + '\n';
    }
    void flush() {
        file_->write(buffer_);
        // Once set, the flag stays true for the rest of the run.
        written_ = written_ || !buffer_.isEmpty();
        buffer_.clear();
    }

    QString path_;
    bool contrato_;
    std::optional<core::OutputFile> file_;
    QByteArray buffer_;
    std::vector<db::Value> cells_;
    db::Value lastDay_;
    QByteArray lastDayText_;
    qsizetype rows_ = 0;
    bool written_ = false;
};

// The trace's rows into a workbook written row by row in constant memory.
class TraceXlsx : public deboning_yield::DestinoRastreio {
  public:
    // The workbook writer is opened in the constructor, with a header drawn from the trace
    // columns.
    TraceXlsx(const QString& output, bool contrato) : path_(output), contrato_(contrato) {
        start();
    }
    void linha(const deboning_yield::LinhaRastreio& l) override {
        cells_.clear();
        deboning_yield::celulasRastreio(l, contrato_, cells_);
        // Each row goes straight to the writer, and nothing is kept here.
        writer_->addRow(cells_);
    }
    // A restart discards the workbook and opens a new one from the start.
    void recomecar() override {
        writer_.reset();
        start();
    }
    void commit() { writer_->commit(); }
    // The row count comes from the writer.
    int rows() const { return writer_->rows(); }

  private:
    void start() {
        writer_.emplace(path_, QStringLiteral("Relatório"), true,
                        deboning_yield::colunasRastreio(contrato_));
    }

    QString path_;
    bool contrato_;
    std::optional<output::XlsxRowWriter> writer_;
    std::vector<db::Value> cells_;
};

int trace(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        Texto::tr("Lista as pesagens, lotes, condenações e entradas de estoque que formam cada "
                  "linha impressa do relatório Rendimento Desossa."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("trace"), QString());
    addFilterOptions(parser);
    addValueOption(parser, "reception", "N", Texto::tr("recepção de produto (0 = todas)"), "0");
    addValueOption(parser, "product", "CODIGO", Texto::tr("só as linhas deste produto"), "");
    parser.addOption({QStringLiteral("contract"),
                      Texto::tr("quebra a produção por contrato de venda de exportação")});
    addValueOption(parser, "format", "csv|xlsx", Texto::tr("formato de saída"), "csv");
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                      Texto::tr("arquivo de saída"),
                      QStringLiteral("ARQUIVO")});
    // The only positional allowed is "trace".
    if (!parseCommand(parser, args))
        return Ok;

    // Every argument is checked before the plant is opened.
    const auto [format, output] = formatAndOutput(
        parser, {"csv", "xlsx"}, Texto::tr("Formato desconhecido: '%1' (csv ou xlsx)"), "csv");
    // Without --product, produto stays empty and every product's lines are traced.
    std::optional<double> produto;
    if (parser.isSet(QStringLiteral("product")))
        produto = numberOption(parser, QStringLiteral("product"));

    deboning_yield::ParametrosRelatorio p;
    p.filtros = readFilters(parser, &p.textoOrdens);
    p.recepcaoProduto = numberOption(parser, QStringLiteral("reception"));
    p.quebraContrato = parser.isSet(QStringLiteral("contract"));

    db::Database database;
    // No user is set, since trace prints no footer.
    openSession(database, parser, p.filtros.empresa, QString());
    checkLine(p.filtros);
    deboning_yield::completarParametros(p);
    deboning_yield::RecorteRastreio recorte;
    recorte.produto = produto;
    qsizetype linhas = 0;
    if (format == QLatin1String("xlsx")) {
        // The destination is created outside the notes scope. Its restart and commit notes are
        // held only during the trace and the commit.
        TraceXlsx destino(output, p.quebraContrato);
        {
            const WriterNotesHeld notes;
            deboning_yield::rastrear(p, recorte, destino);
            destino.commit();
        }
        // The row count is read after the notes are replayed.
        linhas = destino.rows();
    } else {
        TraceCsv destino(output, p.quebraContrato);
        deboning_yield::rastrear(p, recorte, destino);
        destino.commit();
        linhas = destino.rows();
        // When the rows went to standard output, no closing line is written.
        if (output.isEmpty() || core::isStandardOutput(output))
            return Ok;
    }
    closingLine(output) << Texto::tr("%1 linha(s) gravada(s) em %2").arg(linhas).arg(output)
                        << "\n";
    return Ok;
}

// Qt's notes about the session (no runtime folder and the like) are not the tool's errors:
// a failed render prints one line.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Installed only for render and trend. Only fatal and critical messages get through, one line
    // each.
    if (type == QtFatalMsg || type == QtCriticalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// One line whatever the message holds.
QString oneLine(QString message) {
    // Newlines become spaces and simplified() collapses runs of whitespace, so "a\n\n  b" becomes
    // "a b".
    message.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return message.simplified();
}

// The session's language, read before the command's own arguments so that every message
// is in it: "--language N" or "--language=N" anywhere, Portuguese (1) by default.
int languageOf(const QStringList& args) {
    QString text = QStringLiteral("1");
    // Scanning starts at 2, skipping the program and command names. A later --language replaces an
    // earlier one.
    for (qsizetype i = 2; i < args.size(); ++i) {
        // A trailing "--language" with no value keeps whatever was found before it.
        if (args.at(i) == QLatin1String("--language") && i + 1 < args.size())
            text = args.at(i + 1);
        else if (args.at(i).startsWith(QLatin1String("--language=")))
            text = args.at(i).mid(11);
    }
    bool ok = false;
    const int language = text.toInt(&ok);
    // The throw happens before setActiveLanguage, so this message stays in the default language
    // and exits 1.
    if (!ok || !services::LanguageDispatcher::isLanguage(language))
        throw BadArgument(
            Texto::tr("--language inválido: '%1' (1 português, 2 espanhol, 3 inglês)").arg(text));
    return language;
}

void printUsage() {
    // The usage goes to err(), which run() points at standard output when --help is asked.
    err() << Texto::tr("uso:") << " norva-desossa make-demo DIR|" << Texto::tr("CONEXAO")
          << " [--scale X] [--seed N] [--force]\n"
          << "     norva-desossa info DIR|" << Texto::tr("CONEXAO") << " [--check]\n"
          << "     norva-desossa copy " << Texto::tr("ORIGEM DESTINO") << " [--force]\n"
          << "     norva-desossa query --db DIR --company N --from AAAA-MM-DD --to "
             "AAAA-MM-DD [--line N] [--family N] [--lot N] [--mother N] "
             "[--orders N,N,...] [--by-slaughter-line] [--order C|R] [--format csv] "
             "main|production|contract\n"
          << "     norva-desossa render --db DIR --company N --from AAAA-MM-DD --to "
             "AAAA-MM-DD [--reception N] [--contract] [--user "
          << Texto::tr("NOME") << "] [--printed-at 'AAAA-MM-DD HH:MM'] "
          << "[--format pdf|png|xlsx|elements] [--dpi N] [-o " << Texto::tr("ARQUIVO") << "]\n"
          << "     norva-desossa trend --db DIR --company N --from AAAA-MM-DD --to "
             "AAAA-MM-DD [--reception N] [--by week|month] [--contract] "
             "[--format csv|pdf|png|xlsx] [--dpi N] [-o "
          << Texto::tr("ARQUIVO") << "]\n"
          << "     norva-desossa trace --db DIR --company N --from AAAA-MM-DD --to AAAA-MM-DD "
             "[--reception N] [--product "
          << Texto::tr("CODIGO") << "] [--contract] [--format csv|xlsx] [-o "
          << Texto::tr("ARQUIVO") << "]\n"
          << Texto::tr(
                 "Todos os comandos aceitam --language N (1 português, 2 espanhol, "
                 "3 inglês) e --help.")
          << "\n";
}

// Any word that matches none of the commands below ends in BadArgument or the usage.
int run(const QString& command, const QStringList& args) {
    if (command == QLatin1String("make-demo"))
        return makeDemo(args);
    if (command == QLatin1String("info"))
        return info(args);
    if (command == QLatin1String("query"))
        return query(args);
    if (command == QLatin1String("copy"))
        return copy(args);
    if (command == QLatin1String("render"))
        return render(args);
    if (command == QLatin1String("trend"))
        return trend(args);
    if (command == QLatin1String("trace"))
        return trace(args);
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        // Asked for, the usage is the output; nothing else is written after it.
        err().flush();
        // err() stays pointed at standard output for the rest of the run.
        err().setDevice(&standardOutput());
        printUsage();
        err().flush();
        return Ok;
    }
    // With no command at all, the usage goes to stderr and the exit status is 1.
    if (command.isEmpty()) {
        printUsage();
        return BadArguments;
    }
    throw BadArgument(
        Texto::tr("comando desconhecido (make-demo, info, copy, query, render, trend "
                  "ou trace; veja norva-desossa --help)"));
}

// The plants a command names, for the engine's messages: --db, or the folders or servers
// given as the command's arguments (make-demo, info, copy).
QStringList plantsOf(const QStringList& args) {
    QStringList named;
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // --db wins outright and ends the scan, whatever words came before it.
        if (arg == QLatin1String("--db") && i + 1 < args.size())
            return {args.at(i + 1)};
        if (arg.startsWith(QLatin1String("--db=")))
            return {arg.mid(5)};
        // Options are skipped. The three that take a separate value also skip that value, so
        // "--seed 7" is not counted as a plant.
        if (arg.startsWith(QLatin1Char('-'))) {
            // The options of make-demo, info and copy that take a value.
            if (!arg.contains(QLatin1Char('=')) &&
                (arg == QLatin1String("--scale") || arg == QLatin1String("--seed") ||
                 arg == QLatin1String("--language")))
                ++i;
            continue;
        }
        // Any other word is a plant. "copy a b" gives "a" and "b".
        named << arg;
    }
    return named;
}

// The engine's own text, after what it is about: the plant's files or its server.
QString aboutPlant(const QStringList& plants, const QString& engineText) {
    QStringList shown;
    // A server's description quotes its own parts.
    for (const QString& plant : plants)
        shown << (db::isServerText(plant) ? db::describeConnection(plant)
                                          : QStringLiteral("'%1'").arg(plant));
    // A single server names the server. A single folder names the plant's files.
    if (plants.size() == 1 && db::isServerText(plants.first()))
        return Texto::tr("Erro do servidor da planta (%1): %2").arg(shown.first(), engineText);
    if (plants.size() == 1)
        return Texto::tr("Erro nos arquivos da planta %1: %2").arg(shown.first(), engineText);
    // With no plant found, the engine text is shown with only a generic prefix.
    if (plants.isEmpty())
        return Texto::tr("Erro do banco de dados: %1").arg(engineText);
    // Several plants are joined with " ou ", as in copy's source and target.
    return Texto::tr("Erro do banco de dados de %1: %2")
        .arg(shown.join(Texto::tr(" ou ")), engineText);
}

}  // namespace

int main(int argc, char** argv) {
    // Only render and trend need the GUI application, and only for drawing pages.
    const bool rendering =
        argc > 1 && (qstrcmp(argv[1], "render") == 0 || qstrcmp(argv[1], "trend") == 0);
    // Rendering needs fonts but no display.
    if (rendering && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's notes are quieted only for the rendering commands.
    if (rendering)
        qInstallMessageHandler(quietMessages);
    // Other commands use the lighter core application, which needs no display.
    std::unique_ptr<QCoreApplication> app = rendering
                                                ? std::make_unique<QGuiApplication>(argc, argv)
                                                : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("norva-desossa"));
    const QStringList args = QCoreApplication::arguments();
    // With no command word, command is empty and run() prints the usage.
    const QString command = args.size() > 1 ? args.at(1) : QString();
    // A failure is one line, the command first.
    const auto fail = [&](const QString& message) {
        // out() is flushed first so standard output text is not left behind after the failure
        // line.
        out().flush();
        err() << "norva-desossa " << command << ": " << oneLine(message) << "\n";
        err().flush();
    };
    // A reader that went away is a failed write, not a silent end; an interrupted run leaves
    // no temporary file behind.
    std::signal(SIGPIPE, SIG_IGN);
    core::removeTemporariesOnSignals();
    services::LanguageDispatcher languages;
    try {
        // The language is set before run(), so the parser's help and errors are in it.
        languages.setActiveLanguage(languageOf(args));
        const int status = run(command, args);
        // The stream is flushed and then the device's error is checked, so a write failure that
        // happens only at flush time still fails the run.
        out().flush();
        // A non-zero error is an errno value, reported as a write failure on "-".
        if (const int error = standardOutput().error())
            throw core::WriteError(
                core::cannotWriteMessage(QStringLiteral("-"), core::systemReason(error)));
        return status;
    } catch (const BadArgument& e) {
        fail(e.message());
        return BadArguments;
    } catch (const db::EngineError& e) {
        // Engine errors are prefixed with the plant they concern, found from the raw arguments.
        fail(aboutPlant(plantsOf(args), e.message()));
    } catch (const std::exception& e) {
        fail(core::messageOf(e));
    }
    // Both the engine and std::exception handlers end here, with exit status 3.
    return Failed;
}
