// `norva-desossa render` run as a user runs it, its output read back with pdftotext, openpyxl
// and QImage.
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "../../support/readers.h"
#include "core/version.h"

namespace {

// The tool under test, its path fixed at build time by the NORVA_DESOSSA_PATH definition.
const QString kTool = QStringLiteral(NORVA_DESOSSA_PATH);
// The interpreter that runs both openpyxl readers; its script goes in with -c and the workbook
// path becomes sys.argv[1].
const QString kPython = QStringLiteral("/usr/bin/python3");

// Sheet names, how many cells are numbers and the text of the others.
const char* const kXlsxReader = R"PY(
import sys, json, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
numbers, texts = 0, []
for ws in wb.worksheets:
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            if c.data_type == "n":
                numbers += 1
            else:
                texts.append(str(c.value))
print(json.dumps({"sheets": wb.sheetnames, "numbers": numbers, "texts": texts}))
)PY";

// The report sheet's shape and looks, the data sheet's sums, both sheets' settings and the
// workbook's properties.
const char* const kSheetsReader = R"PY(
import sys, json, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws, ds = wb["Report"], wb["Dados"]
used = sorted({c.column for row in ws.iter_rows() for c in row if c.value is not None})
def look(pred, last=False):
    found = None
    for row in ws.iter_rows():
        for c in row:
            if c.value is not None and pred(c):
                found = [c.number_format, bool(c.font.b),
                         c.fill.fgColor.rgb if c.fill.fill_type == "solid" else ""]
                if not last:
                    return found
    return found
titles = [c.value for c in ds[1]]
sums = {}
for t in titles:
    col = titles.index(t)
    values = [r[col] for r in ds.iter_rows(min_row=2, values_only=True)]
    if all(v is None or isinstance(v, (int, float)) for v in values):
        sums[t] = sum(v or 0 for v in values)
numbers = [c for row in ws.iter_rows() for c in row if isinstance(c.value, float)]
p = wb.properties
print(json.dumps({
    "sheets": wb.sheetnames, "maxColumn": ws.max_column, "usedColumns": len(used),
    "widths": {k: d.width for k, d in ws.column_dimensions.items()},
    "narrowest": min(ws.column_dimensions[c.column_letter].width - len(format(c.value, ",.3f"))
                     for c in numbers),
    "weightLook": look(lambda c: c.number_format.startswith("#,##0.000")),
    "percentLook": look(lambda c: "%" in c.number_format),
    "totalLook": look(lambda c: c.value == "Total Geral", last=True),
    "groupFill": look(lambda c: c.fill.fill_type == "solid" and c.fill.fgColor.rgb == "FFF3F3F3"),
    "noisy": [c.value for c in numbers
              if len(repr(abs(c.value)).replace(".", "").lstrip("0")) > 15],
    "titles": titles, "rows": ds.max_row - 1, "sums": sums,
    "frozen": ds.freeze_panes, "filter": ds.auto_filter.ref,
    "properties": [p.title, p.subject, p.creator, p.description]}))
)PY";

// One finished run: exitCode stays -1 when the process crashed or was killed, so a crash never
// passes as status 0.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

using test_support::fileBytes;
using test_support::writeFile;

// A failure's stderr: exactly one line, the command's prefix first.
bool oneErrorLine(const QByteArray& err) {
    // "norva-desossa render: bad format\n" passes; text before the prefix, a missing final newline
    // or a second line fails, and the prefix fits only the render command.
    return err.startsWith("norva-desossa render: ") && err.endsWith('\n') && err.count('\n') == 1;
}

}  // namespace

// `info` reads table names from the plant's files; a name holding quotes is still only a
// name.
void addOddTable(const QString& file, bool& ok) {
    // The identifier is double-quoted SQL, where each doubled quote is one quote, so the table is
    // named it's "odd" and holds two rows; ok is false if opening or either statement fails.
    sqlite3* db = nullptr;
    ok = sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK &&
         sqlite3_exec(db,
                      "create table \"it's \"\"odd\"\"\" (x); insert into \"it's \"\"odd\"\"\" "
                      "values (1), (2);",
                      nullptr, nullptr, nullptr) == SQLITE_OK;
    // Closed whether or not opening succeeded; sqlite3 hands back a handle even on a failed open,
    // and closing a null handle does nothing.
    sqlite3_close(db);
}

class TestRenderCommand : public QObject {
    Q_OBJECT

  private:
    // Holds the demo plant, its two damaged copies and the odd-names copy for the whole test run.
    QTemporaryDir work_;
    QTemporaryDir runtime_;  // XDG_RUNTIME_DIR of the runs
    // The demo plant built by initTestCase at a twentieth of the demo's volume; every render reads
    // it and no test writes to it.
    QString plant_;
    QString withoutPcp_;  // the plant less one schema file
    // A copy of the plant whose norva_pcp.db is 4096 bytes of 'x', so the file exists but cannot
    // be opened as a database.
    QString notADatabase_;
    // Empty when pdftotext is not on PATH; pdf() then leaves it to its macro.
    QString pdftotext_;
    bool openpyxl_ = false;

    // Two minutes per run; on a timeout the process is killed and reaped, and both outputs are
    // read only after it has ended.
    Run exec(const QString& program, const QStringList& arguments,
             const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
        }
        // Reported as -1 unless the process exited normally, so a crash or a kill never reads as a
        // status.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }

