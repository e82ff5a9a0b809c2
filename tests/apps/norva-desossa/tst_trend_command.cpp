// `norva-desossa trend` run as a user runs it, its outputs read back with pdftotext, openpyxl
// and QImage.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "../../support/readers.h"

namespace {

// The tool's path is fixed at build time by NORVA_DESOSSA_PATH, and kPython is absolute too, so
// neither program is looked up on PATH.
const QString kTool = QStringLiteral(NORVA_DESOSSA_PATH);
const QString kPython = QStringLiteral("/usr/bin/python3");

// The rows sheet's header and its cells' types and formats, the chart sheet's line charts.
const char* const kXlsxReader = R"PY(
import sys, json, zipfile, re, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
header = [c.value for c in ws[1]]
row = ws[2]
cells = [{"type": c.data_type, "format": c.number_format, "date": c.is_date} for c in row]
z = zipfile.ZipFile(sys.argv[1])
charts = [n for n in z.namelist() if re.match(r"xl/charts/chart\d+\.xml$", n)]
kinds = [("lineChart" in z.read(n).decode()) for n in charts]
series = [z.read(n).decode().count("<c:ser>") for n in charts]
print(json.dumps({"sheets": wb.sheetnames, "header": header, "rows": ws.max_row - 1,
                  "cells": cells, "charts": len(charts), "line": all(kinds),
                  "series": series}))
)PY";

// Result of one child process: exitCode stays -1 when the child crashed or was killed, so a check
// for 0, 1 or 3 fails on a crash instead of passing; out and err hold the raw stdout and stderr
// bytes.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

}  // namespace

class TestTrendCommand : public QObject {
    Q_OBJECT

  private:
    // work_ holds the demo plant that every slot reads; runtime_ is handed to each child as
    // XDG_RUNTIME_DIR, so every run sees the same private folder that is removed when the test
    // object goes away.
    QTemporaryDir work_;
    QTemporaryDir runtime_;
    // Set once by initTestCase and read by trend(), so every slot depends on make-demo having
    // succeeded there.
    QString plant_;

    // Runs the program with the system environment plus XDG_RUNTIME_DIR and reads both streams
    // only after the child ends, so out and err come back whole.
    Run exec(const QString& program, const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        // After 180 s the child is killed and waited for again, so exitStatus reports a crash and
        // the returned exitCode becomes -1.
        if (!process.waitForFinished(180000)) {
            process.kill();
            process.waitForFinished();
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }

    // The demo's month and the two weeks after it, by week.
    Run trend(const QStringList& extra) {
        // The fixed arguments come first and extra is appended after them; since later options
        // win, a case can override --db, --from or --to here.
        return exec(kTool, QStringList{"trend", "--db", plant_, "--company", "1", "--from",
                                       "2026-11-01", "--to", "2026-12-13"} +
                               extra);
    }

  private slots:
    // Builds the demo plant once at scale 0.05; if make-demo fails, its stderr is the failure
    // message and QtTest skips the remaining slots.
    void initTestCase() {
        QVERIFY(work_.isValid());
        QVERIFY(runtime_.isValid());
        plant_ = work_.filePath(QStringLiteral("plant"));
        const Run demo = exec(kTool, {"make-demo", plant_, "--scale", "0.05"});
        QVERIFY2(demo.exitCode == 0, demo.err.constData());
    }

    // With no --format the command writes CSV to stdout, one row per operation, family, type and
    // period.
    void csv() {
        const Run run = trend({});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // trimmed drops the final newline, so split yields no empty last element that would fail
        // the 14-field check.
        const QList<QByteArray> lines = run.out.trimmed().split('\n');
        QCOMPARE(lines.first(), QByteArray("OPERACAO,CODIGO_FAMILIA,NOME_FAMILIA,"
                                           "TIPO_MATERIA_PRIMA,TIPO,INICIO,FIM,PESO_ENTRADA,"
                                           "PESO_RENDIMENTO,RENDIMENTO_REAL,RENDIMENTO_PONDERADO,"
                                           "VARIACAO_PERCENTUAL,VARIACAO_KG,QUEBRA"));
        QVERIFY(lines.size() > 10);
        QSet<QByteArray> weeks, types;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // Fields are split on bare commas, so a value holding a comma would break the count of
            // 14; field 4 is TIPO, 5 and 6 are INICIO and FIM, 7 is PESO_ENTRADA.
            const QList<QByteArray> f = lines[i].split(',');
            QCOMPARE(f.size(), 14);
            QVERIFY2(QDate::fromString(QString::fromLatin1(f[5]), Qt::ISODate).isValid(), f[5]);
            QVERIFY2(QDate::fromString(QString::fromLatin1(f[6]), Qt::ISODate).isValid(), f[6]);
            weeks << f[5];
            types << f[4];
            bool ok = false;
            f[7].toDouble(&ok);
            QVERIFY2(ok, lines[i].constData());
        }
        QCOMPARE(types, (QSet<QByteArray>{"PRODUTO", "SUB-PRODUTO"}));
        // Every week of November that had production; the week after it had none.
        QVERIFY(weeks.contains("2026-11-02"));
        // 2026-12-07 is the Monday of the range's last week, which ends on Sunday 2026-12-13; a
        // period with no production yields no row at all, not a row of zeros.
        QVERIFY(!weeks.contains("2026-12-07"));

        const Run monthly = trend({"--by", "month"});
        QVERIFY2(monthly.exitCode == 0, monthly.err.constData());
        // The leading and trailing commas pin 2026-11-01 and 2026-11-30 as the INICIO and FIM
        // fields of November's row.
        QVERIFY(monthly.out.contains(",2026-11-01,2026-11-30,"));
    }

