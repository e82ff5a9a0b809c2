// Command-line tool of the deboning-yield module: builds the demo plant database, reads report
// data, renders the report and its yield trend without a display. Every command speaks the
// session's language (--language) and ends with 0, 1 for bad arguments or 3 for a failure of
// the plant, the report or the output file. The commands are one file each; their options are
// declared once (options.h) for the parser, the help and the completion.
#include <QCoreApplication>
#include <QGuiApplication>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>

#include "commands.h"
#include "core/error.h"
#include "core/output_file.h"
#include "core/version.h"
#include "db/errors.h"
#include "db/postgres_driver.h"
#include "options.h"
#include "output.h"
#include "services/language_dispatcher.h"

using namespace norva;
using namespace norva::desossa;

namespace norva::desossa {

const std::vector<Command>& commands() {
    static const std::vector<Command> all = {makeDemoCommand(), infoCommand(),   copyCommand(),
                                             queryCommand(),    renderCommand(), trendCommand(),
                                             traceCommand()};
    return all;
}

}  // namespace norva::desossa

namespace {

// Qt's notes about the session (no runtime folder and the like) are not the tool's errors:
// a failed render prints one line.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg || type == QtCriticalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// One line whatever the message holds.
QString oneLine(QString message) {
    message.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return message.simplified();
}

// The session's language, read before the command's own arguments so that every message
// is in it: "--language N" or "--language=N" anywhere, Portuguese (1) by default.
int languageOf(const QStringList& args) {
    QString text = QStringLiteral("1");
    for (qsizetype i = 2; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--language") && i + 1 < args.size())
            text = args.at(i + 1);
        else if (args.at(i).startsWith(QLatin1String("--language=")))
            text = args.at(i).mid(11);
    }
    bool ok = false;
    const int language = text.toInt(&ok);
    if (!ok || !services::LanguageDispatcher::isLanguage(language))
        throw BadArgument(
            Texto::tr("--language inválido: '%1' (1 português, 2 espanhol, 3 inglês)").arg(text));
    return language;
}

int run(const QString& command, const QStringList& args) {
    if (const Command* found = findCommand(command)) {
        QCommandLineParser parser;
        if (!parse(*found, parser, args))
            return Ok;
        return found->run(parser);
    }
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        // Asked for, the usage is the output.
        out() << usageText();
        return Ok;
    }
    if (command == QLatin1String("--version")) {
        out() << "norva-desossa (" NORVA_PRODUCT_NAME ") " NORVA_VERSION "\n";
        return Ok;
    }
    // Not in the usage: the script that the package installs for bash.
    if (command == QLatin1String("--completion") && args.value(2) == QLatin1String("bash")) {
        out() << bashCompletion();
        return Ok;
    }
    if (command.isEmpty()) {
        err() << usageText();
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
        if (arg == QLatin1String("--db") && i + 1 < args.size())
            return {args.at(i + 1)};
        if (arg.startsWith(QLatin1String("--db=")))
            return {arg.mid(5)};
        if (arg.startsWith(QLatin1Char('-'))) {
            // The options of make-demo, info and copy that take a value.
            if (!arg.contains(QLatin1Char('=')) &&
                (arg == QLatin1String("--scale") || arg == QLatin1String("--seed") ||
                 arg == QLatin1String("--language")))
                ++i;
            continue;
        }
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
    if (plants.size() == 1 && db::isServerText(plants.first()))
        return Texto::tr("Erro do servidor da planta (%1): %2").arg(shown.first(), engineText);
    if (plants.size() == 1)
        return Texto::tr("Erro nos arquivos da planta %1: %2").arg(shown.first(), engineText);
    if (plants.isEmpty())
        return Texto::tr("Erro do banco de dados: %1").arg(engineText);
    return Texto::tr("Erro do banco de dados de %1: %2")
        .arg(shown.join(Texto::tr(" ou ")), engineText);
}

// The arguments with the command second: a --language given before it ("norva-desossa
// --language 3 --help") is moved after it.
QStringList commandFirst(QStringList args) {
    QStringList language;
    while (args.size() > 1) {
        if (args.at(1) == QLatin1String("--language") && args.size() > 2) {
            language << args.takeAt(1) << args.takeAt(1);
        } else if (args.at(1).startsWith(QLatin1String("--language="))) {
            language << args.takeAt(1);
        } else {
            break;
        }
    }
    if (!language.isEmpty() && args.size() == 1)
        args << QString();  // no command: the usage, in that language
    args += language;
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList raw;
    for (int i = 0; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    const QString first = commandFirst(raw).value(1);
    const bool rendering = first == QLatin1String("render") || first == QLatin1String("trend");
    // Rendering needs fonts but no display.
    if (rendering && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (rendering)
        qInstallMessageHandler(quietMessages);
    std::unique_ptr<QCoreApplication> app = rendering
                                                ? std::make_unique<QGuiApplication>(argc, argv)
                                                : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("norva-desossa"));
    const QStringList args = commandFirst(QCoreApplication::arguments());
    const QString command = args.size() > 1 ? args.at(1) : QString();
    // A failure is one line, the command first.
    const auto fail = [&](const QString& message) {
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
        languages.setActiveLanguage(languageOf(args));
        const int status = run(command, args);
        out().flush();
        if (const int error = standardOutput().error())
            throw core::WriteError(
                core::cannotWriteMessage(QStringLiteral("-"), core::systemReason(error)));
        return status;
    } catch (const BadArgument& e) {
        fail(e.message());
        return BadArguments;
    } catch (const db::EngineError& e) {
        fail(aboutPlant(plantsOf(args), e.message()));
    } catch (const std::exception& e) {
        fail(core::messageOf(e));
    }
    return Failed;
}
