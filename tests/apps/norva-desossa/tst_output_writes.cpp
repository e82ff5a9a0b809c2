// Where `norva-desossa` writes and what it says when it cannot: a full filesystem, a full or
// closed standard output, devices and FIFOs as targets, "-o -", stale PNG pages, signals
// during a write, bad arguments and the engine's own texts.
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "../../support/readers.h"
#include "../../support/test_server.h"

namespace {

const QString kTool = QStringLiteral(NORVA_DESOSSA_PATH);

struct Run {
    // Result of one run of the tool: status, standard output and standard error.
    int exitCode = -1;  // -1: ended by a signal
    QByteArray out;
    QByteArray err;
};

using test_support::fileBytes;
using test_support::writeFile;

// The command's one failure line, without its "norva-desossa <command>: " prefix; empty when
// stderr holds anything else.
QString failureLine(const Run& run, const QString& command) {
    // The line is returned only when stderr is exactly one line that starts with the prefix and
    // ends in a newline. For example "norva-desossa query: X\n" gives "X", while two lines give an
    // empty string, so the callers' checks fail.
    const QString err = QString::fromUtf8(run.err);
    const QString prefix = QStringLiteral("norva-desossa %1: ").arg(command);
    if (!err.startsWith(prefix) || !err.endsWith('\n') || err.count('\n') != 1)
        return {};
    return err.mid(prefix.size()).chopped(1);
}

// Hidden temporaries (".name.XXXXXXXX.tmp") left in a folder.
QStringList temporaries(const QString& folder) {
    // The wildcard matches names that start with a dot and end in ".tmp"; QDir::Hidden is needed
    // because of the leading dot.
    return QDir(folder).entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden);
}