    void pdfAndPng() {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        NORVA_REQUIRE_READER(!pdftotext.isEmpty(), "pdftotext (poppler-utils)");
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("trend.pdf"));
        // --language 3 gives the English wording checked below; --printed-at fixes the footer, so
        // 2026-12-07 08:00 can be matched as 07/12/2026 08:00.
        const Run run = trend({"--format", "pdf", "--user", "Ana", "--printed-at",
                               "2026-12-07 08:00", "--language", "3", "-o", path});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const Run text = exec(pdftotext, {"-layout", path, "-"});
        QCOMPARE(text.exitCode, 0);
        const QString t = QString::fromUtf8(text.out);
        // pdftotext ends each page with a form feed, so counting '\f' gives the page count, later
        // compared with the number of PNG files.
        const int pages = int(t.count(QLatin1Char('\f')));
        QVERIFY(pages >= 2);
        // English captions, the chart's legend and axes, the table, the footer, in the
        // report's words; the statements' operation and types in English too.
        for (const QString& expected :
             {QStringLiteral("Actual yield"), QStringLiteral("Weighted yield"),
              QStringLiteral("Variance (kg)"), QStringLiteral("Actual Yield"),
              QStringLiteral("Variance %"), QStringLiteral("Start"), QStringLiteral("Ana"),
              QStringLiteral("07/12/2026 08:00"), QStringLiteral("02/11/26"),
              QStringLiteral("Operation: Production"), QStringLiteral("RAW MATERIAL"),
              QStringLiteral("PRODUCT")})
            QVERIFY2(t.contains(expected), qPrintable(expected));
        // Besides the Portuguese words, "Variation" and "Real" must not appear, so the English
        // captions must read "Variance" and "Actual".
        for (const QString& portuguese :
             {QStringLiteral("Produção"), QStringLiteral("MATÉRIA-PRIMA"),
              QStringLiteral("PRODUTO"), QStringLiteral("Variation"), QStringLiteral("Real")})
            QVERIFY2(!t.contains(portuguese), qPrintable(portuguese));

        // In Spanish the operation's caption is whole, never cut with an ellipsis.
        const QString es = out.filePath(QStringLiteral("tendencia.pdf"));
        // --language 2 selects Spanish; no --user or --printed-at is needed because only captions
        // are checked.
        const Run spanish = trend({"--format", "pdf", "--language", "2", "-o", es});
        QVERIFY2(spanish.exitCode == 0, spanish.err.constData());
        const QString textoEs = QString::fromUtf8(exec(pdftotext, {"-layout", es, "-"}).out);
        QVERIFY2(textoEs.contains(QStringLiteral("Operación: Producción")), qPrintable(textoEs));
        QVERIFY(textoEs.contains(QStringLiteral("MATERIA PRIMA")));
        // Any ellipsis in the whole text fails, not only one inside the operation's caption.
        QVERIFY(!textoEs.contains(QStringLiteral("…")));

        // The chart is drawn, not pasted: the file holds no image.
        const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
        // pdfimages is optional: without it this check is skipped with no message.
        if (!pdfimages.isEmpty()) {
            const Run images = exec(pdfimages, {"-list", path});
            QCOMPARE(images.exitCode, 0);
            // pdfimages -list prints two header lines and then one line per image, so after
            // trimming a single newline means no image rows.
            QCOMPARE(images.out.trimmed().count('\n'), 1);  // the two header lines only
        }

