/*
 * Exports a two-page report Document to an xlsx file and reads it back through openpyxl, run as a
 * python3 child process that prints JSON. The export is written once in initTestCase, and book_
 * holds the parsed result for the cell, row, width, format and property checks. fixture() builds
 * the report from the text, number and repeated helpers, with elements placed to exercise how page
 * positions map to rows and columns. failureLeavesNoFile exports into fresh folders arranged to
 * fail, and checks that neither the target nor any temporary file is left.
 */
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "../support/readers.h"
#include "spreadsheet/document_xlsx.h"

using norva::core::DateTime;
using norva::db::Value;
using norva::engine::Align;
using norva::engine::BandKind;
using norva::engine::Document;
using norva::engine::Element;
using norva::spreadsheet::SpreadsheetError;
using norva::spreadsheet::writeDocumentXlsx;

namespace {

// Every non-empty cell of the first sheet as [reader's data type, value], keyed by
// reference, plus the sheet names, the last row, the stored column widths, each cell's
// [number format, bold, fill], the second sheet and the workbook's properties.
const char* const kReader = R"PY(
import sys, json, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
cells = {}
for row in ws.iter_rows():
    for c in row:
        v = c.value
        if v is None:
            continue
        if isinstance(v, datetime.datetime):
            v = v.isoformat()
        cells[c.coordinate] = [c.data_type, v]
widths = {k: d.width for k, d in ws.column_dimensions.items()}
looks = {c.coordinate: [c.number_format, bool(c.font.b),
                        c.fill.fgColor.rgb if c.fill.fill_type == "solid" else ""]
         for row in ws.iter_rows() for c in row if c.value is not None}
data = {}
if len(wb.worksheets) > 1:
    ds = wb.worksheets[1]
    data = {"rows": [list(r) for r in ds.iter_rows(values_only=True)],
            "formats": [ds["B2"].number_format, ds["C2"].number_format],
            "bold": all(c.font.b for c in ds[1]),
            "frozen": ds.freeze_panes, "filter": ds.auto_filter.ref}
p = wb.properties
print(json.dumps({"sheets": wb.sheetnames, "cells": cells, "maxRow": ws.max_row,
                  "widths": widths, "looks": looks, "data": data,
                  "properties": [p.title, p.subject, p.creator, p.description]}))
)PY";

// A fixed interpreter path; initTestCase checks hasOpenpyxl through NORVA_REQUIRE_READER before
// anything is read.
const QString kPython = QStringLiteral("/usr/bin/python3");

// Every element is 4 mm tall. A null value, even one passed explicitly, falls back to the shown
// text, so a caption's cell value is its own text.
Element text(BandKind kind, double left, double top, double width, const QString& shown,
             const Value& value = Value(), Align align = Align::Left) {
    Element e;
    e.rect = QRectF(left, top, width, 4.0);
    e.text = shown;
    e.value = value.isNull() ? Value(shown) : value;
    e.align = align;
    e.bandKind = kind;
    return e;
}

// Right-aligned at `right`, the way report numbers print.
Element number(BandKind kind, double right, double top, const QString& shown, const Value& value) {
    // The element spans 30 mm ending at `right`; for example, right 120 gives 90–120 mm, the span
    // of column B.
    return text(kind, right - 30.0, top, 30.0, shown, value, Align::Right);
}

// Takes a copy and marks it repeated; page 2's repeated group header must produce no row, so A5 is
// "Fraldinha".
Element repeated(Element e) {
    e.repeated = true;
    return e;
}