// Every entry, including hidden ones and device or FIFO nodes, except "." and "..".
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// lstat does not follow a symbolic link, so a link to a device does not count as a device.
bool isCharacterDevice(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

bool isFifo(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

}  // namespace

class TestOutputWrites : public QObject {
    Q_OBJECT

  private:
    // Each run gets this folder as XDG_RUNTIME_DIR through environment().
    QTemporaryDir work_;
    QTemporaryDir runtime_;
    QString plant_;

    // The test's own environment with only XDG_RUNTIME_DIR replaced.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        return env;
    }

    // Runs the tool; `stdoutFile` names a file (or device) for its standard output.
    Run exec(const QStringList& arguments, const QString& stdoutFile = QString()) {
        // With `stdoutFile` set, the output goes to that file and readAllStandardOutput returns
        // nothing. A run still going after 120 s is killed and reports -1.
        QProcess process;
        process.setProcessEnvironment(environment());
        if (!stdoutFile.isEmpty())
            process.setStandardOutputFile(stdoutFile);
        process.start(kTool, arguments);
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }

    // A command over the demo's month (November 2026) of company 1; `extra` after.
    QStringList month(const QString& command, const QStringList& extra) const {
        // The month's arguments come first, `extra` last.
        return QStringList{command,  "--db",       plant_, "--company", "1",
                           "--from", "2026-11-01", "--to", "2026-11-30"} +
               extra;
    }

    // The commands and formats that write a file, as (arguments before -o).
    static void addWritingRows() {
        // These rows are shared by fullFilesystem and deviceTarget, which both take `command` and
        // add the output with writing().
        QTest::addColumn<QStringList>("command");
        QTest::newRow("render elements") << QStringList{"render", "--format", "elements"};
        QTest::newRow("render pdf") << QStringList{"render", "--format", "pdf"};
        QTest::newRow("render png") << QStringList{"render", "--format", "png", "--dpi", "20"};
        QTest::newRow("render xlsx") << QStringList{"render", "--format", "xlsx"};
        QTest::newRow("trend csv") << QStringList{"trend", "--format", "csv"};
        QTest::newRow("trend xlsx") << QStringList{"trend", "--format", "xlsx"};
        QTest::newRow("trace csv") << QStringList{"trace", "--format", "csv"};
    }

    // Fixed user and time, so that two runs write the same bytes.
    QStringList writing(const QStringList& command, const QString& output) const {
        // command.mid(1) keeps the format options without the command name. For example {"render",
        // "--format", "pdf"} with output X gives "render --db <plant> ... --format pdf -o X --user
        // Ana --printed-at 2026-12-01 10:00". trace gets neither --user nor --printed-at.
        QStringList extra = command.mid(1) + QStringList{"-o", output};
        if (command.first() != QLatin1String("trace"))
            extra << "--user"
                  << "Ana"
                  << "--printed-at"
                  << "2026-12-01 10:00";
        return month(command.first(), extra);
    }

  private slots:
    // The server pass runs the server's case only; the rest runs in the first pass.
    void init() {
        // init runs before each test function. When testServer() is not empty, every function but
        // engineTextNamesTheServer is skipped.
        if (!testServer().isEmpty() &&
            qstrcmp(QTest::currentTestFunction(), "engineTextNamesTheServer") != 0)
            QSKIP("a plant-file case: it runs in the pass without a server");
    }

    // The plant built here at scale 0.05 is read by most cases.
    void initTestCase() {
        QVERIFY(work_.isValid());
        QVERIFY(runtime_.isValid());
        plant_ = work_.filePath(QStringLiteral("plant"));
        const Run demo = exec({"make-demo", plant_, "--scale", "0.05"});
        QVERIFY2(demo.exitCode == 0, demo.err.constData());
    }

    // On a filesystem that fills up the command fails, naming the file and the reason, and
    // the earlier file stays as it was with nothing beside it.
    void fullFilesystem_data() { addWritingRows(); }
    void fullFilesystem() {
        QFETCH(QStringList, command);
        // mount needs root, so other users skip the case.
        if (::geteuid() != 0)
            QSKIP("a small tmpfs needs root (CI runs as root): the full filesystem is untested");
        QTemporaryDir mountPoint;
        const QByteArray target = QFile::encodeName(mountPoint.path());
        // A 256 KiB tmpfs is mounted over the temporary folder. The guard is declared after
        // `mountPoint`, so it unmounts before the folder is removed, also when a QVERIFY returns
        // early.
        if (::mount("tmpfs", target.constData(), "tmpfs", 0, "size=256k") != 0)
            QSKIP("no tmpfs could be mounted here: the full filesystem is untested");
        const auto unmount = qScopeGuard([&] { ::umount(target.constData()); });

        const bool png = command.contains(QStringLiteral("png"));
        const QString output = mountPoint.filePath(QStringLiteral("report.out"));
        // PNG output is written as numbered pages, so the earlier file takes the first page's
        // name, report-1.out; other formats write `output` itself.
        const QString existing = png ? mountPoint.filePath(QStringLiteral("report-1.out")) : output;
        const QByteArray earlier = "the earlier run's file\n";
        QVERIFY(writeFile(existing, earlier));
        // Leave a few kilobytes: less than any of the outputs needs.
        const qint64 left = 4096;
        // The filler takes all but 4096 bytes, e.g. 200000 available gives 195904 bytes of filler.
        // std::max keeps the size at 0 when less than 4096 is left.
        const qint64 available = QStorageInfo(mountPoint.path()).bytesAvailable();
        QVERIFY(writeFile(mountPoint.filePath(QStringLiteral("filler")),
                          QByteArray(std::max<qint64>(0, available - left), 'f')));

        const Run run = exec(writing(command, output));
        QCOMPARE(run.exitCode, 3);
        const QString line = failureLine(run, command.first());
        // The line must name a file inside the tmpfs and end with the Portuguese text for "no
        // space left on device".
        QVERIFY2(
            line.contains(QStringLiteral("Não foi possível gravar '%1").arg(mountPoint.path())),
            run.err.constData());
        QVERIFY2(line.endsWith(QStringLiteral("Não há espaço disponível no dispositivo")),
                 run.err.constData());
        // The earlier file keeps its bytes and no hidden temporary is left beside it.
        QCOMPARE(fileBytes(existing), earlier);
        QCOMPARE(temporaries(mountPoint.path()), QStringList());
    }

    // A full or closed standard output is a failure of the output, in the session's
    // language.
    void standardOutputFull_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");
        // Without --language the reason is in Portuguese; the English row checks that the
        // translation follows --language.
        const QString full = QStringLiteral("Não há espaço disponível no dispositivo");
        QTest::newRow("query") << month("query", {"main"}) << full;
        QTest::newRow("info") << QStringList{"info", plant_} << full;
        QTest::newRow("render elements") << month("render", {"--format", "elements"}) << full;
        QTest::newRow("render elements, -o -")
            << month("render", {"--format", "elements", "-o", "-"}) << full;
        QTest::newRow("trend csv") << month("trend", {}) << full;
        QTest::newRow("trace csv, in English")
            << month("trace", {"--language", "3"}) << "No space left on device";
        // "@out" becomes a fresh temporary folder in the test, so make-demo writes its plant there
        // and only its summary reaches standard output.
        QTest::newRow("make-demo's summary")
            << QStringList{"make-demo", "@out/p", "--scale", "0.01"} << full;
    }
    void standardOutputFull() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        QTemporaryDir out;
        arguments.replaceInStrings(QStringLiteral("@out"), out.path());
        // Every write to /dev/full fails for lack of space, so any command that writes to standard
        // output must fail with status 3.
        const Run run = exec(arguments, QStringLiteral("/dev/full"));
        QCOMPARE(run.exitCode, 3);
        const QString line = failureLine(run, arguments.first());
        QVERIFY2(line.endsWith(reason), run.err.constData());
        // The line must say which output failed, in either language.
        QVERIFY2(line.contains(QStringLiteral("saída padrão")) ||
                     line.contains(QStringLiteral("standard output")),
                 run.err.constData());
    }

    // A reader that is gone: the command says so instead of ending quietly.
    void closedPipe() {
        // The read end is closed before the tool starts, so every write to the pipe fails. The
        // tool must still exit normally with status 3 and not die of the broken pipe.
        int ends[2];
        QVERIFY(::pipe(ends) == 0);
        ::close(ends[0]);
        QProcess process;
        process.setProcessEnvironment(environment());
        // The modifier runs in the child between fork and exec, making the pipe's write end its
        // standard output.
        process.setChildProcessModifier([&] { ::dup2(ends[1], STDOUT_FILENO); });
        process.start(kTool, month("query", {"production"}));
        QVERIFY(process.waitForFinished(120000));
        ::close(ends[1]);
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 3);
        // A Run is built only to reuse failureLine on standard error.
        const Run run{3, {}, process.readAllStandardError()};
        QVERIFY2(failureLine(run, "query").contains(QStringLiteral("pipe quebrado")),
                 run.err.constData());
    }

    // A character device is written in place and stays a device: a discarding one takes
    // the output, a full one fails as a full disk does.
    void deviceTarget_data() { addWritingRows(); }
    void deviceTarget() {
        QFETCH(QStringList, command);
        if (::geteuid() != 0)
            QSKIP("mknod needs root (CI runs as root): device targets are untested");
        QTemporaryDir out;
        const QString zero = out.filePath(QStringLiteral("zero"));
        const QString full = out.filePath(QStringLiteral("full"));
        // Two character device nodes are made inside the temporary folder.
        QVERIFY(::mknod(QFile::encodeName(zero).constData(), S_IFCHR | 0666, makedev(1, 5)) == 0);
        QVERIFY(::mknod(QFile::encodeName(full).constData(), S_IFCHR | 0666, makedev(1, 7)) == 0);

        const Run written = exec(writing(command, zero));
        QVERIFY2(written.exitCode == 0, written.err.constData());
        // A device still in place after the write means the tool wrote into it and did not replace
        // it with a renamed file.
        QVERIFY(isCharacterDevice(zero));

        const Run failed = exec(writing(command, full));
        QCOMPARE(failed.exitCode, 3);
        QVERIFY2(failureLine(failed, command.first())
                     .endsWith(QStringLiteral("Não há espaço disponível no dispositivo")),
                 failed.err.constData());
        QVERIFY(isCharacterDevice(full));
        // Only the two nodes remain, so a failed write leaves no temporary beside them.
        QCOMPARE(
            QDir(out.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            (QStringList{"full", "zero"}));
    }

    // A FIFO gets the same bytes a file gets, and stays a FIFO.
    void fifoTarget_data() {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("render elements") << QStringList{"render", "--format", "elements"};
        QTest::newRow("render xlsx") << QStringList{"render", "--format", "xlsx"};
        QTest::newRow("trend csv") << QStringList{"trend", "--format", "csv"};
        QTest::newRow("render pdf") << QStringList{"render", "--format", "pdf"};
    }
    void fifoTarget() {
        QFETCH(QStringList, command);
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("file"));
        const QString fifo = out.filePath(QStringLiteral("fifo"));
        // The FIFO is opened for writing by the tool; `cat` must already be reading it, which is
        // why the reader is started before the run.
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const Run toFile = exec(writing(command, file));
        QVERIFY2(toFile.exitCode == 0, toFile.err.constData());

        const QString read = out.filePath(QStringLiteral("read"));
        // cat copies whatever reaches the FIFO into `read` and ends when the tool closes its end.
        QProcess reader;
        reader.setStandardOutputFile(read);
        reader.start(QStringLiteral("cat"), {fifo});
        QVERIFY(reader.waitForStarted());
        const Run toFifo = exec(writing(command, fifo));
        QVERIFY(reader.waitForFinished(60000));
        QVERIFY2(toFifo.exitCode == 0, toFifo.err.constData());
        // A workbook and a PDF carry the time they were written.
        if (command.contains(QStringLiteral("xlsx")) || command.contains(QStringLiteral("pdf")))
            QCOMPARE(fileBytes(read).size(), fileBytes(file).size());
        else
            QCOMPARE(fileBytes(read), fileBytes(file));
        QVERIFY(isFifo(fifo));
    }

    // "-o -" and "-o /dev/stdout" are the standard output, written in place even where it is
    // a regular file (the same file, not a new one by its name); the closing line goes to
    // standard error.
    void dashIsStandardOutput_data() {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QByteArray>("starts");
        QTest::newRow("elements") << QStringList{"render", "--format", "elements"} << "-"
                                  << QByteArray("1|");
        QTest::newRow("elements, /dev/stdout")
            << QStringList{"render", "--format", "elements"} << "/dev/stdout" << QByteArray("1|");
        QTest::newRow("trend csv") << QStringList{"trend"} << "-" << QByteArray("OPERACAO,");
        QTest::newRow("trace csv") << QStringList{"trace"} << "-" << QByteArray("RUN,");
        QTest::newRow("pdf") << QStringList{"render", "--format", "pdf"} << "-"
                             << QByteArray("%PDF");
        QTest::newRow("pdf, /dev/stdout")
            << QStringList{"render", "--format", "pdf"} << "/dev/stdout" << QByteArray("%PDF");
        QTest::newRow("xlsx") << QStringList{"render", "--format", "xlsx"} << "-"
                              << QByteArray("PK");
    }
    void dashIsStandardOutput() {
        QFETCH(QStringList, command);
        QFETCH(QString, output);
        QFETCH(QByteArray, starts);
        QTemporaryDir out;
        const QString captured = out.filePath(QStringLiteral("stdout"));
        // The empty file is created first so its inode can be compared after the run.
        QVERIFY(writeFile(captured, QByteArray()));
        struct stat before {};
        QVERIFY(::stat(QFile::encodeName(captured).constData(), &before) == 0);
        const Run run = exec(writing(command, output), captured);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY2(fileBytes(captured).startsWith(starts), fileBytes(captured).left(40).constData());
        // The "gravada(s)" closing line must not be in the captured output: it belongs on standard
        // error.
        QVERIFY(!fileBytes(captured).contains("gravada(s)"));
        struct stat after {};
        QVERIFY(::stat(QFile::encodeName(captured).constData(), &after) == 0);
        // The same inode shows the output was written into the existing file rather than a new
        // file created by its name.
        QCOMPARE(after.st_ino, before.st_ino);
        // No file literally named "-" may appear in the current folder.
        QVERIFY(!QFileInfo::exists(QStringLiteral("-")));
        QCOMPARE(entries(out.path()), QStringList{"stdout"});
    }

    // pdf, png and xlsx are not written to a terminal.
    void dashRefusedOnATerminal() {
        // A pseudo-terminal as standard output, made by Debian's python.
        const char* const script = R"PY(
import os, pty, subprocess, sys
master, slave = pty.openpty()
r = subprocess.run(sys.argv[1:], stdout=slave, stderr=subprocess.PIPE)
sys.stderr.buffer.write(r.stderr)
sys.exit(r.returncode)
)PY";
        // Each format runs with a pseudo-terminal as standard output. The python script passes on
        // the tool's stderr and status, and the expected status is 1.
        for (const char* format : {"pdf", "png", "xlsx"}) {
            QProcess process;
            process.setProcessEnvironment(environment());
            process.start(QStringLiteral("/usr/bin/python3"),
                          QStringList{"-c", script, kTool} +
                              month("render", {"--format", format, "-o", "-"}));
            QVERIFY(process.waitForFinished(60000));
            QCOMPARE(process.exitCode(), 1);
            const Run run{1, {}, process.readAllStandardError()};
            QVERIFY2(failureLine(run, "render").contains(QStringLiteral("terminal")),
                     run.err.constData());
        }
    }

    // A shorter report in place of a longer one takes the longer one's extra pages away and
    // says so; a numbered page past a gap is someone else's file and stays.
    void stalePngPagesRemoved() {
        QTemporaryDir out;
        const QString output = out.filePath(QStringLiteral("report.png"));
        const Run longer = exec(writing({"render", "--format", "png", "--dpi", "10"}, output));
        QVERIFY2(longer.exitCode == 0, longer.err.constData());
        // The count is of every report-*.png page written by the longer run at 10 dpi.
        const int pages = int(QDir(out.path()).entryList({"report-*.png"}).size());
        QVERIFY(pages > 3);
        // A page two past the last one leaves a gap at pages + 1, so it must survive the cleanup.
        QVERIFY(writeFile(out.filePath(QStringLiteral("report-%1.png").arg(pages + 2)), "other"));

        // A single day makes a shorter report over the same output name.
        const Run shorter =
            exec({"render", "--db", plant_, "--company", "1", "--from", "2026-11-01", "--to",
                  "2026-11-01", "--format", "png", "--dpi", "10", "-o", output});
        QVERIFY2(shorter.exitCode == 0, shorter.err.constData());
        QStringList left = QDir(out.path()).entryList({"report-*.png"});
        // One is subtracted for the page past the gap. For example, 6 pages with report-8.png
        // added, and a shorter run of 2 pages, leave 3 files, so kept is 2.
        const int kept = int(left.size()) - 1;
        QVERIFY2(kept < pages, qPrintable(left.join(' ')));
        for (int page = 1; page <= kept; ++page)
            QVERIFY(left.contains(QStringLiteral("report-%1.png").arg(page)));
        QVERIFY(left.contains(QStringLiteral("report-%1.png").arg(pages + 2)));
        // With the same numbers the stdout message reads "; 4 página(s) antiga(s) removida(s):
        // …/report-3.png … …/report-6.png".
        QVERIFY2(shorter.out.contains(QStringLiteral("; %1 página(s) antiga(s) removida(s): "
                                                     "%2 … %3")
                                          .arg(pages - kept)
                                          .arg(out.filePath("report-%1.png").arg(kept + 1),
                                               out.filePath("report-%1.png").arg(pages))
                                          .toUtf8()),
                 shorter.out.constData());
    }

    // SIGINT or SIGTERM while a file is being written: the process ends by the signal and
    // leaves no temporary file, and the earlier file as it was.
    void signalRemovesTemporary_data() {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<int>("signal");
        QTest::newRow("xlsx, SIGTERM") << QStringList{"render", "--format", "xlsx"} << SIGTERM;
        QTest::newRow("xlsx, SIGINT") << QStringList{"render", "--format", "xlsx"} << SIGINT;
        QTest::newRow("trace xlsx, SIGTERM") << QStringList{"trace", "--format", "xlsx"} << SIGTERM;
        QTest::newRow("pdf, SIGTERM") << QStringList{"render", "--format", "pdf"} << SIGTERM;
    }
    void signalRemovesTemporary() {
        QFETCH(QStringList, command);
        QFETCH(int, signal);
        QTemporaryDir out;
        const QString output = out.filePath(QStringLiteral("report.out"));
        QVERIFY(writeFile(output, "earlier"));
        // The temporary lives for a short while: a run that ends first is run again.
        for (int attempt = 0; attempt < 5; ++attempt) {
            QProcess process;
            process.setProcessEnvironment(environment());
            process.start(kTool, writing(command, output));
            QVERIFY(process.waitForStarted());
            bool seen = false;
            // Polls every millisecond for a hidden temporary, and signals the process as soon as
            // one appears.
            while (!seen && !process.waitForFinished(1))
                seen = !temporaries(out.path()).isEmpty();
            if (seen)
                ::kill(pid_t(process.processId()), signal);
            QVERIFY(process.waitForFinished(60000));
            // A run that no temporary was seen for, or that still exited normally, is tried again.
            if (!seen || process.exitStatus() == QProcess::NormalExit)
                continue;  // finished before the signal came
            QCOMPARE(temporaries(out.path()), QStringList());
            // The earlier file keeps its bytes, so an interrupted write never replaces it.
            QCOMPARE(fileBytes(output), QByteArray("earlier"));
            return;
        }
        QFAIL("no run was caught while writing its temporary file");
    }

    // Bad arguments end with status 1 and one line; an unknown command points to the help.
    void badArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("make-demo, scale 0")
            << QStringList{"make-demo", "@out/p", "--scale", "0"} << "--scale inválido: 0";
        QTest::newRow("make-demo, negative scale")
            << QStringList{"make-demo", "@out/p", "--scale", "-1"} << "--scale inválido: -1";
        QTest::newRow("info, empty folder name")
            << QStringList{"info", ""} << "Informe a pasta da planta.";
        QTest::newRow("copy, empty target")
            << QStringList{"copy", "@plant", ""} << "Informe a origem e o destino.";
        QTest::newRow("copy, empty source")
            << QStringList{"copy", "", "@out/p"} << "Informe a origem e o destino.";
        QTest::newRow("unknown command")
            << QStringList{"forecast", "--db", "x"} << "comando desconhecido (make-demo, info,";
        QTest::newRow("unknown command, in English")
            << QStringList{"forecast", "--language", "3"} << "unknown command (make-demo, info,";
    }
    void badArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir out;
        // "@out" and "@plant" are filled in, and afterwards no "p" may exist, so a refused run
        // creates nothing.
        arguments.replaceInStrings(QStringLiteral("@out"), out.path());
        arguments.replaceInStrings(QStringLiteral("@plant"), plant_);
        const Run run = exec(arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(failureLine(run, arguments.first()).startsWith(message), run.err.constData());
        QVERIFY(!QFileInfo::exists(out.filePath(QStringLiteral("p"))));
    }

    // The engine's own text comes after the plant it is about, in the session's language.
    void engineTextNamesThePlant() {
        // The plant's files are copied into a new folder, and one column of norva_pcp.db is
        // renamed there, so the query fails inside the engine.
        const QString damaged = work_.filePath(QStringLiteral("renamed-column"));
        QVERIFY(QDir().mkpath(damaged));
        for (const QString& name : QDir(plant_).entryList(QDir::Files))
            QVERIFY(QFile::copy(plant_ + '/' + name, damaged + '/' + name));
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(damaged + "/norva_pcp.db").constData(), &db),
                 SQLITE_OK);
        const int rc = sqlite3_exec(
            db, "alter table tabela_pcp rename column data_programacao to programada_em", nullptr,
            nullptr, nullptr);
        sqlite3_close(db);
        QCOMPARE(rc, SQLITE_OK);

        // Language "1" gives the Portuguese prefix and "3" the English one, each naming the
        // damaged folder.
        for (const auto& [language, about] :
             {std::pair("1", "Erro nos arquivos da planta '%1': "),
              std::pair("3", "Error in the plant's files '%1': ")}) {
            const Run run =
                exec({"query", "--db", damaged, "--company", "1", "--from", "2026-11-01", "--to",
                      "2026-11-30", "--language", language, "main"});
            QCOMPARE(run.exitCode, 3);
            const QString line = failureLine(run, QStringLiteral("query"));
            QVERIFY2(line.startsWith(QString::fromUtf8(about).arg(damaged)), run.err.constData());
            // "no such column" is SQLite's own text, which is expected unchanged after the
            // translated prefix.
            QVERIFY2(line.contains(QStringLiteral("no such column")), run.err.constData());
        }
    }

    // A server's text comes after the server it is about.
    void engineTextNamesTheServer() {
        // The server comes from testServerDatabase(); with none, the case is skipped.
        const QString server = testServerDatabase();
        if (server.isEmpty())
            QSKIP("no server: NORVA_TEST_PG is empty (scripts/with-postgres)");
        // make-demo builds the demo on the server; --force is passed because the same server may
        // be used again.
        const Run demo = exec({"make-demo", server, "--scale", "0.01", "--force"});
        QVERIFY2(demo.exitCode == 0, demo.err.constData());
        PGconn* c = PQconnectdb(server.toUtf8().constData());
        PGresult* r = PQexec(c,
                             "alter table norva_pcp.tabela_pcp rename column "
                             "data_programacao to programada_em");
        // The rename must succeed, or the query below would not fail the way this case expects.
        const bool altered = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        PQfinish(c);
        QVERIFY(altered);

        const Run run = exec({"query", "--db", server, "--company", "1", "--from", "2026-11-01",
                              "--to", "2026-11-30", "main"});
        QCOMPARE(run.exitCode, 3);
        const QString line = failureLine(run, QStringLiteral("query"));
        // The failure line must start by naming the plant's server.
        QVERIFY2(line.startsWith(QStringLiteral("Erro do servidor da planta (servidor ")),
                 run.err.constData());
        // The server's own error text, naming the renamed column, comes after the server is named.
        QVERIFY2(line.contains(QStringLiteral("): column t.data_programacao does not exist")),
                 run.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestOutputWrites)
#include "tst_output_writes.moc"