    // Without a runtime folder Qt warns on stderr; give the tool one so stderr holds only
    // what the tool writes.
    // `locale`, when given, is the run's LC_ALL.
    Run render(const QStringList& arguments, const QString& locale = QString()) {
        // A copy of the session's environment, changed only for this run.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        if (!locale.isEmpty())
            env.insert(QStringLiteral("LC_ALL"), locale);
        return exec(kTool, QStringList{QStringLiteral("render")} + arguments, env);
    }

    // The demo's month (November 2026) of company 1; `extra` after.
    static QStringList month(const QString& db, const QStringList& extra,
                             const QString& from = QStringLiteral("2026-11-01")) {
        // Company 1 over the demo month; from is a parameter so refusals can pass a date that does
        // not exist.
        return QStringList{"--db", db, "--company", "1", "--from", from, "--to", "2026-11-30"} +
               extra;
    }

    // "<n> página(s) gravada(s) em <path>": n, or -1 when stdout says something else or
    // names another path.
    static int pagesWritten(const Run& run, const QString& shownPath) {
        // Matches all of stdout as one line ending in a newline; any other line breaks the match.
        static const QRegularExpression re(
            QStringLiteral("^(\\d+) página\\(s\\) gravada\\(s\\) em (.*)\\n$"));
        const auto m = re.match(QString::fromUtf8(run.out));
        // "12 página(s) gravada(s) em /tmp/x/report.pdf\n" gives 12 when shownPath is that same
        // path, else -1.
        return m.hasMatch() && m.captured(2) == shownPath ? m.captured(1).toInt() : -1;
    }

  private slots:
    // Runs after initTestCase, as QtTest runs that slot first whatever its place in the class, so
    // plant_ already exists.
    void infoQuotesNamesReadFromTheFile() {
        const QString copy = work_.filePath(QStringLiteral("odd-names"));
        QVERIFY(QDir().mkpath(copy));
        for (const QString& name : QDir(plant_).entryList(QDir::Files))
            QVERIFY(QFile::copy(plant_ + '/' + name, copy + '/' + name));
        bool ok = false;
        // The odd table goes into the copy only, so plant_ stays as the demo made it for every
        // other test.
        addOddTable(copy + "/norva_fis.db", ok);
        QVERIFY(ok);
        const Run run = exec(kTool, {"info", copy});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // The name must appear schema-qualified with its inner quotes kept; the doubled quotes of
        // the SQL must not show.
        QVERIFY2(run.out.contains("norva_fis.it's \"odd\""), run.out.constData());
        // Its row count, two, follows the name.
        QVERIFY(run.out.contains(" 2\n"));
    }

    void initTestCase() {
        QVERIFY(work_.isValid());
        QVERIFY(runtime_.isValid());
        // A twentieth of the volume prints every product and group, in a third of the time.
        plant_ = work_.filePath(QStringLiteral("plant"));
        // Scale 0.05 keeps every product and group in print while the runs stay short.
        const Run demo = exec(kTool, {"make-demo", plant_, "--scale", "0.05"});
        QVERIFY2(demo.exitCode == 0, demo.err.constData());
        // Stdout names the demo's period, which month() and the expected header texts assume.
        QVERIFY2(demo.out.contains("Período: 2026-11-01 a 2026-11-30"), demo.out.constData());

        withoutPcp_ = work_.filePath(QStringLiteral("without-pcp"));
        notADatabase_ = work_.filePath(QStringLiteral("not-a-database"));
        // Both damaged plants start as full copies so each differs from plant_ only in
        // norva_pcp.db.
        for (const QString& copy : {withoutPcp_, notADatabase_}) {
            QVERIFY(QDir().mkpath(copy));
            for (const QString& name : QDir(plant_).entryList(QDir::Files))
                QVERIFY(QFile::copy(plant_ + '/' + name, copy + '/' + name));
        }
        QVERIFY(QFile::remove(withoutPcp_ + "/norva_pcp.db"));
        QVERIFY(QFile::remove(notADatabase_ + "/norva_pcp.db"));
        // The replacement keeps the file's name, so only its content makes it unreadable.
        QVERIFY(writeFile(notADatabase_ + "/norva_pcp.db", QByteArray(4096, 'x')));

        // Looked up once; pdf() needs it to read the report back.
        pdftotext_ = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        openpyxl_ = test_support::hasOpenpyxl();
    }

    void pdf() {
        NORVA_REQUIRE_READER(!pdftotext_.isEmpty(), "pdftotext (poppler-utils)");
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("report.pdf"));
        // A fixed printed-at time makes the header's time known, so the text check below can look
        // for it.
        const Run run = render(month(
            plant_, {"--user", "Ana Auditora", "--printed-at", "2026-12-01 10:00", "-o", path}));
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const int pages = pagesWritten(run, path);
        // More than one page, so the first and last page footers differ.
        QVERIFY2(pages > 1, run.out.constData());

