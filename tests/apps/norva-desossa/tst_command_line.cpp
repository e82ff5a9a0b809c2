// `norva-desossa` as scripts and users at a terminal meet it: the help and the version on
// standard output with status 0, the usage the README shows, the bash completion, "-o -" for
// the text formats and the progress line, shown only on a terminal.
#include <pty.h>
#include <sys/wait.h>

#include <unistd.h>
#include <csignal>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <vector>

#include "core/version.h"

namespace {

const QString kTool = QStringLiteral(NORVA_DESOSSA_PATH);

// Result of one run. Here `exitCode` stays -1 when the process did not exit normally. In
// onTerminal it also stays -1 when the child was ended by a signal or forkpty failed, since the
// default Run is returned then.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Waits up to 300000 ms. On timeout the process is killed and waited for again so it is reaped; it
// then reports a crash exit, so exitCode is -1. Both streams are read only after the process has
// finished.
Run exec(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// Runs the tool built at NORVA_DESOSSA_PATH with `arguments`; a timeout or crash gives exitCode
// -1.
Run tool(const QStringList& arguments) {
    return exec(kTool, arguments);
}

// The tool with standard input, output and error on a pseudo-terminal: what a user at a
// terminal sees, both streams together.
Run onTerminal(const QStringList& arguments) {
    // `words` owns the bytes that argv points into: argv is built only after `words` is complete,
    // so no reallocation can move them before execv. The program path is in filesystem encoding
    // and the arguments are in UTF-8.
    std::vector<QByteArray> words = {QFile::encodeName(kTool)};
    for (const QString& argument : arguments)
        words.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    // execv needs a null-terminated argument vector.
    argv.push_back(nullptr);
    int master = -1;
    // forkpty gives the child a new pseudo-terminal whose slave is its standard input, output and
    // error. The parent reads everything from `master`, so both streams land in run.out and
    // run.err stays empty.
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    // A failed fork returns the default Run, whose exitCode of -1 fails the caller's status check.
    if (pid < 0)
        return {};
    // In the child, execv takes argv[0] as a path, with no PATH search. If it fails, _exit(127)
    // leaves at once without running the exit handlers of the copied test process.
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Run run;
    char buffer[4096];
    // The terminal is drained before waitpid, so the child never waits on a full terminal buffer
    // while the parent waits for it to end.
    for (;;) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;  // EIO once the child has closed the terminal
        run.out.append(buffer, int(n));
    }
    // This reaps the child only after its terminal has closed; the status then decides exitCode.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(master);
    // A child ended by a signal counts as -1, matching exec's rule for a non-normal exit.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Whitespace runs as one space: a wrapped line reads as the same words.
QString words(const QString& text) {
    // simplified() trims both ends and turns every run of spaces, tabs or newlines into one space,
    // so "a  b\n   c" becomes "a b c".
    return text.simplified();
}

// The usage block of the README, one command a line: continued lines joined, comments off.
QStringList readmeUsage() {
    // The README is found three levels above NORVA_TEST_DIR. If it cannot be opened, the empty
    // list fails the comparison in usageIsTheReadmes.
    QFile file(QStringLiteral(NORVA_TEST_DIR "/../../../README.md"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    // The block read is the first fenced block after the heading. The +4 skips the opening
    // "```\n", and `end` is the closing fence.
    const qsizetype section = text.indexOf(QStringLiteral("## The command-line tool"));
    const qsizetype start = text.indexOf(QStringLiteral("```\n"), section) + 4;
    const qsizetype end = text.indexOf(QStringLiteral("```"), start);
    QStringList commands;
    QString current;
    for (QString line : text.mid(start, end - start).split(QLatin1Char('\n'))) {
        // Only "#" preceded by three spaces starts a comment, so a "#" inside a command stays part
        // of it.
        const qsizetype comment = line.indexOf(QStringLiteral("   #"));
        if (comment >= 0)
            line.truncate(comment);
        // A line ending in a backslash loses the backslash and is joined to the next line. For
        // example, "norva-desossa render --db DIR \" and "    --format F" become "norva-desossa
        // render --db DIR --format F" once words() collapses the spaces.
        const bool continued = line.trimmed().endsWith(QLatin1Char('\\'));
        current += QLatin1Char(' ') + (continued ? line.trimmed().chopped(1) : line);
        // Blank lines add only spaces, so words() is empty and no command is emitted; a command is
        // emitted only at a line that is not continued.
        if (!continued && !words(current).isEmpty()) {
            commands << words(current);
            current.clear();
        }
    }
    return commands;
}

// The tool's usage in English, one command a line.
QStringList toolUsage(const QByteArray& help) {
    // Only the English prefix "usage: " is stripped, so only the English help yields commands
    // here. A line counts as a command when, trimmed, it starts with "norva-desossa ". A line
    // indented by four spaces is appended to the last command found.
    QStringList commands;
    for (const QString& line : QString::fromUtf8(help).split(QLatin1Char('\n'))) {
        QString text = line;
        if (text.startsWith(QStringLiteral("usage: ")))
            text = text.mid(7);
        if (text.trimmed().startsWith(QStringLiteral("norva-desossa ")) &&
            !text.contains(QStringLiteral("--version")))
            commands << words(text);
        else if (line.startsWith(QStringLiteral("    ")) && !commands.isEmpty())
            commands.last() = words(commands.last() + QLatin1Char(' ') + line);
    }
    return commands;
}

// What bash offers for the words typed so far (the last one being completed).
QStringList complete(const QString& script, const QStringList& typed) {
    // Each word is single-quoted so that an empty last word reaches bash as a real empty word, as
    // when completing after "--format ".
    QStringList quoted;
    for (const QString& word : typed)
        quoted << QLatin1Char('\'') + word + QLatin1Char('\'');
    // The code does by hand what bash does before calling a completion function: it sets
    // COMP_WORDS and COMP_CWORD, calls _norva_desossa from the script, then prints each COMPREPLY
    // entry on its own line. COMP_CWORD is the index of the last word, e.g. 1 for
    // {"norva-desossa", "ren"}.
    const QString program = QStringLiteral(
                                "source '%1'; COMP_WORDS=(%2); COMP_CWORD=%3; _norva_desossa; "
                                "printf '%s\\n' \"${COMPREPLY[@]}\"")
                                .arg(script, quoted.join(QLatin1Char(' ')))
                                .arg(typed.size() - 1);
    const Run run = exec(QStringLiteral("bash"), {QStringLiteral("-c"), program});
    // With no reply, printf still prints one empty line. SkipEmptyParts turns that, and the final
    // newline, into nothing, so "no offer" is an empty list.
    QStringList offered = QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Sorted, so the comparison ignores the order the script offers in; the expected lists in the
    // data rows are written already sorted.
    offered.sort();
    return offered;
}

}  // namespace

// All cases share one demo plant in `work_`, built once by initTestCase; the temporary folder and
// everything written into it go when the object is destroyed.
class TestCommandLine : public QObject {
    Q_OBJECT

    QTemporaryDir work_;
    QString plant_;

    // These arguments select company 1 of `plant_` and the dates from 2026-11-01 to 2026-11-30;
    // commands that read the plant take them after the command name.
    QStringList period() const {
        return {"--db", plant_, "--company", "1", "--from", "2026-11-01", "--to", "2026-11-30"};
    }

  private slots:
    // Runs once before every case. Each case relies on `plant_`, so a failure here stops the test
    // function run.
    void initTestCase() {
        QVERIFY(work_.isValid());
        plant_ = work_.filePath(QStringLiteral("plant"));
        const Run demo = tool({"make-demo", plant_, "--scale", "0.02", "--seed", "5"});
        QVERIFY2(demo.exitCode == 0, demo.err.constData());
    }

    // Asked for, the help is the output: on standard output, status 0, nothing on standard
    // error; its placeholders in the language asked for.
    void helpOnStandardOutput_data() {
        // `first` must begin standard output; each entry of `shown` must occur in it, and no entry
        // of `notShown` may occur. Without --language the help is in Portuguese, so English rows
        // list the Portuguese placeholders as `notShown` to catch mixed languages.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("notShown");
        const QStringList pt = {"AAAA-MM-DD", "ARQUIVO"};
        const QStringList en = {"YYYY-MM-DD", "FILE"};
        QTest::newRow("--help") << QStringList{"--help"} << "uso: norva-desossa make-demo"
                                << QStringList{"--version"} << QStringList{"YYYY"};
        QTest::newRow("-h") << QStringList{"-h"} << "uso: norva-desossa make-demo" << pt
                            << QStringList{"YYYY"};
        QTest::newRow("--help in English") << QStringList{"--language", "3", "--help"}
                                           << "usage: norva-desossa make-demo" << en << pt;
        QTest::newRow("render --help")
            << QStringList{"render", "--help"} << "uso: norva-desossa render --db DIR"
            << QStringList{"--reception N", "--printed-at", "--quiet", "(padrão: pdf)"} + pt
            << QStringList{"YYYY"};
        QTest::newRow("render --help in English")
            << QStringList{"render", "--help", "--language", "3"}
            << "usage: norva-desossa render --db DIR"
            << QStringList{"--by-slaughter-line", "(default: pdf)", "-o, --output FILE"} + en << pt;
        QTest::newRow("trace -h in Spanish")
            << QStringList{"trace", "-h", "--language=2"} << "uso: norva-desossa trace --db DIR"
            << QStringList{"--product CODIGO", "ARCHIVO", "Opciones:"} << en;
        // For these commands only the options every command shares are checked.
        for (const char* command : {"make-demo", "info", "copy", "query", "trend"})
            QTest::addRow("%s --help", command)
                << QStringList{command, "--help"}
                << QStringLiteral("uso: norva-desossa %1").arg(QLatin1String(command))
                << QStringList{"--language N", "-h, --help"} << QStringList();
    }
    void helpOnStandardOutput() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, first);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notShown);
        const Run run = tool(arguments);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        const QString out = QString::fromUtf8(run.out);
        QVERIFY2(out.startsWith(first), qPrintable(out));
        for (const QString& text : shown)
            QVERIFY2(out.contains(text), qPrintable(text + QStringLiteral(" in:\n") + out));
        for (const QString& text : notShown)
            QVERIFY2(!out.contains(text), qPrintable(text + QStringLiteral(" in:\n") + out));
    }