// Two pages of one group: header, column captions, two detail lines, a line nobody can
// read (only empty texts), the group repeated on page 2, a third detail, the footer sum and
// a summary whose two texts print in one column. Texts of a line sit a little apart in
// height and anchor, as band rounding leaves them.
Document fixture() {
    Document d;
    d.name = QStringLiteral("desossa");
    auto& p1 = d.pages.emplace_back().elements;
    p1.push_back(text(BandKind::PageHeader, 10, 5, 100, QStringLiteral("Rendimento de desossa")));
    // Page header elements must leave no cell, so the sheet starts with the group header in row 1.
    p1.push_back(number(BandKind::PageHeader, 190, 5, QStringLiteral("Página 1"), Value(1)));
    p1.push_back(text(BandKind::GroupHeader, 10, 20, 40, QStringLiteral("Lote")));
    // The value is the string "00123", which must stay text in B1 and keep its leading zeros.
    p1.push_back(number(BandKind::GroupHeader, 120, 20, QStringLiteral("00123"), Value("00123")));
    p1.push_back(text(BandKind::GroupHeader, 10, 26, 40, QStringLiteral("Peça")));
    p1.push_back(number(BandKind::GroupHeader, 120, 26, QStringLiteral("Peso"), Value()));
    p1.push_back(
        text(BandKind::GroupHeader, 135, 26, 30, QStringLiteral("Abate"), Value(), Align::Center));
    p1.push_back(text(BandKind::Detail, 10, 32, 40, QStringLiteral("Picanha")));
    // Tops of 32, 32.3 and 32.2 must still merge into one row (row 3).
    p1.push_back(number(BandKind::Detail, 120, 32.3, QStringLiteral("1.234,50"), Value(1234.5)));
    // The mask turns into the number format "#,##0.00;-#,##0.00" on B3, while the cell keeps the
    // raw 1234.5 rather than the printed "1.234,50".
    p1.back().mask = QStringLiteral("#,0.00;-#,0.00");
    p1.push_back(text(BandKind::Detail, 140, 32.2, 20, QStringLiteral("15/03/2026"),
                      Value(DateTime::fromDate(2026, 3, 15)), Align::Center));
    // The left edge 10.4 and right edge 120.8 are off the column edges, but these texts must still
    // land in columns A and B.
    p1.push_back(text(BandKind::Detail, 10.4, 38, 40, QStringLiteral("Alcatra")));
    p1.push_back(number(BandKind::Detail, 120.8, 38, QStringLiteral("980"), Value(980)));
    // An empty text with no value leaves C4 blank.
    p1.push_back(text(BandKind::Detail, 140, 38, 20, QString(), Value(), Align::Center));
    Element rule;
    rule.kind = Element::Kind::Line;
    // A zero-height rule that must leave no row.
    rule.rect = QRectF(10, 43, 110, 0);
    p1.push_back(rule);
    // The only element at top 44 is an empty text, so that line is unreadable and must produce no
    // row between Alcatra and Fraldinha.
    p1.push_back(number(BandKind::Detail, 120, 44, QString(), Value(0.0)));  // blank when zero
    p1.push_back(text(BandKind::PageFooter, 10, 280, 60, QStringLiteral("Página 1 de 2")));

    // Out of vertical order on purpose: rows follow the page, not the list.
    auto& p2 = d.pages.emplace_back().elements;
    // The shade spans 5–155 mm by 31–36 mm and covers the Total line at top 32, so A6 and B6 must
    // read back with the fill "FFEFEFEF".
    Element shade;
    shade.kind = Element::Kind::Rect;
    shade.rect = QRectF(5, 31, 150, 5);
    shade.color = QColor(0xEF, 0xEF, 0xEF);
    p2.push_back(shade);
    p2.push_back(text(BandKind::GroupFooter, 10, 32, 40, QStringLiteral("Total")));
    p2.back().font.bold = true;
    // A sum carrying binary noise, printed with its mask.
    p2.push_back(number(BandKind::GroupFooter, 120, 32, QStringLiteral("2.216,75"),
                        Value(2216.7499999999995)));
    p2.back().font.bold = true;
    p2.back().mask = QStringLiteral("#,0.000 %");
    p2.push_back(repeated(text(BandKind::GroupHeader, 10, 20, 40, QStringLiteral("Lote"))));
    p2.push_back(
        repeated(number(BandKind::GroupHeader, 120, 20, QStringLiteral("00123"), Value("00123"))));
    // Fraldinha at top 26 sits above Total at 32 although it is listed later, so it takes row 5
    // and Total takes row 6.
    p2.push_back(text(BandKind::Detail, 10, 26, 40, QStringLiteral("Fraldinha")));
    p2.push_back(number(BandKind::Detail, 120, 26, QStringLiteral("2,25"), Value(2.25)));
    p2.push_back(text(
        BandKind::Summary, 10, 40, 60,
        QStringLiteral(
            "Observação: desossa conferida pela supervisão do turno da manhã, sem ressalvas")));
    // Both summary texts fall within column A's span; the second moves right to B7. The long
    // observation in A7 does not widen column A.
    p2.push_back(text(BandKind::Summary, 11, 40, 20, QStringLiteral("ok")));
    // A memo wrapped into two lines: the first holds the whole text.
    p2.push_back(text(BandKind::Summary, 10, 46, 30, QStringLiteral("CT-4110/20"),
                      Value("CT-4110/2026 Oriente")));
    p2.push_back(text(BandKind::Summary, 10, 50, 30, QStringLiteral("26 Oriente")));
    p2.back().continuation = true;
    p2.push_back(text(BandKind::PageFooter, 10, 280, 60, QStringLiteral("Página 2 de 2")));

    // The reader takes the first four fields as title, subject, creator and description; the
    // timestamp is not read back.
    d.info = {QStringLiteral("Rendimento Desossa"),
              QStringLiteral("1 -  FRIGORÍFICO, 01/11/2026 a 30/11/2026"),
              QStringLiteral("Ana Auditora"), QStringLiteral("Norva Rendimento Desossa"),
              DateTime::fromDate(2026, 12, 1, 10, 0)};
    norva::engine::DataTable dados;
    dados.name = QStringLiteral("Dados");
    // Each column's mask becomes the number format of that column on the data sheet, read at B2
    // and C2.
    dados.columns = {{QStringLiteral("Produto"), QString()},
                     {QStringLiteral("Peso"), QStringLiteral("#,0.000;-#,0.000")},
                     {QStringLiteral("Rendimento"), QStringLiteral("0.000 %")}};
    // 8157.099999999997 must read back as 8157.1, and the null value as an empty cell.
    dados.rows = {{Value("Picanha"), Value(8157.099999999997), Value(12.5)},
                  {Value("Alcatra"), Value(-2.5), Value()}};
    d.tables.push_back(dados);
    return d;
}

}  // namespace