        // The file names the report, its company and period, its user and this module, in
        // the language of the run.
        const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        // Each language renders again into named.pdf, overwriting the previous one; pdfinfo must
        // show the title in that language.
        for (const auto& [language, title] :
             {std::pair("1", "Rendimento Desossa"), std::pair("3", "Deboning Yield")}) {
            const QString named = out.filePath(QStringLiteral("named.pdf"));
            const Run again = render(
                month(plant_, {"--user", "Ana Auditora", "--language", language, "-o", named}));
            QVERIFY2(again.exitCode == 0, again.err.constData());
            const QString info = QString::fromUtf8(exec(pdfinfo, {named}).out);
            // \w+ in the subject lets the word between the two dates be the language's own.
            for (const QString& line :
                 {QStringLiteral("Title:\\s+%1\\n").arg(QLatin1String(title)),
                  QStringLiteral("Subject:\\s+1 -  FRIGORÍFICO VALE DO PIRAÍ S/A, 01/11/2026 \\w+ "
                                 "30/11/2026\\n"),
                  QStringLiteral("Author:\\s+Ana Auditora\\n"),
                  QStringLiteral("Creator:\\s+Norva Rendimento Desossa " NORVA_VERSION "\\n")})
                QVERIFY2(info.contains(QRegularExpression(line)), qPrintable(line + '\n' + info));
        }