    // The README's usage block is the tool's usage, command by command, and each command's
    // own help begins with the same line: the three are made from one declaration.
    void usageIsTheReadmes() {
        // The English help is asked for because toolUsage recognises only the "usage: " prefix.
        const Run run = tool({"--help", "--language", "3"});
        QCOMPARE(run.exitCode, 0);
        const QStringList usage = toolUsage(run.out);
        // The tool's usage has seven commands; an eighth or a lost one fails here before the
        // README comparison.
        QCOMPARE(usage.size(), 7);
        QCOMPARE(readmeUsage(), usage);
        for (const QString& line : usage) {
            // The second space-separated word is the command, e.g. "render" from "norva-desossa
            // render --db DIR ...".
            const QString command = line.section(QLatin1Char(' '), 1, 1);
            const Run help = tool({command, "--help", "--language", "3"});
            QCOMPARE(help.exitCode, 0);
            // value(0) gives an empty string when no usage line is found, so a missing line fails
            // the comparison instead of indexing past the list.
            QCOMPARE(toolUsage(help.out).value(0), line);
        }
    }

    void version() {
        const Run run = tool({"--version"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        // The expected line is built from the macros in core/version.h, so it follows them without
        // change here.
        QCOMPARE(run.out, QByteArray("norva-desossa (" NORVA_PRODUCT_NAME ") " NORVA_VERSION "\n"));
    }

    // The completion is valid bash and offers the commands, each command's options and the
    // values of an option with fixed values.
    void bashCompletion_data() {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("a command") << QStringList{"norva-desossa", "ren"} << QStringList{"render"};
        QTest::newRow("commands beginning with t")
            << QStringList{"norva-desossa", "t"} << QStringList{"trace", "trend"};
        QTest::newRow("render's options beginning with --p")
            << QStringList{"norva-desossa", "render", "--p"} << QStringList{"--printed-at"};
        QTest::newRow("render's formats") << QStringList{"norva-desossa", "render", "--format", ""}
                                          << QStringList{"elements", "pdf", "png", "xlsx"};
        QTest::newRow("trace's formats")
            << QStringList{"norva-desossa", "trace", "--db", "x", "--format", ""}
            << QStringList{"csv", "xlsx"};
        QTest::newRow("trend's periods")
            << QStringList{"norva-desossa", "trend", "--by", "m"} << QStringList{"month"};
        QTest::newRow("a language")
            << QStringList{"norva-desossa", "info", "--language", ""} << QStringList{"1", "2", "3"};
        QTest::newRow("query's kinds")
            << QStringList{"norva-desossa", "query", "--company", "1", "p"}
            << QStringList{"production"};
        QTest::newRow("a number: nothing")
            << QStringList{"norva-desossa", "render", "--company", ""} << QStringList();
        QTest::newRow("copy's options")
            << QStringList{"norva-desossa", "copy", "--"}
            << QStringList{"--force", "--help", "--language", "--quiet"};
    }
    void bashCompletion() {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, offered);
        // The script is written again for each data row to the same path in `work_`.
        const Run script = tool({"--completion", "bash"});
        QCOMPARE(script.exitCode, 0);
        const QString path = work_.filePath(QStringLiteral("completion.bash"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(script.out) == script.out.size());
        file.close();
        // bash -n parses the script without running it, so a syntax error fails here with bash's
        // own message.
        const Run syntax = exec(QStringLiteral("bash"), {QStringLiteral("-n"), path});
        QVERIFY2(syntax.exitCode == 0, syntax.err.constData());
        QCOMPARE(complete(path, typed), offered);
    }

    // "-o -" is the standard output for every text format, as no -o is; a file gets the same
    // bytes.
    void dashIsStandardOutput_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("query") << QStringList{"query", "main"};
        QTest::newRow("render elements")
            << QStringList{"render", "--format", "elements", "--printed-at", "2026-12-01 10:00"};
        QTest::newRow("trend csv") << QStringList{"trend"};
        QTest::newRow("trace csv") << QStringList{"trace"};
    }
    void dashIsStandardOutput() {
        QFETCH(QStringList, arguments);
        // takeFirst removes the command from `arguments`, so the row "query" becomes "query --db
        // <plant> ... main", with the period between the command and the row's own arguments.
        const QString command = arguments.takeFirst();
        const QStringList base = QStringList{command} + period() + arguments;
        const Run plain = tool(base);
        QVERIFY2(plain.exitCode == 0, plain.err.constData());
        // More than one line is required, so an empty or one-line output cannot pass just by being
        // equal.
        QVERIFY(plain.out.count('\n') > 1);
        const Run dash = tool(base + QStringList{"-o", "-"});
        QVERIFY2(dash.exitCode == 0, dash.err.constData());
        QCOMPARE(dash.out, plain.out);
        // Each row writes a file named after its command, and the rows use different commands.
        const QString path = work_.filePath(command + QStringLiteral(".txt"));
        const Run file = tool(base + QStringList{"-o", path});
        QVERIFY2(file.exitCode == 0, file.err.constData());
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), plain.out);
    }

    // On a terminal, long work shows its step and a count on a line rewritten in place and
    // cleared at the end; never with --quiet, and never when standard error is not a terminal.
    void progressOnTerminalOnly_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("step");
        // Each step begins with "\r", which returns to the start of the line so the next count
        // overwrites it. Without --language the text is in Portuguese.
        QTest::newRow("make-demo") << QStringList{"make-demo", "@out", "--scale", "0.02"}
                                   << "\rDias de produção gravados: 1/";
        QTest::newRow("copy") << QStringList{"copy", "@plant", "@out"}
                              << "\rnorva";  // the table being copied
        QTest::newRow("trend") << QStringList{"trend", "@period", "-o", "@out"}
                               << "\rPeríodos lidos: 0/";
        QTest::newRow("render") << QStringList{"render", "@period", "-o", "@out"} << "\rPáginas: ";
        QTest::newRow("trace") << QStringList{"trace", "@period", "-o", "@out"}
                               << "\rLendo a planta: ";
        QTest::newRow("query") << QStringList{"query", "@period", "-o", "@out", "production"}
                               << "\rLendo a planta: ";
        QTest::newRow("trend in English")
            << QStringList{"trend", "@period", "-o", "@out", "--language", "3"}
            << "\rPeriods read: 0/";
    }
    void progressOnTerminalOnly() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, step);
        // "@period" expands to several arguments and "@plant" to the plant path. "@out" is left
        // for `target`, which gives each run its own path.
        QStringList expanded;
        for (const QString& argument : arguments)
            expanded << (argument == QLatin1String("@period")  ? period()
                         : argument == QLatin1String("@plant") ? QStringList{plant_}
                                                               : QStringList{argument});
        int run = 0;
        // Each call gives a new output path from the data tag and a counter, e.g.
        // progress-trend-1, then progress-trend-2 and progress-trend-3, so the three runs never
        // share a target.
        const auto target = [&] {
            QStringList args = expanded;
            args.replaceInStrings(
                QStringLiteral("@out"),
                work_.filePath(QStringLiteral("progress-%1-%2")
                                   .arg(QString::fromLatin1(QTest::currentDataTag()))
                                   .arg(++run)));
            return args;
        };
        const Run shown = onTerminal(target());
        // On a terminal both streams are in `out`, so a failure message shows up here.
        QVERIFY2(shown.exitCode == 0, shown.out.constData());
        const QString text = QString::fromUtf8(shown.out);
        // The step, then its count.
        const qsizetype at = text.indexOf(step);
        QVERIFY2(at >= 0, qPrintable(text));
        // Between the step and the next "\r" there must be a digit. For example "\rPáginas: 3"
        // passes, while a step rewritten before any count fails.
        QVERIFY2(
            text.mid(at + step.size()).contains(QRegularExpression(QStringLiteral("^[^\\r]*\\d"))),
            qPrintable(text));
        // Cleared before the closing lines, which start on a clean line.
        const qsizetype cleared = text.lastIndexOf(QStringLiteral("\r\033[K"));
        QVERIFY2(cleared > text.indexOf(step), qPrintable(text));

        // --quiet must print no erase sequence at all, not even the final clearing.
        const Run quiet = onTerminal(target() + QStringList{"--quiet"});
        QCOMPARE(quiet.exitCode, 0);
        QVERIFY2(!quiet.out.contains("\033[K"), quiet.out.constData());
        // Through QProcess's pipes neither stream is a terminal, so there must be no "\r"
        // anywhere.
        const Run piped = tool(target());
        QCOMPARE(piped.exitCode, 0);
        QVERIFY2(!piped.err.contains('\r') && !piped.out.contains('\r'), piped.err.constData());
    }

    // query completes its parameters as render does: a company the report's list leaves out
    // (the demo's branch has no production settings) is refused by both, in the same words.
    void queryAndRenderAllowTheSameCompanies() {
        // Only the value after --company changes, to 2; the dates stay as in period().
        QStringList common = period();
        common.replace(common.indexOf(QStringLiteral("--company")) + 1, QStringLiteral("2"));
        const Run query = tool(QStringList{"query"} + common + QStringList{"main"});
        const Run render =
            tool(QStringList{"render"} + common + QStringList{"--format", "elements", "-o", "-"});
        QCOMPARE(query.exitCode, 3);
        QCOMPARE(render.exitCode, 3);
        QCOMPARE(query.out, QByteArray());
        // The text is compared from the first ": " on, which drops the "norva-desossa query" and
        // "norva-desossa render" prefixes that differ.
        const QByteArray said = query.err.mid(query.err.indexOf(": "));
        QVERIFY2(said.startsWith(": Empresa 2 não está na lista de empresas"),
                 query.err.constData());
        QCOMPARE(said, render.err.mid(render.err.indexOf(": ")));
    }

    // Ctrl+C (or SIGTERM) while a plant is being built beside its target leaves nothing: the
    // folder of the new files goes with them.
    void interruptLeavesNoFolder_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("signal");
        // Scale 2 makes the build long enough for a poll to see its folder before it ends.
        QTest::newRow("make-demo, SIGINT")
            << QStringList{"make-demo", "@out", "--scale", "2"} << SIGINT;
        QTest::newRow("make-demo, SIGTERM")
            << QStringList{"make-demo", "@out", "--scale", "2"} << SIGTERM;
        QTest::newRow("copy, SIGINT") << QStringList{"copy", "@plant", "@out"} << SIGINT;
    }
    void interruptLeavesNoFolder() {
        QFETCH(QStringList, arguments);
        QFETCH(int, signal);
        arguments.replaceInStrings(QStringLiteral("@plant"), plant_);
        // Up to 20 runs, each into a fresh temporary folder, because a run can end or finish its
        // plant before the signal lands.
        for (int attempt = 0; attempt < 20; ++attempt) {
            QTemporaryDir out;
            QStringList run = arguments;
            run.replaceInStrings(QStringLiteral("@out"), out.filePath(QStringLiteral("p")));
            QProcess process;
            process.start(kTool, run);
            QVERIFY(process.waitForStarted());
            const auto held = [&] {
                return QDir(out.path())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            };
            bool seen = false;
            // Polls every millisecond until the process ends or the output folder holds any entry;
            // the signal is sent as soon as something appears.
            while (!seen && !process.waitForFinished(1))
                seen = !held().isEmpty();
            if (seen)
                ::kill(pid_t(process.processId()), signal);
            QVERIFY(process.waitForFinished(60000));
            // A run that no entry was seen for, or that still exited normally, is taken as missed
            // and tried again.
            if (!seen || process.exitStatus() == QProcess::NormalExit)
                continue;  // finished before the signal came
            // The target alone: the signal came once the plant was complete and moved in.
            if (held() == QStringList{QStringLiteral("p")})
                continue;
            // Any other run must leave the output folder empty, hidden entries included.
            QCOMPARE(held(), QStringList());
            return;
        }
        // Reached only when all 20 runs were missed.
        QFAIL("no run was caught while building its plant");
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
