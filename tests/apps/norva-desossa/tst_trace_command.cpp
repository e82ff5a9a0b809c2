// `norva-desossa trace` run as a user runs it on the demo plant: the rows it lists behind each
// printed line add up to what `query` gives for that line.
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "../../support/readers.h"
#include "../../support/test_server.h"

namespace {

// Every exec call starts this binary; its path is built in as the NORVA_DESOSSA_PATH macro.
const QString kTool = QStringLiteral(NORVA_DESOSSA_PATH);

// The outcome of one run of the tool; exitCode is -1 when the process crashed or had to be killed.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The process gets up to 300000 ms (five minutes); past that it is killed and waited on again, so
// the QProcess is not destroyed while running. Both streams are read only after the process has
// ended.
Run exec(const QStringList& arguments) {
    QProcess process;
    process.start(kTool, arguments);
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
    }
    // A crash or a kill gives CrashExit, which maps to -1, so it can never equal the 0, 1 or 3
    // that the tests expect.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// A CSV file as rows of fields by column name; quoted fields may hold commas and quotes.
struct Csv {
    // The fields of the first line. at() looks up a column's position here on every call.
    QStringList header;
    QList<QStringList> rows;
    QString at(int row, const QString& column) const { return rows[row][header.indexOf(column)]; }
    // An empty field counts as 0, so a blank CAIXAS adds nothing to a sum instead of failing to
    // parse.
    double number(int row, const QString& column) const {
        const QString text = at(row, column);
        return text.isEmpty() ? 0 : text.toDouble();
    }
};

// Walks the text one character at a time with a single in-quotes flag. Commas and newlines inside
// quotes stay in the field. A field and its row are committed only when an unquoted '\n' is seen.
// The first committed line becomes the header; later lines become rows.
Csv parseCsv(const QByteArray& bytes) {
    Csv csv;
    QStringList fields;
    QString field;
    bool quoted = false;
    const QString text = QString::fromUtf8(bytes);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // A doubled quote inside quotes stands for one quote, and the second quote is skipped.
            // For example, "a""b",c gives the fields a"b and c.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else if (c == u'\n') {
            fields << field;
            field.clear();
            // Only the first line can fill an empty header, so every later line goes to rows.
            if (csv.header.isEmpty())
                csv.header = fields;
            else
                csv.rows << fields;
            fields.clear();
        } else {
            field += c;
        }
    }
    return csv;
}

// The tolerance is relative to b, with a floor. For b = 2500 the allowed gap is 0.0025; for b =
// 0.3 it is 1e-6, because max(1, 0.3) is 1.
bool near(double a, double b) {
    return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b));
}

// Figures of a printed line that a kind of row adds up to.
const QMap<QString, QStringList>& columnsOfKind() {
    // Maps each trace KIND to a printed line's columns in the order caixas, pecas, peso, which
    // matches indexes 0 to 2 of the trace sums. The ENTRADA entry serves only as a known key:
    // raw-material lines are checked against main's QUANTIDADE and PESO directly.
    static const QMap<QString, QStringList> columns = {
        {"PRODUCAO", {"CAIXAS_PRODUZIDAS", "PECAS_PRODUZIDAS", "PESO_PRODUZIDAS"}},
        {"SOBRA_PERIODO", {"CAIXAS_SOBRA_PERIODO", "PECAS_SOBRA_PERIODO", "PESO_SOBRA_PERIODO"}},
        {"SOBRA_ANTERIOR",
         {"CAIXAS_SOBRA_ANTERIOR", "PECAS_SOBRA_ANTERIOR", "PESO_SOBRA_ANTERIOR"}},
        {"CONDENACAO", {"CAIXAS_CONDENACAO", "PECAS_CONDENACAO", "PESO_CONDENACAO"}},
        {"ENTRADA", {"QUANTIDADE", "QUANTIDADE", "PESO"}}};
    return columns;
}

}  // namespace

class TestTraceCommand : public QObject {
    Q_OBJECT

  private:
    // Holds the demo plant and any altered copies. The whole directory goes away with the test
    // object.
    QTemporaryDir work_;
    QString plant_;

