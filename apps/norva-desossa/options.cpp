/*
 * Turns each command's Option and Positional declarations into a QCommandLineParser setup, a
 * per-command help and the tool-wide usage, and reads typed values back out of the parsed command
 * line. Declared texts stay Portuguese source strings and pass through translate in the
 * "norva_desossa" context only when shown, so help and usage follow the session language. parse
 * must run first. The value readers (numbers, codes, dates, filters, format and output, dpi,
 * emission time) then turn each bad value into BadArgument, which maps to exit status 1.
 */
#include "options.h"

#include <unistd.h>

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <cmath>

#include "core/output_file.h"
#include "output.h"
#include "reports/deboning_yield/report_data.h"

namespace norva::desossa {

namespace {

// A declared text in the session's language.
QString translated(const char* text) {
    // The context must equal the one in the QT_TRANSLATE_NOOP marks; when no translation is found,
    // Qt returns the source text unchanged.
    return QCoreApplication::translate("norva_desossa", text);
}

}  // namespace

const std::vector<Option>& commonOptions() {
    // Built once; parse and helpText add these after each command's own options, so they appear
    // last in the help.
    static const std::vector<Option> options = {
        {"language", "N",
         QT_TRANSLATE_NOOP("norva_desossa",
                           "idioma das mensagens e do relatório: 1 português, 2 espanhol, "
                           "3 inglês"),
         "1"},
        {"q|quiet", nullptr,
         QT_TRANSLATE_NOOP("norva_desossa", "sem a linha de progresso no terminal")},
        {"h|help", nullptr, QT_TRANSLATE_NOOP("norva_desossa", "mostra esta ajuda")},
    };
    return options;
}

QStringList namesOf(const Option& option) {
    // Names are plain Latin-1. "db" gives one name; "o|output" gives two, the first of which the
    // synopsis shows.
    return QString::fromLatin1(option.names).split(QLatin1Char('|'));
}

namespace {

// "-o, --output ARQUIVO", "--db DIR".
QString spelled(const Option& option, bool all) {
    QStringList shown;
    for (const QString& name : namesOf(option))
        shown << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    QString text = all ? shown.join(QStringLiteral(", ")) : shown.first();
    if (option.value)
        text += QLatin1Char(' ') + translated(option.value);
    return text;
}

// A value placeholder with a space in it is quoted in the usage, as it is typed.
QString synopsisOf(const Option& option) {
    QString text = spelled(option, false);
    if (option.value && translated(option.value).contains(QLatin1Char(' '))) {
        // Names contain no spaces, so the first space follows the name and the quotes wrap only
        // the placeholder: --printed-at "AAAA-MM-DD HH:MM".
        const qsizetype space = text.indexOf(QLatin1Char(' '));
        text = text.left(space + 1) + QLatin1Char('"') + text.mid(space + 1) + QLatin1Char('"');
    }
    // Only options marked required appear without brackets.
    return option.required ? text : QLatin1Char('[') + text + QLatin1Char(']');
}

// Lines of "  NAME   help", the help column aligned.
QString table(const std::vector<std::pair<QString, QString>>& rows) {
    // The name column is as wide as the longest name plus two spaces. With names "DIR" and "--db
    // DIR", "DIR" is padded to 10 characters.
    qsizetype width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    QString text;
    for (const auto& [name, help] : rows)
        text += QStringLiteral("  ") + name.leftJustified(width + 2) + help + QLatin1Char('\n');
    return text;
}

}  // namespace

// Concatenates the groups in the given order and keeps duplicates as they are.
std::vector<Option> join(std::initializer_list<std::vector<Option>> groups) {
    std::vector<Option> all;
    for (const auto& group : groups)
        all.insert(all.end(), group.begin(), group.end());
    return all;
}

std::vector<Option> filterOptions(bool reception) {
    std::vector<Option> options = {
        {"db", "DIR", QT_TRANSLATE_NOOP("norva_desossa", "pasta da planta"), "", true},
        {"company", "N", QT_TRANSLATE_NOOP("norva_desossa", "empresa"), "", true},
        {"from", QT_TRANSLATE_NOOP("norva_desossa", "AAAA-MM-DD"),
         QT_TRANSLATE_NOOP("norva_desossa", "primeira data de programação"), "", true},
        {"to", QT_TRANSLATE_NOOP("norva_desossa", "AAAA-MM-DD"),
         QT_TRANSLATE_NOOP("norva_desossa", "última data de programação"), "", true},
        {"line", "N", QT_TRANSLATE_NOOP("norva_desossa", "linha de produção (0 = todas)"), "0"},
        {"family", "N", QT_TRANSLATE_NOOP("norva_desossa", "família (0 = todas)"), "0"},
        {"lot", "N", QT_TRANSLATE_NOOP("norva_desossa", "lote (0 = todos)"), "0"},
        {"mother", "N", QT_TRANSLATE_NOOP("norva_desossa", "ordem de produção mãe (0 = todas)"),
         "0"},
        {"orders", "N,N,...",
         QT_TRANSLATE_NOOP("norva_desossa", "ordens de produção, separadas por vírgula")},
        {"by-slaughter-line", nullptr,
         QT_TRANSLATE_NOOP("norva_desossa", "quebra a matéria-prima por classificação de abate")},
        {"order", "C|R",
         QT_TRANSLATE_NOOP("norva_desossa", "ordem dos produtos: C (código) ou R (alfabética)"),
         "C"},
    };
    if (reception)
        options.insert(
            options.begin() + 7,
            {"reception", "N",
             QT_TRANSLATE_NOOP("norva_desossa", "recepção de produto (0 = todas)"), "0"});
    return options;
}

Option contractOption() {
    return {"contract", nullptr,
            QT_TRANSLATE_NOOP("norva_desossa",
                              "quebra a produção por contrato de venda de exportação")};
}

Option outputOption() {
    return {"o|output", QT_TRANSLATE_NOOP("norva_desossa", "ARQUIVO"),
            QT_TRANSLATE_NOOP("norva_desossa", "arquivo de saída (- é a saída padrão)")};
}

// `fallback` becomes --format's default value; `formats` is only the placeholder shown for it.
std::vector<Option> pageOptions(const char* formats, const char* fallback) {
    return {
        {"user", QT_TRANSLATE_NOOP("norva_desossa", "NOME"),
         QT_TRANSLATE_NOOP("norva_desossa", "usuário impresso no rodapé")},
        {"printed-at", QT_TRANSLATE_NOOP("norva_desossa", "AAAA-MM-DD HH:MM"),
         QT_TRANSLATE_NOOP("norva_desossa", "data e hora de emissão impressas")},
        {"format", formats, QT_TRANSLATE_NOOP("norva_desossa", "formato de saída"), fallback},
        {"dpi", "N", QT_TRANSLATE_NOOP("norva_desossa", "resolução das imagens PNG"), "96"},
        outputOption(),
    };
}

const Command* findCommand(const QString& name) {
    // A linear search over commands(); an unknown name gives nullptr.
    for (const Command& command : commands())
        if (name == QLatin1String(command.name))
            return &command;
    return nullptr;
}

bool parse(const Command& command, QCommandLineParser& parser, const QStringList& args) {
    // The command's name is declared as the first positional, so positionalArguments()[0] is the
    // command itself. QCommandLineParser::parse treats args[0] as the program and skips it.
    parser.addPositionalArgument(QString::fromLatin1(command.name), QString());
    for (const Positional& positional : command.positionals)
        parser.addPositionalArgument(translated(positional.name), translated(positional.help));
    // The command's own options come before the common ones, and helpText keeps the same order.
    for (const auto* group : {&command.options, &commonOptions()})
        for (const Option& option : *group) {
            QCommandLineOption added(namesOf(option), translated(option.help));
            if (option.value) {
                added.setValueName(translated(option.value));
                // Only valued options get a default. With an empty fallback, value() returns ""
                // when the option is absent, which readers such as readFilters test for; switches
                // are read with isSet.
                added.setDefaultValue(QString::fromLatin1(option.fallback));
            }
            parser.addOption(added);
        }
    // Unknown options and missing values become BadArgument with Qt's own error text.
    if (!parser.parse(args))
        throw BadArgument(parser.errorText());
    // --help is honoured before the argument count is checked, so it works even alongside stray
    // arguments.
    if (parser.isSet(QStringLiteral("help"))) {
        out() << helpText(command);
        return false;
    }
    const QStringList positional = parser.positionalArguments();
    // Only the command's name is counted here: each command says what its arguments lack.
    if (command.positionals.empty() && positional.size() != 1)
        throw BadArgument(
            Texto::tr("Argumento inesperado: %1").arg(positional.mid(1).join(QLatin1Char(' '))));
    return true;
}

namespace {

QStringList synopsisParts(const Command& command) {
    // Positionals not marked `last` come right after the command name, and the `last` ones after
    // every option.
    QStringList parts = {QStringLiteral("norva-desossa"), QString::fromLatin1(command.name)};
    for (const Positional& positional : command.positionals)
        if (!positional.last)
            parts << translated(positional.name);
    for (const Option& option : command.options)
        parts << synopsisOf(option);
    for (const Positional& positional : command.positionals)
        if (positional.last)
            parts << translated(positional.name);
    return parts;
}

// The synopsis in lines of at most 100 columns after `indent` (the first line's prefix),
// broken between its parts, the next lines indented four more.
QString wrappedSynopsis(const Command& command, qsizetype indent) {
    QString text;
    qsizetype column = indent;
    for (const QString& part : synopsisParts(command)) {
        // The first part is never moved to a new line. Example: with "uso: " (indent 5), a part
        // that would end past column 100 starts a new line indented 9 spaces, and counting resumes
        // from 9.
        if (!text.isEmpty() && column + 1 + part.size() > 100) {
            text += QLatin1Char('\n') + QString(indent + 4, QLatin1Char(' '));
            column = indent + 4;
        } else if (!text.isEmpty()) {
            text += QLatin1Char(' ');
            ++column;
        }
        text += part;
        column += part.size();
    }
    return text;
}

}  // namespace

QString synopsis(const Command& command) {
    return synopsisParts(command).join(QLatin1Char(' '));
}

QString helpText(const Command& command) {
    const QString first = Texto::tr("uso:") + QLatin1Char(' ');
    // Passing the prefix width makes the first line's limit count "uso: ", and later lines line up
    // past it.
    QString text = first + wrappedSynopsis(command, first.size()) + QLatin1Char('\n') +
                   translated(command.description) + QLatin1Char('\n');
    if (!command.positionals.empty()) {
        std::vector<std::pair<QString, QString>> rows;
        for (const Positional& positional : command.positionals)
            rows.emplace_back(translated(positional.name), translated(positional.help));
        text += QLatin1Char('\n') + Texto::tr("Argumentos:") + QLatin1Char('\n') + table(rows);
    }
    std::vector<std::pair<QString, QString>> rows;
    for (const auto* group : {&command.options, &commonOptions()})
        for (const Option& option : *group) {
            QString help = translated(option.help);
            // "(padrão: …)" is added only for valued options with a non-empty fallback, so
            // switches and options that default to "" show none.
            if (option.value && *option.fallback)
                help += QLatin1Char(' ') +
                        Texto::tr("(padrão: %1)").arg(QString::fromLatin1(option.fallback));
            rows.emplace_back(spelled(option, true), help);
        }
    text += QLatin1Char('\n') + Texto::tr("Opções:") + QLatin1Char('\n') + table(rows);
    return text;
}

QString usageText() {
    const QString first = Texto::tr("uso:") + QLatin1Char(' ');
    QString text;
    for (const Command& command : commands())
        text += (text.isEmpty() ? first : QString(first.size(), QLatin1Char(' '))) +
                wrappedSynopsis(command, first.size()) + QLatin1Char('\n');
    text += Texto::tr(
                "Todos os comandos aceitam --language N (1 português, 2 espanhol, 3 inglês), "
                "--quiet e --help; norva-desossa COMANDO --help descreve as opções do comando.") +
            QLatin1Char('\n') + Texto::tr("norva-desossa --version mostra a versão.") +
            QLatin1Char('\n');
    return text;
}

// ---- values ----

// Unqualified in the definitions below, so that the translation tools find their texts'
// context.
using core::DateTime;
using deboning_yield::Codigo;
using deboning_yield::Filtros;
using engine::FillOptions;

double numberOption(const QCommandLineParser& parser, const QString& name) {
    bool ok = false;
    // For an option that was not given, value() returns its declared default, so this also checks
    // defaults such as "0".
    const double value = parser.value(name).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw BadArgument(Texto::tr("--%1 inválido: '%2'").arg(name, parser.value(name)));
    return value;
}

Codigo codeOption(const QCommandLineParser& parser, const QString& name) {
    const double value = numberOption(parser, name);
    // Accepts whole numbers of magnitude up to 9e15, below 2^53, so each accepted value is an
    // exactly representable integer. "3.5" is refused, and so is "1e16".
    if (value != std::trunc(value) || std::abs(value) > 9e15)
        throw BadArgument(Texto::tr("--%1 inválido: '%2'").arg(name, parser.value(name)));
    return Codigo(value);
}

DateTime dateOption(const QCommandLineParser& parser, const QString& name) {
    // Qt::ISODate wants yyyy-MM-dd; a day that does not exist, such as the 30th of February, gives
    // an invalid date and is refused.
    const QDate date = QDate::fromString(parser.value(name), Qt::ISODate);
    if (!date.isValid())
        throw BadArgument(
            Texto::tr("--%1 inválida: '%2' (use AAAA-MM-DD)").arg(name, parser.value(name)));
    return core::DateTime::fromQDate(date);
}

Filtros readFilters(const QCommandLineParser& parser, QString* textoOrdens) {
    // --db defaults to "", so emptiness is the test. --company is tested with isSet, so a missing
    // company gets this hint instead of codeOption's "inválido" message for an empty text.
    if (parser.value(QStringLiteral("db")).isEmpty())
        throw BadArgument(Texto::tr("Informe a pasta da planta (--db)."));
    if (!parser.isSet(QStringLiteral("company")))
        throw BadArgument(Texto::tr("Informe a empresa (--company)."));
    deboning_yield::Filtros f;
    f.empresa = codeOption(parser, QStringLiteral("company"));
    f.dataInicial = dateOption(parser, QStringLiteral("from"));
    f.dataFinal = dateOption(parser, QStringLiteral("to"));
    // Compares whole days; a range of a single day (from equal to to) is allowed.
    if (f.dataInicial.days() > f.dataFinal.days())
        throw BadArgument(Texto::tr("--from depois de --to."));
    f.linha = codeOption(parser, QStringLiteral("line"));
    f.familia = codeOption(parser, QStringLiteral("family"));
    f.lote = codeOption(parser, QStringLiteral("lot"));
    f.opMae = codeOption(parser, QStringLiteral("mother"));
    f.quebraLinhaAbate = parser.isSet(QStringLiteral("by-slaughter-line"));
    // Upper-cased first, so "r" is accepted; an error message shows the upper-cased text.
    const QString order = parser.value(QStringLiteral("order")).toUpper();
    if (order != QLatin1String("C") && order != QLatin1String("R"))
        throw BadArgument(Texto::tr("--order deve ser C ou R: '%1'").arg(order));
    f.ordenaPor = order.at(0);
    QStringList lista;
    // Splitting an absent --orders gives one empty item, which is skipped. "12, ,7," yields the
    // orders 12 and 7.
    for (const QString& ordem : parser.value(QStringLiteral("orders")).split(QLatin1Char(','))) {
        if (ordem.trimmed().isEmpty())
            continue;
        try {
            f.ordens.push_back(deboning_yield::paraInteiro(ordem.trimmed()));
        } catch (const core::Error& e) {
            // paraInteiro's core::Error is re-raised as BadArgument, so a bad order number exits
            // with status 1, not 3.
            throw BadArgument(e.message());
        }
        lista << ordem.trimmed();
    }
    if (textoOrdens)
        *textoOrdens = lista.join(QLatin1Char('\n'));
    return f;
}

std::pair<QString, QString> formatAndOutput(const QCommandLineParser& parser,
                                            std::initializer_list<const char*> formats,
                                            const QString& unknown, const char* toStdout) {
    const QString format = parser.value(QStringLiteral("format"));
    // The format must match one of `formats` exactly, case included.
    if (std::none_of(formats.begin(), formats.end(),
                     [&](const char* f) { return format == QLatin1String(f); }))
        throw BadArgument(unknown.arg(format));
    const QString output = parser.value(QStringLiteral("output"));
    // An empty -o is allowed only for the `toStdout` format; every other format must name a file.
    if (output.isEmpty() && format != QLatin1String(toStdout))
        throw BadArgument(Texto::tr("Informe o arquivo de saída (-o)."));
    const bool text = format == QLatin1String("csv") || format == QLatin1String("elements");
    // Only csv and elements are text. Any other format aimed at standard output is refused while
    // stdout is a terminal, but allowed when it is redirected.
    if (core::isStandardOutput(output) && !text && ::isatty(STDOUT_FILENO))
        throw BadArgument(Texto::tr("O formato %1 não é escrito num terminal: redirecione a saída "
                                    "padrão ou informe um arquivo com -o.")
                              .arg(format));
    return {format, output};
}

double dpiOption(const QCommandLineParser& parser) {
    const double dpi = numberOption(parser, QStringLiteral("dpi"));
    // Both ends are inclusive: 10 and 1200 pass, 9.5 does not.
    if (dpi < 10 || dpi > 1200)
        throw BadArgument(Texto::tr("--dpi fora de 10 a 1200: %1").arg(dpi));
    return dpi;
}

FillOptions fillOptions(const QCommandLineParser& parser) {
    engine::FillOptions options;
    // Without --printed-at, the engine's default FillOptions are returned unchanged. The text must
    // match "yyyy-MM-dd HH:mm" exactly, seconds not included.
    if (parser.isSet(QStringLiteral("printed-at"))) {
        const QDateTime at = QDateTime::fromString(parser.value(QStringLiteral("printed-at")),
                                                   QStringLiteral("yyyy-MM-dd HH:mm"));
        if (!at.isValid())
            throw BadArgument(Texto::tr("--printed-at inválida: '%1' (use AAAA-MM-DD HH:MM)")
                                  .arg(parser.value(QStringLiteral("printed-at"))));
        options.printDateTime = core::DateTime::fromQDateTime(at);
    }
    return options;
}

bool quiet(const QCommandLineParser& parser) {
    return parser.isSet(QStringLiteral("quiet"));
}

}  // namespace norva::desossa