class TestDocumentXlsx : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cells_data();
    void cells();
    void sheetHoldsOnlyPrintedLines();
    void formatsAndDataSheet();
    void failureLeavesNoFile_data();
    void failureLeavesNoFile();

  private:
    QJsonObject readBack(const QString& path);

    QTemporaryDir dir_;
    QJsonObject book_;
};

// Runs the embedded script with the file path as its argument and returns the single JSON object
// it prints. On a failed start, a timeout of 60 s, a crash or a non-zero exit, it records a QTest
// failure with the script's stderr and returns an empty object.
QJsonObject TestDocumentXlsx::readBack(const QString& path) {
    QProcess reader;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both variables are removed so the python3 at kPython loads its own modules rather than ones
    // pointed to by the calling environment.
    env.remove(QStringLiteral("PYTHONHOME"));
    env.remove(QStringLiteral("PYTHONPATH"));
    reader.setProcessEnvironment(env);
    reader.start(kPython, {QStringLiteral("-c"), QString::fromUtf8(kReader), path});
    const bool finished = reader.waitForFinished(60000);
    if (!finished || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        QTest::qFail(qPrintable(QStringLiteral("reader failed on %1: %2")
                                    .arg(path, QString::fromUtf8(reader.readAllStandardError()))),
                     __FILE__, __LINE__);
        return {};
    }
    // Output that is not a JSON object parses to an empty object, which initTestCase rejects.
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

void TestDocumentXlsx::initTestCase() {
    QVERIFY(dir_.isValid());
    NORVA_REQUIRE_READER(test_support::hasOpenpyxl(), "/usr/bin/python3 with openpyxl");
    const QString path = dir_.filePath(QStringLiteral("desossa.xlsx"));
    // The file is written only once; every later test reads book_. A failing initTestCase makes
    // QtTest skip the remaining test functions.
    writeDocumentXlsx(fixture(), path, QStringLiteral("Desossa"));
    book_ = readBack(path);
    QVERIFY(!book_.isEmpty());
}

void TestDocumentXlsx::cells_data() {
    QTest::addColumn<QString>("ref");
    QTest::addColumn<QString>("type");  // the reader's: n number, s text, d date
    QTest::addColumn<QVariant>("value");

    QTest::newRow("group header") << "A1"
                                  << "s" << QVariant("Lote");
    QTest::newRow("numeric-looking text stays text") << "B1"
                                                     << "s" << QVariant("00123");
    QTest::newRow("caption over numbers") << "B2"
                                          << "s" << QVariant("Peso");
    QTest::newRow("centred caption") << "C2"
                                     << "s" << QVariant("Abate");
    QTest::newRow("real is the raw value") << "B3"
                                           << "n" << QVariant(1234.5);
    QTest::newRow("date") << "C3"
                          << "d" << QVariant("2026-03-15T00:00:00");
    QTest::newRow("left edge 0.4 mm off") << "A4"
                                          << "s" << QVariant("Alcatra");
    QTest::newRow("integer, right edge 0.8 mm off") << "B4"
                                                    << "n" << QVariant(980.0);
    QTest::newRow("page 2 starts without the repeat") << "A5"
                                                      << "s" << QVariant("Fraldinha");
    QTest::newRow("page 2 number") << "B5"
                                   << "n" << QVariant(2.25);
    QTest::newRow("footer below detail") << "A6"
                                         << "s" << QVariant("Total");
    QTest::newRow("footer sum without the sum's noise") << "B6"
                                                        << "n" << QVariant(2216.75);
    QTest::newRow("shared column moves right") << "B7"
                                               << "s" << QVariant("ok");
}

void TestDocumentXlsx::cells() {
    QFETCH(QString, ref);
    QFETCH(QString, type);
    QFETCH(QVariant, value);
    const QJsonArray cell = book_.value("cells").toObject().value(ref).toArray();
    QVERIFY2(!cell.isEmpty(), qPrintable(ref + QStringLiteral(" is empty")));
    QCOMPARE(cell.at(0).toString(), type);
    // JSON numbers are compared as doubles, hence 980.0 for an integer cell; everything else is
    // compared as text, with dates as ISO strings.
    if (value.typeId() == QMetaType::Double) {
        QCOMPARE(cell.at(1).toDouble(), value.toDouble());
    } else {
        QCOMPARE(cell.at(1).toString(), value.toString());
    }
}

void TestDocumentXlsx::sheetHoldsOnlyPrintedLines() {
    // The first sheet takes the name passed to writeDocumentXlsx, and the data table adds a second
    // sheet named after the table.
    QCOMPARE(book_.value("sheets").toArray(),
             (QJsonArray{QStringLiteral("Desossa"), QStringLiteral("Dados")}));
    // Eight lines: page bands, repeated headers, the rule, the empty line and a memo's second
    // line leave none.
    QCOMPARE(book_.value("maxRow").toInt(), 8);
    const QJsonObject cells = book_.value("cells").toObject();
    QStringList texts;
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        // Values go through QVariant to text, so 980 reads "980" and the date reads as its ISO
        // string.
        texts << it.key() + QLatin1Char('=') + it.value().toArray().at(1).toVariant().toString();
    }
    texts.sort();
    QCOMPARE(
        texts,
        (QStringList{
            "A1=Lote", "A2=Peça", "A3=Picanha", "A4=Alcatra", "A5=Fraldinha", "A6=Total",
            "A7=Observação: desossa conferida pela supervisão do turno da manhã, sem ressalvas",
            "A8=CT-4110/2026 Oriente", "B1=00123", "B2=Peso", "B3=1234.5", "B4=980", "B5=2.25",
            "B6=2216.75", "B7=ok", "C2=Abate", "C3=2026-03-15T00:00:00"}));

    // Widths in characters plus one; the file stores them with a fraction of padding. A
    // column holds as many digits of the 8 pt detail font as its page column does.
    const QJsonObject widths = book_.value("widths").toObject();
    const QList<std::pair<QString, double>> expected = {
        {"A", 27},  // 10–50.4 mm; the longer observation does not widen it
        {"B", 21},  // 90–120.8 mm
        {"C", 14},  // 140–160 mm
    };
    // Only columns A to C of the first sheet may carry a stored width. Each stored width must lie
    // in [expected, expected + 1).
    QCOMPARE(widths.size(), expected.size());
    for (const auto& [column, width] : expected) {
        const double stored = widths.value(column).toDouble();
        QVERIFY2(stored >= width && stored < width + 1,
                 qPrintable(QStringLiteral("column %1 is %2 wide").arg(column).arg(stored)));
    }
}