        const QString png = out.filePath(QStringLiteral("trend.png"));
        // PNG output writes one file per page, named trend-N.png beside the -o path; a low dpi of
        // 30 keeps the files small.
        const Run images = trend({"--format", "png", "--dpi", "30", "-o", png});
        QVERIFY2(images.exitCode == 0, images.err.constData());
        // The PNG run uses the default language, yet its file count must equal the English PDF's
        // page count.
        QCOMPARE(QDir(out.path()).entryList({"trend-*.png"}).size(), pages);
        // Only the first page is decoded.
        QVERIFY(!QImage(out.filePath(QStringLiteral("trend-1.png"))).isNull());
    }

    void xlsx() {
        NORVA_REQUIRE_READER(test_support::hasOpenpyxl(), "/usr/bin/python3 with openpyxl");
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("trend.xlsx"));
        const Run run = trend({"--format", "xlsx", "-o", path});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // The Python reader is passed inline with -c, and the workbook path becomes its
        // sys.argv[1].
        const Run read = exec(kPython, {"-c", kXlsxReader, path});
        QVERIFY2(read.exitCode == 0, read.err.constData());
        const QJsonObject book = QJsonDocument::fromJson(read.out).object();
        // The sheet names are the Portuguese ones, since no --language is given.
        QCOMPARE(book.value("sheets").toArray(), (QJsonArray{"Tendência", "Gráficos"}));
        QCOMPARE(book.value("header").toArray().first().toString(), QString("OPERACAO"));
        QCOMPARE(book.value("header").toArray().size(), 14);
        const Run csv = trend({});
        // rows is max_row minus the header, and the trimmed CSV has one newline per data row, so
        // both count data rows.
        QCOMPARE(book.value("rows").toInt(), int(csv.out.trimmed().count('\n')));
        const QJsonArray cells = book.value("cells").toArray();
        // openpyxl marks strings "s" and numbers "n"; column 5 (INICIO) must be a true date,
        // column 7 (PESO_ENTRADA) a number with three decimals and thousands grouping, and column
        // 9 (RENDIMENTO_REAL) a number with two decimals.
        QCOMPARE(cells.at(0).toObject().value("type").toString(), QString("s"));
        QVERIFY(cells.at(5).toObject().value("date").toBool());
        QCOMPARE(cells.at(7).toObject().value("type").toString(), QString("n"));
        QCOMPARE(cells.at(7).toObject().value("format").toString(), QString("#,##0.000"));
        QCOMPARE(cells.at(9).toObject().value("format").toString(), QString("0.00"));
        // A native line chart of real against weighted target per family.
        QVERIFY(book.value("charts").toInt() >= 1);
        QVERIFY(book.value("line").toBool());
        // Each chart holds exactly two series, real and weighted target.
        for (const QJsonValue& n : book.value("series").toArray())
            QCOMPARE(n.toInt(), 2);
    }

    // Each row gives the extra arguments, the expected exit status and a text stderr must contain:
    // 1 for a bad option, 3 for a missing plant, where the empty message checks only the prefix
    // and line count.
    void refusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown period") << QStringList{"--by", "day"} << 1 << "--by";
        QTest::newRow("unknown format") << QStringList{"--format", "elements"} << 1 << "elements";
        QTest::newRow("resolution") << QStringList{"--format", "png", "--dpi", "5"} << 1 << "--dpi";
        QTest::newRow("reversed range")
            << QStringList{"--from", "2026-12-01", "--to", "2026-11-01"} << 1 << "--from";
        // The later --db overrides the demo plant with a folder that does not exist.
        QTest::newRow("missing plant") << QStringList{"--db", "/nonexistent/plant"} << 3 << "";
    }
    void refusals() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir out;
        // The target is filled with "earlier\n" beforehand, so the test can show that a refused
        // run leaves an existing output file as it was.
        const QString target = out.filePath(QStringLiteral("kept.csv"));
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("earlier\n");
        kept.close();
        // Later options win: each case overrides the defaults.
        const Run run = trend(QStringList{"-o", target} + arguments);
        QCOMPARE(run.exitCode, status);
        // Exactly one line on stderr, beginning with the command's name.
        QVERIFY2(run.err.startsWith("norva-desossa trend: ") && run.err.count('\n') == 1,
                 run.err.constData());
        QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
        // Nothing goes to stdout either, even though -o names a file.
        QVERIFY(run.out.isEmpty());
        QFile again(target);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), QByteArray("earlier\n"));
    }
};

QTEST_MAIN(TestTrendCommand)
#include "tst_trend_command.moc"