        // -layout keeps each printed line whole; "-" sends the text to stdout.
        const Run text = exec(pdftotext_, {"-layout", path, "-"});
        QCOMPARE(text.exitCode, 0);
        const QString t = QString::fromUtf8(text.out);
        // pdftotext ends each page with a form feed, so the count must equal the page count the
        // tool reported.
        QCOMPARE(t.count(QLatin1Char('\f')), pages);
        // Footers are checked on the first and on the last page, so the total page count reaches
        // every page.
        for (const QString& expected :
             {QStringLiteral("Rendimento Desossa"), QStringLiteral("Total Geral"),
              QStringLiteral("Ana Auditora"), QStringLiteral("01/12/2026 10:00"),
              QStringLiteral("Página 1 de %1").arg(pages),
              QStringLiteral("Página %1 de %1").arg(pages)})
            QVERIFY2(t.contains(expected), qPrintable(expected));
    }

    void xlsx() {
        NORVA_REQUIRE_READER(openpyxl_, "/usr/bin/python3 with openpyxl");
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("report.xlsx"));
        const Run run =
            render(month(plant_, {"--user", "Ana Auditora", "--format", "xlsx", "-o", path}));
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // The workbook reports pages like the PDF, and more than one.
        QVERIFY2(pagesWritten(run, path) > 1, run.out.constData());

        const Run read = exec(kPython, {"-c", kXlsxReader, path});
        QVERIFY2(read.exitCode == 0, read.err.constData());
        const QJsonObject book = QJsonDocument::fromJson(read.out).object();
        // Report first, data sheet second, and no other sheet.
        QCOMPARE(book.value("sheets").toArray(), (QJsonArray{"Report", "Dados"}));
        QVERIFY(book.value("numbers").toInt() > 0);
        QStringList texts;
        for (const QJsonValue& v : book.value("texts").toArray())
            texts << v.toString();
        // The grand-total caption is kept as text in the report sheet.
        QVERIFY(texts.contains(QStringLiteral("Total Geral")));
        // Page header and footer bands stay out of the sheet.
        for (const QString& pageBand : {QStringLiteral("Rendimento Desossa"),
                                        QStringLiteral("Ana Auditora"), QStringLiteral("Página")})
            QVERIFY2(!texts.join('\n').contains(pageBand), qPrintable(pageBand));
    }

    // The report sheet: one sheet column per printed column of the production table, widths
    // that hold every number, formats from the masks, bold and shades as printed, no binary
    // noise. The data sheet: a row per printed production line, whose sums are the printed
    // grand totals, under a frozen, filtered header. The workbook names what the PDF names.
    void xlsxSheets() {
        NORVA_REQUIRE_READER(openpyxl_, "/usr/bin/python3 with openpyxl");
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("report.xlsx"));
        // Shared by the workbook run and the element dump below, so both print the same report.
        const QStringList common = {"--user", "Ana Auditora", "--printed-at", "2026-12-01 10:00"};
        const Run run = render(month(plant_, common + QStringList{"--format", "xlsx", "-o", path}));
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const Run read = exec(kPython, {"-c", kSheetsReader, path});
        QVERIFY2(read.exitCode == 0, read.err.constData());
        const QJsonObject book = QJsonDocument::fromJson(read.out).object();

        // The production table prints 23 columns; the raw-material table's lie on them.
        QCOMPARE(book.value("maxColumn").toInt(), 23);
        // Every one of those columns holds at least one value, and each has a width set.
        QCOMPARE(book.value("usedColumns").toInt(), 23);
        QCOMPARE(book.value("widths").toObject().size(), 23);
        // Width minus the length of the number with grouping and three decimals, over every float:
        // 1234567.5 reads "1,234,567.500", 13 characters, so its column needs width 13 or more.
        QVERIFY2(book.value("narrowest").toDouble() >= 0, qPrintable(read.out));
        // The first weight cell's format keeps three decimals and a minus for negatives.
        QCOMPARE(book.value("weightLook").toArray().at(0).toString(),
                 QStringLiteral("#,##0.000;-#,##0.000"));
        // Percentages carry their own " %" suffix as literal text, with three decimals.
        QCOMPARE(book.value("percentLook").toArray().at(0).toString(),
                 QStringLiteral("0.000\" %\""));
        // The production summary's caption, the last one, on its shade.
        QCOMPARE(book.value("totalLook").toArray().at(1).toBool(), true);
        // The last "Total Geral" cell is bold on a solid fill of FFEFEFEF.
        QCOMPARE(book.value("totalLook").toArray().at(2).toString(), QStringLiteral("FFEFEFEF"));
        // look returns None, null in JSON, when no cell has the group shade, so an array means at
        // least one shaded cell exists.
        QVERIFY(book.value("groupFill").isArray());
        // No float may need more than fifteen significant digits: a sum such as 0.1 + 0.2 reads
        // 0.30000000000000004, seventeen digits once the point and leading zeros are dropped, and
        // would be listed here.
        QCOMPARE(book.value("noisy").toArray(), QJsonArray());

        // A2 freezes the first row, the column titles.
        QCOMPARE(book.value("frozen").toString(), QStringLiteral("A2"));
        QCOMPARE(book.value("filter").toString().section(':', 0, 0), QStringLiteral("A1"));
        // The same title, subject, author and creator the PDF test reads through pdfinfo.
        QCOMPARE(book.value("properties").toArray(),
                 (QJsonArray{"Rendimento Desossa",
                             "1 -  FRIGORÍFICO VALE DO PIRAÍ S/A, 01/11/2026 a 30/11/2026",
                             "Ana Auditora", "Norva Rendimento Desossa " NORVA_VERSION}));

        // The printed grand totals and production lines, from the element dump ("1,234.5").
        const Run dump = render(month(plant_, common + QStringList{"--format", "elements"}),
                                QStringLiteral("en_US.UTF-8"));
        // Run under en_US so every printed number uses comma grouping and a point for decimals,
        // which the parsing below relies on.
        QVERIFY2(dump.exitCode == 0, dump.err.constData());
        QMap<QString, double> printed;
        int lines = 0;
        // Each element line is split on '|': field 2 is the element's name and field 5 its printed
        // text.
        for (const QByteArray& line : dump.out.split('\n')) {
            const QList<QByteArray> f = line.split('|');
            if (f.size() < 6)
                continue;
            // Each printed production line has exactly one product-code element, so this counts
            // the lines.
            lines += f.at(2) == "subCODIGO_PRODUTO";
            // Sums each element name's texts once commas are dropped: "1,234.5" adds 1234.5, and a
            // text that is not a number adds 0.
            printed[QString::fromLatin1(f.at(2))] +=
                QString::fromUtf8(f.at(5)).remove(',').toDouble();
        }
        // One data-sheet row per printed production line.
        QCOMPARE(book.value("rows").toInt(), lines);
        const QJsonObject sums = book.value("sums").toObject();
        // Each data-sheet column title paired with the element that prints its grand total.
        const QList<std::pair<const char*, const char*>> totals = {
            {"Caixas", "ppDBCalcCaixasGeral"},
            {"Peças", "ppDBCalcPecasProdGeral"},
            {"Peso", "ppDBCalcPesoProdGeral"},
            {"Total p/ Rend. Pç", "ppDBCalcPecasGeral"},
            {"Cond. Peso", "ppDBCalcPesoCondGeral"},
            {"Total (Prod+Cond) Peso", "ppDBCalcPesoProdCondGeral"}};
        for (const auto& [column, total] : totals) {
            const double sheet = sums.value(QString::fromUtf8(column)).toDouble();
            const double page = printed.value(QLatin1String(total));
            // The allowance is half a thousandth per line for the three-decimal printing: 400
            // lines allow 0.2; a zero printed total also fails.
            QVERIFY2(page > 0 && std::abs(sheet - page) < 0.0005 * lines,
                     qPrintable(QStringLiteral("%1: %2 on the sheet, %3 printed")
                                    .arg(QString::fromUtf8(column))
                                    .arg(sheet, 0, 'f', 3)
                                    .arg(page, 0, 'f', 3)));
        }
    }

    void png() {
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("out.png"));
        // 40 dpi keeps the images small; the size checks below are in pixels at that resolution.
        const Run run = render(month(plant_, {"--format", "png", "--dpi", "40", "-o", path}));
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // The page count is the first word of stdout.
        const int n = QString::fromUtf8(run.out).section(QLatin1Char(' '), 0, 0).toInt();
        QVERIFY2(n > 1, run.out.constData());
        const auto page = [&](int i) { return out.filePath(QStringLiteral("out-%1.png").arg(i)); };
        // For more than one page stdout names the first and last files joined by " … ".
        QCOMPARE(pagesWritten(run, page(1) + QStringLiteral(" … ") + page(n)), n);
        // Nothing else: no out.png, no page beyond the count, no temporary left over.
        const QStringList files = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
        // Hidden files count too, so a leftover temporary or an extra out.png would raise the
        // count above n.
        QCOMPARE(files.size(), n);
        for (int i = 1; i <= n; ++i) {
            const QImage image(page(i));
            QVERIFY2(!image.isNull(), qPrintable(page(i)));
            // A4 landscape: 297 × 210 mm, to the pixel at 40 dpi.
            QVERIFY2(std::abs(image.width() * 210.0 / 297.0 - image.height()) < 1.0,
                     qPrintable(QStringLiteral("%1x%2").arg(image.width()).arg(image.height())));
            // 297 mm at 40 dpi is 467.7 pixels across, so the width must round to 467 or 468; the
            // check before it puts the height near 330.9.
            QVERIFY(std::abs(image.width() - 297 / 25.4 * 40) < 1.0);
        }
    }

    // Same arguments, same fixed printed-at: the dumps must match byte for byte.
    void elementsAreRepeatable() {
        const QStringList arguments =
            month(plant_, {"--printed-at", "2026-12-01 10:00", "--format", "elements"});
        const Run first = render(arguments);
        const Run second = render(arguments);
        QVERIFY2(first.exitCode == 0, first.err.constData());
        QCOMPARE(second.exitCode, 0);
        // More than a thousand element lines, so an empty or cut dump cannot pass as repeatable.
        QVERIFY(first.out.count('\n') > 1000);
        QVERIFY(first.out == second.out);
    }

    // A period without production: one page with its header and footer, no raw-material
    // lines. Its header still names the company, the period and the mother order, its footer
    // the user.
    void periodWithoutProduction() {
        // A month with no production in the demo, written out in full rather than through month().
        const Run run = render({"--db", plant_, "--company", "1", "--from", "2027-03-01", "--to",
                                "2027-03-31", "--user", "Ana Auditora", "--format", "elements"});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // Without -o the elements go to stdout, so the page count line is the only thing on
        // stderr.
        QCOMPARE(run.err, QByteArray("1 página(s)\n"));
        int header = 0;
        for (const QByteArray& line : run.out.split('\n')) {
            if (line.isEmpty())
                continue;
            const QList<QByteArray> fields = line.split('|');
            QVERIFY2(fields.size() >= 6, line.constData());
            // Field 0 is the page number: every element lies on page 1.
            QCOMPARE(fields.at(0), QByteArray("1"));
            // Field 1 is the band: no element comes from the detail band, which holds the
            // raw-material lines.
            QVERIFY2(fields.at(1) != "ppDetailBand1", line.constData());
            header += fields.at(1) == "ppHeaderBand1";
        }
        QVERIFY(header > 0);
        QVERIFY(run.out.contains("|Rendimento Desossa\n"));
        // Keyed by element name; the last text printed under a name is the one kept.
        QMap<QByteArray, QString> printed;
        for (const QByteArray& line : run.out.split('\n')) {
            const QList<QByteArray> fields = line.split('|');
            if (fields.size() >= 6)
                printed[fields.at(2)] = QString::fromUtf8(fields.at(5));
        }
        QCOMPARE(printed.value("P_EMPRESA"), QStringLiteral("1 -  FRIGORÍFICO VALE DO PIRAÍ S/A"));
        QCOMPARE(printed.value("P_DATA_MOVIMENTO"), QStringLiteral("01/03/2027"));
        QCOMPARE(printed.value("P_DATA_MOVIMENTO_FINAL"), QStringLiteral("31/03/2027"));
        // The mother-order field prints its all-orders caption, since no order was given.
        QCOMPARE(printed.value("P_TABELA_MAE"), QStringLiteral("<Todas>"));
        QCOMPARE(printed.value("NOME_USUARIO"), QStringLiteral("Ana Auditora"));
    }

    // A line of the company is taken and named in the header (the check refuses only the
    // lines the company does not run).
    void lineOfTheCompany() {
        const Run run = render(month(plant_, {"--line", "2", "--format", "elements"}));
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // The line's label is printed as a text element.
        QVERIFY2(run.out.contains("|ppLabel30|text|"), run.out.left(2000).constData());
        QVERIFY(run.out.contains("|2 - DESOSSA 02 - TRASEIRO\n"));
    }

    // --language 3 prints the fixed captions in English; under a real locale the figures
    // and the plant's data read exactly as in Portuguese.
    void language() {
        const QStringList arguments =
            month(plant_, {"--printed-at", "2026-12-01 10:00", "--format", "elements"});
        const QString locale = QStringLiteral("pt_BR.UTF-8");
        // Both runs share a real locale, so any difference in figures can come only from the
        // language.
        const Run portugues = render(arguments, locale);
        const Run ingles = render(arguments + QStringList{"--language", "3"}, locale);
        QVERIFY2(ingles.exitCode == 0, ingles.err.constData());
        QCOMPARE(portugues.exitCode, 0);
        const QString en = QString::fromUtf8(ingles.out);
        // The title element and the English captions for title, grand total, page footer and
        // company all appear.
        for (const char* expected : {"|ppLblTitulo|text|", "|Deboning Yield\n", "|Grand Total\n",
                                     "|Page 1 of ", "|Company:\n"})
            QVERIFY2(en.contains(QString::fromUtf8(expected)), expected);
        QVERIFY(!en.contains(QStringLiteral("Rendimento Desossa")));
        QVERIFY(!en.contains(QStringLiteral("Total Geral")));
        // Keeps the lines whose element name starts with ppDB or is P_EMPRESA, whole, so page and
        // band must match too, not only the text.
        const auto data = [](const QByteArray& out) {
            QStringList lines;
            for (const QString& line : QString::fromUtf8(out).split('\n'))
                if (line.section('|', 2, 2).startsWith(QLatin1String("ppDB")) ||
                    line.section('|', 2, 2) == QLatin1String("P_EMPRESA"))
                    lines << line;
            return lines;
        };
        // More than a hundred data lines, so an empty filter cannot make the two runs equal.
        QVERIFY(data(ingles.out).size() > 100);
        QCOMPARE(data(ingles.out), data(portugues.out));
    }

    // Numbers follow a real locale whatever the language; where the locale names no
    // convention of its own (C, POSIX, none set) they take the session language's separators.
    void numbersUnderTheLocale_data() {
        QTest::addColumn<QString>("locale");  // LC_ALL; empty: LC_ALL, LC_NUMERIC and LANG unset
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("comma");  // "1.092.927,600" rather than "1,092,927.600"
        // Each row gives LC_ALL, the language code and whether weights print with a point for
        // grouping and a comma for decimals.
        QTest::newRow("C, Portuguese") << "C" << 1 << true;
        QTest::newRow("C.UTF-8, Spanish") << "C.UTF-8" << 2 << true;
        QTest::newRow("POSIX, English") << "POSIX" << 3 << false;
        QTest::newRow("unset, Portuguese") << "" << 1 << true;
        QTest::newRow("unset, English") << "" << 3 << false;
        QTest::newRow("pt_BR, English") << "pt_BR.UTF-8" << 3 << true;
        QTest::newRow("en_US, Portuguese") << "en_US.UTF-8" << 1 << false;
        QTest::newRow("en_US, Spanish") << "en_US.UTF-8" << 2 << false;
    }
    void numbersUnderTheLocale() {
        QFETCH(QString, locale);
        QFETCH(int, language);
        QFETCH(bool, comma);
        // The weights printed with grouping and three decimals, in either form.
        static const QRegularExpression peso(
            QStringLiteral("^-?\\d{1,3}(?:([.,])\\d{3})+([.,])\\d{3}$"));
        // Clears all three locale variables first, so only LC_ALL, when given, can set the
        // numbers' convention.
        const auto pesos = [&](const QString& lcAll, int lang) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"})
                env.remove(QString::fromLatin1(name));
            if (!lcAll.isEmpty())
                env.insert(QStringLiteral("LC_ALL"), lcAll);
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
            const Run run = exec(
                kTool,
                QStringList{"render"} +
                    month(plant_, {"--format", "elements", "--language", QString::number(lang)}),
                env);
            QStringList out;
            // A failed run returns its stderr as the whole list, so the comparison prints why it
            // failed.
            if (run.exitCode != 0)
                return QStringList{QString::fromUtf8(run.err)};
            for (const QString& line : QString::fromUtf8(run.out).split('\n'))
                if (const auto m = peso.match(line.section('|', 5)); m.hasMatch())
                    out << line.section('|', 5);
            return out;
        };
        // en_US with Portuguese captions: points for decimals and commas for grouping, the
        // reference for every row.
        const QStringList reference = pesos(QStringLiteral("en_US.UTF-8"), 1);
        QVERIFY(reference.size() > 100);
        QStringList expected = reference;
        // The swap goes through '#': "1,092,927.600" becomes "1#092#927.600", then
        // "1#092#927,600", then "1.092.927,600".
        if (comma) {
            for (QString& text : expected) {
                text.replace(QLatin1Char(','), QLatin1Char('#'))
                    .replace(QLatin1Char('.'), QLatin1Char(','))
                    .replace(QLatin1Char('#'), QLatin1Char('.'));
            }
        }
        // Same weights, in the same order, in the form the row expects.
        QCOMPARE(pesos(locale, language), expected);
    }

    // Every refusal: its status, one line on stderr and no file written.
    void refusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // @out stands for the row's own temporary folder, filled in by refusals.
        const QString out = QStringLiteral("@out/report.pdf");
        QTest::newRow("unknown format")
            << month(plant_, {"--format", "docx", "-o", "@out/report.docx"}) << 1;
        // A day that no calendar has in that month, refused before any work.
        QTest::newRow("nonexistent from date")
            << month(plant_, {"-o", out}, QStringLiteral("2026-11-31")) << 1;
        QTest::newRow("language not a number")
            << month(plant_, {"--language", "en", "-o", out}) << 1;
        // Language codes run 1 to 3, so 4 is refused as a bad argument with status 1.
        QTest::newRow("language out of range")
            << month(plant_, {"--language", "4", "-o", out}) << 1;
        // A plant that cannot be opened is status 3, a failure of the plant rather than of the
        // arguments.
        QTest::newRow("schema file missing") << month(withoutPcp_, {"-o", out}) << 3;
        QTest::newRow("schema file not a database") << month(notADatabase_, {"-o", out}) << 3;
        // Company 7 is not one the demo plant has; the arguments are written out, since month()
        // fixes company 1.
        QTest::newRow("company not in the list")
            << QStringList{"--db",       plant_, "--company",  "7",  "--from",
                           "2026-11-01", "--to", "2026-11-30", "-o", out}
            << 3;
        // The missing folder lies outside the row's folder; refusals also checks the tool does not
        // create it.
        QTest::newRow("output folder missing, pdf")
            << month(plant_, {"-o", "/nonexistent-dir/x.pdf"}) << 3;
        QTest::newRow("output folder missing, png")
            << month(plant_, {"--format", "png", "-o", "/nonexistent-dir/x.png"}) << 3;
        QTest::newRow("output folder missing, xlsx")
            << month(plant_, {"--format", "xlsx", "-o", "/nonexistent-dir/x.xlsx"}) << 3;
    }
    void refusals() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QTemporaryDir out;
        // Paths now point into this row's temporary folder, so nothing one row writes reaches
        // another.
        arguments.replaceInStrings(QStringLiteral("@out"), out.path());
        const Run run = render(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.out.isEmpty(), run.out.constData());
        QVERIFY2(oneErrorLine(run.err), run.err.constData());
        // Hidden files count too, so not even a temporary may be left.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(!QFileInfo::exists(QStringLiteral("/nonexistent-dir")));
    }

    // Every command: 1 for bad arguments, 3 for a failure of the plant, the report or the
    // output file; one line on stderr naming the command, in the session's language.
    void exitStatusOfEveryCommand_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");  // the line after "norva-desossa <command>: "
        // Inside the row's folder and never created, so every command sees no plant there.
        const QString missing = QStringLiteral("@out/no-plant");
        // The common query arguments; @plant is filled in with plant_ at run time.
        const QStringList query = {"query",  "--db",       "@plant", "--company", "1",
                                   "--from", "2026-11-01", "--to",   "2026-11-30"};
        QTest::newRow("make-demo without a folder")
            << QStringList{"make-demo"} << 1 << "Informe a pasta da planta.";
        QTest::newRow("make-demo, bad scale")
            << QStringList{"make-demo", "@out/p", "--scale", "x"} << 1 << "--scale inválido: x";
        // An empty message matches any line, so this row checks only the status, the prefix and
        // the single line.
        QTest::newRow("make-demo, unknown option")
            << QStringList{"make-demo", "@out/p", "--scales", "2"} << 1 << "";
        // plant_ already holds the demo plant, so make-demo must refuse to write over it.
        QTest::newRow("make-demo over a plant")
            << QStringList{"make-demo", "@plant"} << 3
            << "A pasta '@plant' já contém um banco de dados da planta.";
        QTest::newRow("make-demo over a plant, in English")
            << QStringList{"make-demo", "@plant", "--language", "3"} << 3
            << "The folder '@plant' already holds a plant database.";
        QTest::newRow("info without a folder")
            << QStringList{"info"} << 1 << "Informe a pasta da planta.";
        QTest::newRow("info, plant missing") << QStringList{"info", missing} << 3 << "";
        QTest::newRow("copy, one argument")
            << QStringList{"copy", "@plant"} << 1 << "Informe a origem e o destino.";
        QTest::newRow("copy, source missing")
            << QStringList{"copy", missing, "@out/copy"} << 3
            << "A pasta '@out/no-plant' não contém um banco de dados da planta.";
        QTest::newRow("query, unknown kind")
            << query + QStringList{"lines"} << 1 << "Consulta desconhecida: lines";
        QTest::newRow("query, bad order list") << query + QStringList{"--orders", "101,1x2", "main"}
                                               << 1 << "'1x2' não é um valor inteiro válido";
        QTest::newRow("query, bad order list, in English")
            << query + QStringList{"--orders", "101,1x2", "--language", "3", "main"} << 1
            << "'1x2' is not a valid integer value";
        QTest::newRow("query, bad order list, in Spanish")
            << query + QStringList{"--orders", "101,1x2", "--language=2", "main"} << 1
            << "'1x2' no es un valor entero válido";
        QTest::newRow("query, bad language")
            << query + QStringList{"--language", "4", "main"} << 1
            << "--language inválido: '4' (1 português, 2 espanhol, 3 inglês)";
        QTest::newRow("query, plant missing")
            << QStringList{"query",  "--db",       missing, "--company",  "1",
                           "--from", "2026-11-01", "--to",  "2026-11-30", "main"}
            << 3 << "";
        // A reversed period and a line the company does not run, in every command that
        // takes them: refused before anything runs, where they once printed an empty report
        // or every line under "<Todas>".
        for (const char* command : {"query", "render", "trend", "trace"}) {
            // The query arguments with the command word swapped in.
            QStringList base = query;
            base[0] = QString::fromLatin1(command);
            // What each command still needs to run: query its kind, render a format and output,
            // trend and trace an output file.
            const QStringList tail = base[0] == "query" ? QStringList{"main"}
                                     : base[0] == "render"
                                         ? QStringList{"--format", "elements", "-o", "@out/x.txt"}
                                         : QStringList{"-o", "@out/x.csv"};
            QStringList reversed = base;
            // The first replace turns --from into the end date, so that date now appears twice;
            // lastIndexOf then finds --to's and turns it into the start date.
            reversed.replace(reversed.indexOf("2026-11-01"), "2026-11-30");
            reversed.replace(reversed.lastIndexOf("2026-11-30"), "2026-11-01");
            QTest::addRow("%s, period reversed", command)
                << reversed + tail << 1 << "--from depois de --to.";
            QTest::addRow("%s, line of another company", command)
                << base + QStringList{"--line", "5"} + tail << 1
                << "--line 5 não é uma linha de desossa da empresa 1.";
            QTest::addRow("%s, line of none, in English", command)
                << base + QStringList{"--line", "-5", "--language", "3"} + tail << 1
                << "--line -5 is not a deboning line of company 1.";
            // Codes are whole numbers: a fraction is refused, never cut to the code before it.
            QTest::addRow("%s, family with a fraction", command)
                << base + QStringList{"--family", "1.5"} + tail << 1 << "--family inválido: '1.5'";
        }
        // Company 0, named "all companies" in the row, so the refusal names no company.
        QTest::newRow("query, line of none, all companies")
            << QStringList{"query",      "--db", "@plant",     "--company", "0",  "--from",
                           "2026-11-01", "--to", "2026-11-30", "--line",    "99", "main"}
            << 1 << "--line 99 não é uma linha de desossa.";
        // No -o: refused as a bad argument with status 1, before the plant is read.
        QTest::newRow("render, no output file, in English")
            << QStringList{"render",     "--db", "@plant",     "--company",  "1", "--from",
                           "2026-11-01", "--to", "2026-11-30", "--language", "3"}
            << 1 << "Give the output file (-o).";
        // "none" does not exist inside the row's folder; only the text up to the colon is checked,
        // since the system's reason follows.
        QTest::newRow("render, unwritable file, in English")
            << QStringList{"render", "--db",       "@plant",         "--company",  "1",
                           "--from", "2026-11-01", "--to",           "2026-11-01", "--language",
                           "3",      "-o",         "@out/none/x.pdf"}
            << 3 << "Could not write '@out/none/x.pdf': ";
    }
    void exitStatusOfEveryCommand() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir out;
        // @out first, then @plant, so a message naming one folder gets the path of this row's
        // folder.
        arguments.replaceInStrings(QStringLiteral("@out"), out.path());
        arguments.replaceInStrings(QStringLiteral("@plant"), plant_);
        message.replace(QStringLiteral("@out"), out.path());
        // The plant's path in a message is given with native separators.
        message.replace(QStringLiteral("@plant"), QDir::toNativeSeparators(plant_));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        const Run run = exec(kTool, arguments, env);
        QCOMPARE(run.exitCode, exitCode);
        const QString err = QString::fromUtf8(run.err);
        // The prefix comes from the first argument, the command word, so each command's error
        // names itself.
        const QString prefix = QStringLiteral("norva-desossa %1: ").arg(arguments.first());
        QVERIFY2(err.startsWith(prefix) && err.endsWith('\n') && err.count('\n') == 1,
                 qPrintable(err));
        QVERIFY2(err.mid(prefix.size()).startsWith(message), qPrintable(err));
        // No make-demo row may leave a plant folder "p" behind, whatever its status.
        QVERIFY(!QFileInfo::exists(out.filePath(QStringLiteral("p"))));
        // Argument errors must leave the row's folder without files; status 3 rows are not held to
        // it here.
        if (exitCode == 1)
            QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // No command: the usage, status 1 (an unknown one gets a line and a hint instead).
    void usage_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("first");
        // With no arguments at all stderr starts with the usage line for the first command.
        QTest::newRow("none") << QStringList() << "uso: norva-desossa make-demo";
    }
    void usage() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, first);
        // The session's own environment, without the runtime folder other runs get.
        const Run run = exec(kTool, arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith(first.toUtf8()), run.err.constData());
    }

    // The tool runs the report without its window: it links no widgets.
    void noWidgets() {
        // ldd lists the shared libraries the tool links against, found or not.
        const Run run = exec(QStringLiteral("ldd"), {kTool});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains("libQt6Gui"), run.out.constData());
        QVERIFY2(!run.out.contains("libQt6Widgets"), run.out.constData());
        QVERIFY2(!run.out.contains("libQt6PrintSupport"), run.out.constData());
    }

    // Qt's own warning about the missing runtime folder comes before the tool's line.
    void oneErrorLineWithoutRuntimeDir() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removed outright, so Qt has no runtime folder to use.
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        // Refused at the unknown format with status 1; no plant or period is given.
        const Run run = exec(kTool, {"render", "--format", "docx", "-o", "x.docx"}, env);
        QCOMPARE(run.exitCode, 1);
        // oneErrorLine rejects any second line, so a warning printed on stderr in this run fails
        // the test.
        QVERIFY2(oneErrorLine(run.err), run.err.constData());
    }

    // A run that fails leaves the file of an earlier run as it was: one that fails before
    // writing, and one whose second page cannot be written after the first was rendered.
    void failureKeepsEarlierOutput_data() {
        QTest::addColumn<QString>("format");
        // For png, -o report.png writes report-1.png first, so that is the file an earlier run
        // would have left.
        QTest::addColumn<QString>("existing");  // the file -o report.<format> writes first
        QTest::addColumn<bool>("plantMissing");
        QTest::addColumn<QString>("blocker");  // a folder in the way of a later page
        // The blocker defaults to empty, meaning no folder is put in the way.
        const auto row = [](const char* name, const char* format, const char* existing,
                            bool plantMissing, const char* blocker = "") {
            QTest::newRow(name) << QString(format) << QString(existing) << plantMissing
                                << QString(blocker);
        };
        row("pdf, plant missing", "pdf", "report.pdf", true);
        row("png, plant missing", "png", "report-1.png", true);
        row("xlsx, plant missing", "xlsx", "report.xlsx", true);
        // A folder named like the second page stops the run after the first page has been
        // rendered.
        row("png, second page blocked", "png", "report-1.png", false, "report-2.png");
    }
    void failureKeepsEarlierOutput() {
        QFETCH(QString, format);
        QFETCH(QString, existing);
        QFETCH(bool, plantMissing);
        QFETCH(QString, blocker);
        QTemporaryDir out;
        // Content no render could write, so any change to the file shows.
        const QByteArray earlier = "an earlier run's " + format.toUtf8();
        QVERIFY(writeFile(out.filePath(existing), earlier));
        if (!blocker.isEmpty())
            QVERIFY(QDir(out.path()).mkdir(blocker));
        // A plant path that does not exist in the row's folder, or the real plant for the blocked
        // page.
        const QString db = plantMissing ? out.filePath(QStringLiteral("no-plant")) : plant_;
        const Run run = render(
            month(db, {"--format", format, "--dpi", "20", "-o", out.filePath("report." + format)}));
        // Both kinds of failure are status 3.
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(oneErrorLine(run.err), run.err.constData());
        // The earlier run's file still holds its bytes, though this run's first page targeted the
        // same name.
        QCOMPARE(fileBytes(out.filePath(existing)), earlier);
        // Only that file remains; the blocking folder is not listed, since only files are counted.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{existing});
    }
};

// A GUI-less main: QImage reads the PNGs without a GUI application.
QTEST_GUILESS_MAIN(TestRenderCommand)
#include "tst_render_command.moc"