// Number formats from the masks, bold and shade as printed, the data table's sheet and the
// workbook's properties, read back.
void TestDocumentXlsx::formatsAndDataSheet() {
    const QJsonObject looks = book_.value("looks").toObject();
    const auto look = [&](const char* ref) { return looks.value(ref).toArray(); };
    // The mask "#,0.00;-#,0.00" maps to the spreadsheet format "#,##0.00;-#,##0.00".
    QCOMPARE(look("B3"), (QJsonArray{"#,##0.00;-#,##0.00", false, ""}));
    QCOMPARE(look("B6"), (QJsonArray{"#,##0.000\" %\"", true, "FFEFEFEF"}));
    // Total has no mask, so it keeps "General" but takes the bold font and the shade's fill.
    QCOMPARE(look("A6"), (QJsonArray{"General", true, "FFEFEFEF"}));
    QCOMPARE(look("A3"), (QJsonArray{"General", false, ""}));

    const QJsonObject data = book_.value("data").toObject();
    // The data sheet starts with a header row of the column names, followed by one row per table
    // row.
    QCOMPARE(data.value("rows").toArray(), (QJsonArray{QJsonArray{"Produto", "Peso", "Rendimento"},
                                                       QJsonArray{"Picanha", 8157.1, 12.5},
                                                       QJsonArray{"Alcatra", -2.5, QJsonValue()}}));
    QCOMPARE(data.value("formats").toArray(), (QJsonArray{"#,##0.000;-#,##0.000", "0.000\" %\""}));
    // The header row is bold, panes are frozen below it at A2, and the filter covers the header
    // plus the two rows, A1:C3.
    QCOMPARE(data.value("bold").toBool(), true);
    QCOMPARE(data.value("frozen").toString(), QStringLiteral("A2"));
    QCOMPARE(data.value("filter").toString(), QStringLiteral("A1:C3"));

    QCOMPARE(book_.value("properties").toArray(),
             (QJsonArray{"Rendimento Desossa", "1 -  FRIGORÍFICO, 01/11/2026 a 30/11/2026",
                         "Ana Auditora", "Norva Rendimento Desossa"}));
}