    // The shared arguments are the plant, company 1 and November 2026, followed by extra. Tests
    // that need another plant overwrite the value after --db rather than adding a second one.
    QStringList month(const QStringList& extra) const {
        return QStringList{"--db",   plant_,       "--company", "1",
                           "--from", "2026-11-01", "--to",      "2026-11-30"} +
               extra;
    }

    // On a failed run stderr is logged and an empty Csv comes back, so a caller's check for rows
    // fails instead of parsing error text.
    Csv csvOf(const QStringList& arguments) {
        const Run run = exec(arguments);
        if (run.exitCode != 0)
            qWarning("%s", run.err.constData());
        return run.exitCode == 0 ? parseCsv(run.out) : Csv{};
    }

    // A copy of the demo plant with `sql` run on its weighings' file.
    QString alteredPlant(const QString& name, const char* sql) {
        // The copy goes in work_/name, next to the original plant. Any failure to copy, open or
        // run the SQL gives an empty string.
        const QString copy = work_.filePath(name);
        QDir().mkpath(copy);
        for (const QString& file : QDir(plant_).entryList(QDir::Files)) {
            // QFile::copy does not overwrite, and both weighingDayFromTheOrder rows reuse the name
            // "altered". Removing first makes each row start from a fresh copy of the plant.
            QFile::remove(copy + '/' + file);
            if (!QFile::copy(plant_ + '/' + file, copy + '/' + file))
                return {};
        }
        sqlite3* db = nullptr;
        const QByteArray path = QFile::encodeName(copy + QStringLiteral("/norva_pec.db"));
        const bool ok = sqlite3_open(path.constData(), &db) == SQLITE_OK &&
                        sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok)
            qWarning("%s", sqlite3_errmsg(db));
        sqlite3_close(db);
        return ok ? copy : QString();
    }

  private slots:
    // The server pass runs the server's case only; the rest runs in the first pass.
    void init() {
        // init runs before every test function. With a server configured, only the engine
        // comparison runs; every other case skips.
        if (!testServer().isEmpty() &&
            qstrcmp(QTest::currentTestFunction(), "bothEnginesGiveTheSameCsv") != 0)
            QSKIP("a plant-file case: it runs in the pass without a server");
    }

    // The demo plant is built once, at scale 0.05, and every case reads it. plant_ must be set
    // before month() is used.
    void initTestCase() {
        QVERIFY(work_.isValid());
        plant_ = work_.filePath(QStringLiteral("plant"));
        const Run demo = exec({"make-demo", plant_, "--scale", "0.05"});
        QVERIFY2(demo.exitCode == 0, demo.err.constData());
    }

    // Every printed line, kind by kind, is the sum of the rows listed behind it: production,
    // leftovers and condemnations behind the production lines, weighings behind the
    // raw-material lines.
    void rowsAddUpToThePrintedLines_data() {
        // query names the per-line report to compare against; options go to trace.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("production") << "production" << QStringList{};
        QTest::newRow("contract") << "contract" << QStringList{"--contract"};
        QTest::newRow("by slaughter line") << "production" << QStringList{"--by-slaughter-line"};
    }
    void rowsAddUpToThePrintedLines() {
        QFETCH(QString, query);
        QFETCH(QStringList, options);
        const bool contract = query == QLatin1String("contract");
        // Only options containing "slaughter" also go to query. --by-slaughter-line must split
        // both outputs the same way, while contract is chosen by query's own name.
        const QStringList filters = options.filter(QStringLiteral("slaughter"));
        // Three runs are needed: query gives the production lines, query main gives the
        // raw-material lines, and trace gives the rows behind both.
        const Csv lines = csvOf(QStringList{"query"} + month(filters) + QStringList{query});
        const Csv main = csvOf(QStringList{"query"} + month(filters) + QStringList{"main"});
        const Csv trace = csvOf(QStringList{"trace"} + month(options));
        QVERIFY(!lines.rows.isEmpty() && !main.rows.isEmpty() && !trace.rows.isEmpty());

        // The contract listing adds the slaughterhouse reference column right after the
        // description.
        QStringList header = {"RUN", "LINHA", "CODIGO_PRODUTO", "DESCRICAO_PRODUTO"};
        if (contract)
            header << "NUMERO_REFERENCIA_FRIGORIFICO";
        header << QStringList{"KIND",      "ORIGEM", "DATA",  "ID_TABELA_PCP", "ID_LOTE_ENTRADA",
                              "ID_ORIGEM", "CAIXAS", "PECAS", "PESO"};
        QCOMPARE(trace.header, header);

        // Sums of the trace per printed line and kind; every row names a printed line.
        QMap<QString, QList<double>> sums;
        QMap<QString, int> kinds;
        for (int r = 0; r < trace.rows.size(); ++r) {
            const QString kind = trace.at(r, "KIND");
            QVERIFY2(columnsOfKind().contains(kind), qPrintable(kind));
            ++kinds[kind];
            QVERIFY(!trace.at(r, "ORIGEM").isEmpty());
            QVERIFY(QDate::fromString(trace.at(r, "DATA"), Qt::ISODate).isValid());
            const QString key = (kind == "ENTRADA" ? QString() : trace.at(r, "RUN")) + '|' +
                                trace.at(r, "LINHA") + '|' + kind;
            auto& s = sums[key];
            // On a new key this yields three zeros; on an existing key it changes nothing.
            s.resize(3);
            s[0] += trace.number(r, "CAIXAS");
            s[1] += trace.number(r, "PECAS");
            s[2] += trace.number(r, "PESO");
        }
        // The demo plant has rows of every kind, so no kind passes by having none.
        for (const QString& kind : columnsOfKind().keys())
            QVERIFY2(kinds.value(kind) > 0, qPrintable(kind));

        // Production lines: numbered within their run, as query numbers its runs; lines of
        // computed groups never print and have no rows.
        int checked = 0;
        QMap<QString, int> lineInRun;
        for (int r = 0; r < lines.rows.size(); ++r) {
            const QString run = lines.at(r, "RUN");
            const int line = ++lineInRun[run];
            const QString method = lines.at(r, "APURACAO_RENDIMENTO");
            // Methods starting with R or D mark computed groups. Their lines do not print, so they
            // must have no trace rows of any kind.
            const bool printed = !method.startsWith('R') && !method.startsWith('D');
            for (const QString& kind : columnsOfKind().keys()) {
                if (kind == "ENTRADA")
                    continue;
                const QString key = run + '|' + QString::number(line) + '|' + kind;
                // take() removes the key, so whatever is left in sums at the end is a trace row
                // with no printed line.
                const QList<double> s = sums.take(key);
                if (!printed) {
                    QVERIFY2(s.isEmpty(), qPrintable(key));
                    continue;
                }
                for (int c = 0; c < 3; ++c) {
                    const double expected = lines.number(r, columnsOfKind()[kind][c]);
                    // A printed line with no rows of a kind must show 0. A line without
                    // condemnations therefore passes with no CONDENACAO rows.
                    const double got = s.isEmpty() ? 0 : s[c];
                    QVERIFY2(near(got, expected), qPrintable(QStringLiteral("%1 %2: %3 != %4")
                                                                 .arg(key, columnsOfKind()[kind][c])
                                                                 .arg(got, 0, 'g', 17)
                                                                 .arg(expected, 0, 'g', 17)));
                }
                ++checked;
            }
        }
        // Raw-material lines: numbered as query main lists them.
        for (int r = 0; r < main.rows.size(); ++r) {
            // Raw-material line r of query main is keyed "|r+1|ENTRADA", and every such line must
            // have at least one row behind it.
            const QString key = "|" + QString::number(r + 1) + "|ENTRADA";
            const QList<double> s = sums.take(key);
            QVERIFY2(!s.isEmpty(), qPrintable(key));
            // Only pecas and peso are compared; main gives no box count, so s[0] is not checked.
            QVERIFY(near(s[1], main.number(r, "QUANTIDADE")));
            QVERIFY(near(s[2], main.number(r, "PESO")));
            ++checked;
        }
        // Any key left over names a line that neither query printed.
        QVERIFY2(sums.isEmpty(), qPrintable(sums.keys().join(' ')));
        // checked counts line and kind pairs. Requiring more than 100 keeps the test from passing
        // on a near-empty demo.
        QVERIFY(checked > 100);
    }

    // A line's rows of a kind are listed by source table, then day, however the statements
    // hand them over.
    void rowsOfALineInOrder() {
        // Both listings are checked: the plain one and the contract one.
        for (const QStringList& extra : {QStringList{}, QStringList{"--contract"}}) {
            const Csv csv = csvOf(QStringList{"trace"} + month(extra));
            QVERIFY(csv.rows.size() > 100);
            int ordered = 0;
            for (int r = 1; r < csv.rows.size(); ++r) {
                // Only neighbouring rows of the same run, line and kind are compared; a new block
                // may start at any source or day.
                const auto block = [&](int row) {
                    return QStringList{csv.at(row, "RUN"), csv.at(row, "LINHA"),
                                       csv.at(row, "KIND")};
                };
                if (block(r) != block(r - 1))
                    continue;
                const auto key = [&](int row) {
                    return std::pair(csv.at(row, "ORIGEM"), csv.at(row, "DATA"));
                };
                // The pair compares ORIGEM first, then DATA as text. ISO dates sort correctly as
                // strings, so 2026-11-03 may follow 2026-11-02 but not the other way round.
                QVERIFY2(
                    !(key(r) < key(r - 1)),
                    qPrintable(QStringLiteral("row %1 of %2").arg(r + 1).arg(extra.join(' '))));
                // This counts strict increases, so the check cannot pass on blocks whose rows all
                // share one source and day.
                if (key(r) != key(r - 1))
                    ++ordered;
            }
            QVERIFY(ordered > 10);
        }
    }

    // --product keeps that product's rows, the same rows as in the whole list.
    void oneProduct() {
        const Csv all = csvOf(QStringList{"trace"} + month({}));
        QVERIFY(!all.rows.isEmpty());
        // The last row's product is used, so the filter must reach past the first products listed.
        const QString code = all.at(all.rows.size() - 1, "CODIGO_PRODUTO");
        const Csv one = csvOf(QStringList{"trace"} + month({"--product", code}));
        QList<QStringList> expected;
        for (const QStringList& row : all.rows)
            if (row[all.header.indexOf("CODIGO_PRODUTO")] == code)
                expected << row;
        QVERIFY(!expected.isEmpty());
        // Rows must match in content and in order; the header is not compared.
        QCOMPARE(one.rows, expected);
    }

    // The spreadsheet holds the same rows, numbers as numbers.
    void xlsx() {
        // The case skips when the reader that opens the spreadsheet is not available.
        NORVA_REQUIRE_READER(test_support::hasOpenpyxl(), "openpyxl (python3-openpyxl)");
        const Csv csv = csvOf(QStringList{"trace"} + month({"--contract"}));
        const QString path = work_.filePath(QStringLiteral("trace.xlsx"));
        const Run run =
            exec(QStringList{"trace"} + month({"--contract", "--format", "xlsx", "-o", path}));
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QProcess python;
        // The script loads the first sheet and finds the PESO column by its header. It asserts
        // every cell below is numeric, then prints the row count and the PESO total rounded to 6
        // places, separated by a space.
        python.start(QStringLiteral("/usr/bin/python3"),
                     {"-c",
                      "import sys, openpyxl\n"
                      "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                      "rows = list(ws.iter_rows(values_only=True))\n"
                      "i = rows[0].index('PESO')\n"
                      "assert all(isinstance(r[i], (int, float)) for r in rows[1:])\n"
                      "print(len(rows) - 1, round(sum(r[i] for r in rows[1:]), 6))\n",
                      path});
        QVERIFY(python.waitForFinished(60000));
        QCOMPARE(python.exitCode(), 0);
        double total = 0;
        for (int r = 0; r < csv.rows.size(); ++r)
            total += csv.number(r, "PESO");
        const QStringList got = QString::fromUtf8(python.readAllStandardOutput()).split(' ');
        // The spreadsheet's data rows, less its header, must equal the CSV's rows.
        QCOMPARE(got.value(0).toInt(), csv.rows.size());
        // The CSV total is summed the same way and compared with the relative tolerance.
        QVERIFY(near(got.value(1).toDouble(), total));
    }

    // A weighing's day is its production order's programming day: a plant whose weighings
    // carry another time, or no time at all, lists the same rows.
    void weighingDayFromTheOrder_data() {
        // Each row either moves every weighing to another day or removes the weighing time
        // entirely.
        QTest::addColumn<QByteArray>("sql");
        QTest::newRow("weighed on another day")
            << QByteArray("UPDATE pesagem_desossa SET data_pesagem = '2020-01-01 08:00:00'");
        QTest::newRow("no weighing time")
            << QByteArray("ALTER TABLE pesagem_desossa DROP COLUMN data_pesagem");
    }
    void weighingDayFromTheOrder() {
        QFETCH(QByteArray, sql);
        // The unaltered plant's output is the reference both altered plants must match byte for
        // byte.
        const Run expected = exec(QStringList{"trace"} + month({}));
        QCOMPARE(expected.exitCode, 0);
        const QString plant = alteredPlant(QStringLiteral("altered"), sql.constData());
        QVERIFY(!plant.isEmpty());
        QStringList arguments = QStringList{"trace"} + month({});
        // This swaps the plant path in place, so --db appears only once.
        arguments[arguments.indexOf("--db") + 1] = plant;
        const Run run = exec(arguments);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // Requiring weighing rows keeps the comparison from passing on a listing that has none.
        QVERIFY(run.out.contains(",PESAGEM_DESOSSA,"));
        QCOMPARE(run.out, expected.out);
    }

    // The same plant on a server lists the same bytes: days as days, weights to the gram.
    void bothEnginesGiveTheSameCsv_data() {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("production") << QStringList{};
        QTest::newRow("contract") << QStringList{"--contract"};
    }
    void bothEnginesGiveTheSameCsv() {
        QFETCH(QStringList, options);
        // The server's connection string comes from the environment; without it the case skips.
        const QString server = testServerDatabase();
        if (server.isEmpty())
            QSKIP("no server: NORVA_TEST_PG is empty (scripts/with-postgres)");
        // The static flag makes the plant copy to the server only once, shared by both data rows;
        // --force lets it overwrite what a previous run left.
        static bool copied = false;
        if (!copied) {
            const Run copy = exec({"copy", plant_, server, "--force"});
            QVERIFY2(copy.exitCode == 0, copy.err.constData());
            copied = true;
        }
        const Run files = exec(QStringList{"trace"} + month(options));
        QStringList arguments = QStringList{"trace"} + month(options);
        arguments[arguments.indexOf("--db") + 1] = server;
        const Run onServer = exec(arguments);
        QVERIFY2(files.exitCode == 0, files.err.constData());
        QVERIFY2(onServer.exitCode == 0, onServer.err.constData());
        // Line-by-line comparison names the first differing line with both versions, instead of
        // one opaque byte mismatch.
        const QList<QByteArray> a = files.out.split('\n'), b = onServer.out.split('\n');
        QCOMPARE(b.size(), a.size());
        // More than 1000 lines keeps the comparison meaningful at the demo scale.
        QVERIFY(a.size() > 1000);
        for (qsizetype i = 0; i < a.size(); ++i)
            QVERIFY2(a[i] == b[i],
                     qPrintable(QStringLiteral("line %1: %2 | %3")
                                    .arg(i + 1)
                                    .arg(QString::fromUtf8(a[i]), QString::fromUtf8(b[i]))));
    }

    // Bad arguments end with 1 before the plant is read, a missing plant with 3; one line
    // on stderr, the command first.
    void errors_data() {
        // Status 1 is for argument errors found before the plant is read; status 3 is for a plant
        // that cannot be found.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::newRow("format") << QStringList{"--format", "pdf"} << 1;
        QTest::newRow("xlsx without -o") << QStringList{"--format", "xlsx"} << 1;
        QTest::newRow("product") << QStringList{"--product", "x"} << 1;
        QTest::newRow("date") << QStringList{"--from", "2026-13-01"} << 1;
        QTest::newRow("no plant") << QStringList{"--db", "/nonexistent/plant"} << 3;
    }
    void errors() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        const Run run = exec(QStringList{"trace"} + month(arguments));
        QCOMPARE(run.exitCode, status);
        // The message must be exactly one line, prefixed with the command, so the count of '\n'
        // must be 1.
        QVERIFY2(run.err.startsWith("norva-desossa trace: ") && run.err.count('\n') == 1,
                 run.err.constData());
        // A failed run must print nothing on stdout, so no partial CSV leaks out.
        QVERIFY(run.out.isEmpty());
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestTraceCommand)
#include "tst_trace_command.moc"
