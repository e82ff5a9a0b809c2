// The tool's options in one place: each command declares its positional arguments and options
// (name, placeholder, help text); the parser, the help, the usage and the shell completion are
// made from those declarations, so none of them can drift from the others.
#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/datetime.h"
#include "core/error.h"
#include "report_engine/report.h"
#include "reports/deboning_yield/report_data.h"

namespace norva::desossa {

// The tool's texts, in the session's language.
struct Texto {
    Q_DECLARE_TR_FUNCTIONS(norva_desossa)
};

enum ExitCode { Ok = 0, BadArguments = 1, Failed = 3 };

// A wrong argument: exit status 1, where any other failure is 3.
class BadArgument : public core::Error {
  public:
    using core::Error::Error;
};

// An option as a command declares it. Texts are Portuguese source texts, translated when shown
// (QT_TRANSLATE_NOOP in the context "norva_desossa").
struct Option {
    const char* names;            // "db", or "o|output" for a short and a long name
    const char* value = nullptr;  // placeholder of the value; none for a switch
    const char* help = "";        // what it does
    const char* fallback = "";    // the value when not given
    bool required = false;        // shown without brackets in the usage
};

// A positional argument: shown before the options, or after them (`last`).
struct Positional {
    const char* name;  // placeholder, translated
    const char* help;
    bool last = false;
};

struct Command {
    const char* name;
    const char* description;
    std::vector<Positional> positionals;
    std::vector<Option> options;  // the command's own, without --language, --quiet, --help
    int (*run)(const QCommandLineParser& parser);
};

// Every command, in the order the usage lists them.
const std::vector<Command>& commands();
const Command* findCommand(const QString& name);

// The options every command takes, after its own: --language, --quiet, --help.
const std::vector<Option>& commonOptions();
// "o|output" → {"o", "output"}.
QStringList namesOf(const Option& option);

// Option groups several commands share.
// --db … --order (query, render, trend, trace), with --reception after --lot when asked.
std::vector<Option> filterOptions(bool reception);
// --user, --printed-at, --format, --dpi, -o (render, trend).
std::vector<Option> pageOptions(const char* formats, const char* fallback);
Option contractOption();
Option outputOption();
std::vector<Option> join(std::initializer_list<std::vector<Option>> groups);

// Parses a command's arguments (args[0] the program, args[1] the command) by its declarations.
// False when --help was given: the help is printed on standard output and the command ends.
// Raises BadArgument on an unknown option, a missing value or a wrong count of arguments.
bool parse(const Command& command, QCommandLineParser& parser, const QStringList& args);

// "norva-desossa render --db DIR … [-o ARQUIVO]", placeholders in the session's language.
QString synopsis(const Command& command);
// A command's help: its usage, what it does, its arguments and options.
QString helpText(const Command& command);
// The tool's usage: every command's synopsis and the options every command takes.
QString usageText();
// The script that completes the commands and options in bash.
QString bashCompletion();

// ---- values ----

double numberOption(const QCommandLineParser& parser, const QString& name);
// A code (company, line, family, lot, mother order, reception): a whole number.
deboning_yield::Codigo codeOption(const QCommandLineParser& parser, const QString& name);
core::DateTime dateOption(const QCommandLineParser& parser, const QString& name);
// The shared filters, the order list as its numbers; `textoOrdens` gets the orders as typed,
// one per line, for the page header.
deboning_yield::Filtros readFilters(const QCommandLineParser& parser,
                                    QString* textoOrdens = nullptr);
// --format, one of `formats` (`unknown` names them), and -o, which only `toStdout` may lack.
std::pair<QString, QString> formatAndOutput(const QCommandLineParser& parser,
                                            std::initializer_list<const char*> formats,
                                            const QString& unknown, const char* toStdout);
double dpiOption(const QCommandLineParser& parser);
// The fill's options: the emission time of --printed-at, when given.
engine::FillOptions fillOptions(const QCommandLineParser& parser);
// --quiet: no progress line.
bool quiet(const QCommandLineParser& parser);

}  // namespace norva::desossa