void TestDocumentXlsx::failureLeavesNoFile_data() {
    QTest::addColumn<QString>("target");  // relative to a fresh folder
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<bool>("readOnlyFolder");

    // Four ways to fail: a missing parent folder, a parent that is a file, a folder without write
    // permission, and a sheet name holding brackets.
    QTest::newRow("folder missing") << "falta/planilha.xlsx"
                                    << "Report" << false;
    QTest::newRow("parent is a file") << "arquivo/planilha.xlsx"
                                      << "Report" << false;
    QTest::newRow("read-only folder") << "protegida/planilha.xlsx"
                                      << "Report" << true;
    QTest::newRow("invalid sheet name") << "planilha.xlsx"
                                        << "a[b]" << false;
}

void TestDocumentXlsx::failureLeavesNoFile() {
    QFETCH(QString, target);
    QFETCH(QString, sheet);
    QFETCH(bool, readOnlyFolder);
    // The superuser ignores folder permission bits, so this case could not fail.
    if (readOnlyFolder && ::geteuid() == 0) {
        QSKIP("folder permissions do not bind the superuser");
    }
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QDir root(base.path());
    // Every row builds the same layout, a folder "protegida" and a file "arquivo", so
    // "arquivo/planilha.xlsx" has a file as its parent.
    QVERIFY(root.mkpath(QStringLiteral("protegida")));
    {
        QFile file(root.filePath(QStringLiteral("arquivo")));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QFile folder(root.filePath(QStringLiteral("protegida")));
    const QFileDevice::Permissions permissions = folder.permissions();
    if (readOnlyFolder) {
        // Owner read and execute only, so nothing can be created inside the folder.
        QVERIFY(folder.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    // Declared after base, so it runs first and restores write permission before QTemporaryDir
    // removes the tree.
    const auto restore = qScopeGuard([&] { folder.setPermissions(permissions); });
    // A listing taken before the export, compared afterwards to catch any temporary file left in
    // the root.
    const QStringList before =
        root.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    const QString path = root.filePath(target);
    try {
        writeDocumentXlsx(fixture(), path, sheet);
        QFAIL("the export did not fail");
    } catch (const SpreadsheetError& e) {
        // The error message must name the target file.
        QVERIFY2(e.message().contains(QFileInfo(path).fileName()), qPrintable(e.message()));
    }
    QVERIFY(!QFileInfo::exists(path));
    // No temporary left behind either.
    QCOMPARE(root.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    // The read-only folder must stay empty as well, with no temporary inside it.
    QVERIFY(QDir(root.filePath(QStringLiteral("protegida")))
                .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

QTEST_MAIN(TestDocumentXlsx)
#include "tst_document_xlsx.moc"
