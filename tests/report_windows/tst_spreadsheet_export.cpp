/*
 * Checks TF_Print_Form5's two spreadsheet exports against a small in-memory SQLite table:
 * exportar_excel, which types each cell from its text using the Brazilian number and date settings
 * and sizes its columns, and exportar_excel2, which types each cell by field type and offers to
 * open the file. The last test runs both against targets that cannot be written. init opens the
 * database with three item rows and a Database named "Data_Base" whose connector wraps that
 * handle; cleanup drops the Database before closing the handle. script installs a DialogHook with
 * scripted answers and an opener that records paths instead of starting a program. Files are read
 * back by running kReader under python3 and parsing its JSON.
 */
#include <sqlite3.h>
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
#include <memory>
#include <vector>

#include "../support/dialog_hook.h"
#include "../support/readers.h"
#include "core/format_settings.h"
#include "db/database.h"
#include "db/query.h"
#include "db/sqlite_driver.h"
#include "report_windows/C_Print_Form5.h"
#include "spreadsheet/spreadsheet.h"

using norva::TF_Print_Form5;
using norva::db::Database;
using norva::db::Query;

namespace {

// Every non-empty cell as [reader's data type, value, number format], keyed by sheet and
// reference, plus the sheet names and the widths of the columns the file sizes.
const char* const kReader = R"PY(
import sys, json, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": wb.sheetnames, "active": wb.active.title, "cells": {}, "widths": {}}
for ws in wb.worksheets:
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            v = c.value
            if v is None:
                continue
            if isinstance(v, datetime.datetime):
                v = v.isoformat()
            cells[c.coordinate] = [c.data_type, v, c.number_format]
    out["cells"][ws.title] = cells
    out["widths"][ws.title] = {k: d.width for k, d in ws.column_dimensions.items()}
print(json.dumps(out))
)PY";

// The same interpreter is named in the skip and failure messages about the missing reader.
const QString kPython = QStringLiteral("/usr/bin/python3");

// A value held as a double is compared fuzzily, any other value as text; a null format leaves the
// number format unchecked.
struct CellCase {
    const char* ref;
    const char* type;  // the reader's: n number, s text, d date
    QVariant value;
    const char* format = nullptr;
};

// The cells of a workbook's only sheet.
QJsonObject onlySheet(const QJsonObject& book) {
    // Returns an empty object unless there is exactly one sheet, so every lookup on a book with
    // more sheets fails.
    const QJsonObject sheets = book.value(QStringLiteral("cells")).toObject();
    return sheets.size() == 1 ? sheets.value(sheets.keys().first()).toObject() : QJsonObject();
}

// CI sets CI (to "true"); a missing tool fails there instead of skipping.
QByteArray fileBytes(const QString& path) {
    // Returns the marker "<unreadable>" when the file cannot be opened, so the failed comparison
    // shows that marker instead of an empty value.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

}  // namespace

class TestSpreadsheetExport : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void excelTypesCellsFromText();
    void excelColumnCount_data();
    void excelColumnCount();
    void excelAsksBeforeOverwriting_data();
    void excelAsksBeforeOverwriting();
    void excel2TypesCellsByFieldType();
    void excel2KeepsValuesCellsCannotHold();
    void excel2OverwritesAndOffersToOpen_data();
    void excel2OverwritesAndOffersToOpen();
    void unwritableTargetKeepsExistingFile_data();
    void unwritableTargetKeepsExistingFile();

  private:
    // Read-back through the spreadsheet reader; fails the test when the reader fails.
    QJsonObject readBack(const QString& path);
    void expectCells(const QJsonObject& cells, const std::vector<CellCase>& cases);
    std::unique_ptr<Query> openQuery(const QString& sql);
    // A window whose questions get the scripted answers, in order (then Ok / No).
    void script(TF_Print_Form5& window, QList<QMessageBox::StandardButton> answers);
    // The message boxes the window showed.
    QList<test_support::Opened> messages() const {
        // Empty until script has installed a hook.
        return hook_ ? hook_->messages() : QList<test_support::Opened>();
    }

    // Set once in initTestCase; REQUIRE_READER skips the read-back tests when it is false.
    bool readerAvailable_ = false;
    // Opened in init and closed in cleanup, after database_ has been reset.
    sqlite3* raw_ = nullptr;
    std::unique_ptr<Database> database_;
    std::unique_ptr<QTemporaryDir> dir_;
    // Reset in init, so messages() never reports boxes from the previous test.
    std::unique_ptr<test_support::DialogHook> hook_;
    // The paths handed to the spreadsheet opener, in order.
    QStringList opened_;
};

// Expands to a bare if statement, so it is used as a statement of its own at the start of a test.
#define REQUIRE_READER()   \
    if (!readerAvailable_) \
    QSKIP("/usr/bin/python3 with openpyxl is needed to read the spreadsheets back")

void TestSpreadsheetExport::initTestCase() {
    // Number and date text is read with the workstation settings; fix them.
    norva::core::formatSettings() = norva::core::FormatSettings::brazilian();
    // On a CI machine a missing reader fails the whole run; elsewhere the read-back tests are
    // skipped with a warning.
    readerAvailable_ = test_support::hasOpenpyxl();
    if (!readerAvailable_) {
        // A CI run that reads no spreadsheet back must not pass for one that did.
        if (test_support::runningInCi())
            QFAIL("/usr/bin/python3 with openpyxl is missing: CI needs the spreadsheet reader");
        qWarning("/usr/bin/python3 with openpyxl is missing: the read-back tests are SKIPPED");
    }
}

void TestSpreadsheetExport::init() {
    QCOMPARE(sqlite3_open(":memory:", &raw_), SQLITE_OK);
    // Row 2 has nulls in peso, abate and registro_abate, which is why it fills 5 of the 8 columns.
    // The text columns lote_producao and quando hold number-like and date-like text ("00123",
    // "2,5", "1.5", "15/03/2026") so that the two exports can be told apart by how they type them.
    const char* fixture =
        "create table item (codigo integer, nome varchar(40), peso real, abate date,"
        "  registro_abate timestamp, ativo boolean, lote_producao varchar(10),"
        "  quando varchar(20));"
        "insert into item values (1, 'Picanha', 1.5, '2026-03-15', '2026-03-15 10:20:30', 1,"
        "  '00123', '15/03/2026');"
        "insert into item values (2, 'Alcatra com nome bem mais comprido', null, null, null, 0,"
        "  'A-7', '2,5');"
        "insert into item values (3, 'Fraldinha', 2.25, '2026-03-17', '2026-03-17 06:00:00', 1,"
        "  '12', '1.5');";
    QCOMPARE(sqlite3_exec(raw_, fixture, nullptr, nullptr, nullptr), SQLITE_OK);
    database_ = std::make_unique<Database>(QStringLiteral("Data_Base"));
    // The lambda captures a copy of the handle, so it does not depend on this test object's
    // member.
    sqlite3* raw = raw_;
    database_->setConnector([raw](const Database&) { return norva::db::wrapSqlite(raw, false); });
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    hook_.reset();
    opened_.clear();
}

void TestSpreadsheetExport::cleanup() {
    // The Database goes first, because its connector wraps the handle that is closed next.
    database_.reset();
    QCOMPARE(sqlite3_close(raw_), SQLITE_OK);
    raw_ = nullptr;
    dir_.reset();
}

// PYTHONHOME and PYTHONPATH are removed so that the interpreter uses its own modules. On a timeout
// or a non-zero exit the failure is recorded with the reader's error output and an empty object is
// returned, because qFail cannot end the calling test from inside this helper.
QJsonObject TestSpreadsheetExport::readBack(const QString& path) {
    QProcess reader;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PYTHONHOME"));
    env.remove(QStringLiteral("PYTHONPATH"));
    reader.setProcessEnvironment(env);
    reader.start(kPython, {QStringLiteral("-c"), QString::fromUtf8(kReader), path});
    const bool finished = reader.waitForFinished(60000);
    const QByteArray out = reader.readAllStandardOutput();
    const QByteArray err = reader.readAllStandardError();
    if (!finished || reader.exitCode() != 0) {
        QTest::qFail(
            qPrintable(QStringLiteral("reader failed on %1: %2").arg(path, QString::fromUtf8(err))),
            __FILE__, __LINE__);
        return {};
    }
    return QJsonDocument::fromJson(out).object();
}

void TestSpreadsheetExport::expectCells(const QJsonObject& cells,
                                        const std::vector<CellCase>& cases) {
    // A failed QVERIFY2 returns only from expectCells, so callers check QTest::currentTestFailed
    // before going on.
    for (const CellCase& c : cases) {
        const QString ref = QString::fromLatin1(c.ref);
        const QJsonArray cell = cells.value(ref).toArray();
        QVERIFY2(!cell.isEmpty(), qPrintable(ref + QStringLiteral(" is empty")));
        const QString type = cell.at(0).toString();
        QVERIFY2(type == QLatin1String(c.type),
                 qPrintable(QStringLiteral("%1 has type %2").arg(ref, type)));
        const QVariant value = cell.at(1).toVariant();
        // JSON numbers arrive as doubles, so 1.0 matches the stored 1. Dates arrive as ISO text
        // from the reader and are compared as strings.
        const bool same = c.value.typeId() == QMetaType::Double
                              ? qFuzzyCompare(value.toDouble(), c.value.toDouble())
                              : value.toString() == c.value.toString();
        QVERIFY2(same, qPrintable(QStringLiteral("%1 holds %2").arg(ref, value.toString())));
        if (c.format) {
            QVERIFY2(cell.at(2).toString() == QLatin1String(c.format),
                     qPrintable(QStringLiteral("%1 shown as %2").arg(ref, cell.at(2).toString())));
        }
    }
}

std::unique_ptr<Query> TestSpreadsheetExport::openQuery(const QString& sql) {
    auto q = std::make_unique<Query>();
    q->setSql(sql);
    q->open();
    return q;
}

// The answers are used in order by the hook. The opener records each path and returns true, so the
// window treats the viewer as started.
void TestSpreadsheetExport::script(TF_Print_Form5& window,
                                   QList<QMessageBox::StandardButton> answers) {
    hook_ = std::make_unique<test_support::DialogHook>(
        test_support::DialogHook::answering(std::move(answers)));
    window.setSpreadsheetOpener([this](const QString& path) {
        opened_.append(path);
        return true;
    });
}

// Runs exportar_excel with column count 0 and no scripted answers. It expects exactly one box, the
// information message naming the file with an Ok button. The read-back then checks how each cell's
// text was typed: "00123" becomes 123, "2,5" becomes 2.5 and "15/03/2026" becomes a date, while
// "1.5" stays text under the Brazilian settings.
void TestSpreadsheetExport::excelTypesCellsFromText() {
    REQUIRE_READER();
    auto q = openQuery(QStringLiteral("select * from item order by codigo"));
    TF_Print_Form5 window;
    script(window, {});
    const QString path = dir_->filePath(QStringLiteral("itens.xlsx"));
    window.exportar_excel(*q, path, 0);

    QCOMPARE(messages().size(), 1);
    QCOMPARE(messages()[0].text, QStringLiteral("Relatório exportado com sucesso:\n") + path);
    QCOMPARE(messages()[0].title, QStringLiteral(".:: Processo Concluído ::."));
    QCOMPARE(messages()[0].icon, QMessageBox::Information);
    QCOMPARE(messages()[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    const QJsonObject book = readBack(path);
    QCOMPARE(book.value("sheets").toArray().size(), 1);
    const QString sheet = book.value("sheets").toArray().at(0).toString();
    const QJsonObject cells = book.value("cells").toObject().value(sheet).toObject();
    expectCells(cells, {
                           {"A1", "s", "codigo"},
                           {"E1", "s", "registro_abate"},
                           {"H1", "s", "quando"},
                           {"A2", "n", 1.0},
                           {"B2", "s", "Picanha"},
                           {"C2", "n", 1.5},
                           {"D2", "d", "2026-03-15T00:00:00", "dd/mm/yyyy"},
                           {"E2", "d", "2026-03-15T10:20:30", "dd/mm/yyyy hh:mm:ss"},
                           {"F2", "s", "True"},
                           {"G2", "n", 123.0},  // text 00123 reads as a number
                           {"H2", "d", "2026-03-15T00:00:00", "dd/mm/yyyy"},
                           {"F3", "s", "False"},
                           {"G3", "s", "A-7"},
                           {"H3", "n", 2.5},  // decimal comma of the workstation
                           {"C4", "n", 2.25},
                           {"G4", "n", 12.0},
                           {"H4", "s", "1.5"},  // a point is no decimal separator here
                       });
    // Stops here so that a typing failure is not buried under the count and width failures it
    // would cause.
    if (QTest::currentTestFailed()) {
        return;
    }
    // Nulls leave their cells empty: 8 names, then 8 + 5 + 8 values.
    QCOMPARE(cells.size(), 29);

    // Widths in characters; the file stores them with a fraction of padding.
    const QJsonObject widths = book.value("widths").toObject().value(sheet).toObject();
    const QList<std::pair<QString, double>> expected = {
        {"B", 44},  // the long name of row 3 (34 + 10); the shorter row 4 does not shrink it
        {"D", 20},  // a date's text (10 + 10)
        {"E", 29},  // the name (14 + 3), then a longer value (19 + 10)
        {"G", 16},  // the name alone (13 + 3)
        {"H", 20},
    };
    // Exactly five columns carry a stored width, so columns A, C and F must keep the default.
    QCOMPARE(widths.size(), expected.size());
    for (const auto& [column, width] : expected) {
        const double stored = widths.value(column).toDouble();
        // Accepts the expected width plus less than one character of padding, e.g. B must lie in
        // [44, 45).
        QVERIFY2(stored >= width && stored < width + 1,
                 qPrintable(QStringLiteral("column %1 is %2 wide").arg(column).arg(stored)));
    }
}

void TestSpreadsheetExport::excelColumnCount_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("cellCount");  // -1: refused
    QTest::addColumn<QString>("lastHeader");

    // Column count 0 exports all 8 fields. Count 3 gives 3 header cells plus 3 rows of 3 values,
    // less the null peso of row 2: 3 * 4 - 1 = 11. An empty result writes no header at all, and a
    // count of 9 exceeds the 8 fields and is refused.
    QTest::newRow("0 takes every field") << "" << 0 << 29 << "H1";
    QTest::newRow("first three fields") << "" << 3 << 3 * 4 - 1 << "C1";
    QTest::newRow("empty result has no header") << "where 1 = 0" << 0 << 0 << "";
    QTest::newRow("more than the fields") << "" << 9 << -1 << "";
}

void TestSpreadsheetExport::excelColumnCount() {
    REQUIRE_READER();
    QFETCH(QString, where);
    QFETCH(int, columns);
    QFETCH(int, cellCount);
    QFETCH(QString, lastHeader);

    auto q = openQuery(QStringLiteral("select * from item %1 order by codigo").arg(where));
    TF_Print_Form5 window;
    script(window, {});
    const QString path = dir_->filePath(QStringLiteral("colunas.xlsx"));
    // A refused column count throws SpreadsheetError before any file is written or any box is
    // shown.
    if (cellCount < 0) {
        QVERIFY_THROWS_EXCEPTION(norva::spreadsheet::SpreadsheetError,
                                 window.exportar_excel(*q, path, columns));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(messages().isEmpty());
        return;
    }
    window.exportar_excel(*q, path, columns);
    const QJsonObject book = readBack(path);
    const QJsonObject cells = onlySheet(book);
    QCOMPARE(cells.size(), cellCount);
    if (!lastHeader.isEmpty()) {
        QVERIFY(cells.contains(lastHeader));
        // The header after the last one must be empty, e.g. for "H1" there is no "I1".
        const QChar next = QChar(lastHeader.at(0).unicode() + 1);
        QVERIFY(!cells.contains(QString(next) + QLatin1Char('1')));
    }
}

void TestSpreadsheetExport::excelAsksBeforeOverwriting_data() {
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("No keeps the file") << QMessageBox::No;
    QTest::newRow("Yes replaces it") << QMessageBox::Yes;
}

// The existing file holds plain text. With No, only the warning question appears and the bytes are
// left untouched. With Yes, the success message follows and the file is a real workbook.
void TestSpreadsheetExport::excelAsksBeforeOverwriting() {
    REQUIRE_READER();
    QFETCH(QMessageBox::StandardButton, answer);
    const QString path = dir_->filePath(QStringLiteral("existente.xlsx"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("conteudo anterior");
    }
    auto q = openQuery(QStringLiteral("select * from item order by codigo"));
    TF_Print_Form5 window;
    script(window, {answer});
    window.exportar_excel(*q, path, 0);

    QVERIFY(!messages().isEmpty());
    QCOMPARE(messages()[0].icon, QMessageBox::Warning);
    QCOMPARE(messages()[0].text,
             QStringLiteral(
                 "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?"));
    QCOMPARE(messages()[0].buttons, QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::No) {
        QCOMPARE(messages().size(), 1);
        QCOMPARE(fileBytes(path), QByteArray("conteudo anterior"));
    } else {
        QCOMPARE(messages().size(), 2);
        QCOMPARE(messages()[1].text, QStringLiteral("Relatório exportado com sucesso:\n") + path);
        const QJsonObject cells = onlySheet(readBack(path));
        QCOMPARE(cells.value("B2").toArray().at(1).toString(), QStringLiteral("Picanha"));
    }
    // Exactly one file, hidden ones included, so no temporary file is left beside the target.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// The scripted No answers the first "view the spreadsheet?" question, and later questions fall
// back to No, so nothing is opened. The second export reads an empty result into its own file.
// Only the first box is checked in detail.
void TestSpreadsheetExport::excel2TypesCellsByFieldType() {
    REQUIRE_READER();
    TF_Print_Form5 window;
    script(window, {QMessageBox::No});
    const QString full = dir_->filePath(QStringLiteral("relatorio.xlsx"));
    auto q = openQuery(QStringLiteral("select * from item order by codigo"));
    window.exportar_excel2(*q, full);
    const QString empty = dir_->filePath(QStringLiteral("vazio.xlsx"));
    auto none = openQuery(QStringLiteral("select * from item where 1 = 0"));
    window.exportar_excel2(*none, empty);

    QCOMPARE(messages().size(), 2);
    QCOMPARE(messages()[0].icon, QMessageBox::Question);
    QCOMPARE(messages()[0].title, QStringLiteral(".:: Processo Concluído ::."));
    QCOMPARE(messages()[0].text,
             QStringLiteral("Exportação concluída: %1\nDeseja visualizar a planilha?").arg(full));
    QCOMPARE(messages()[0].buttons, QMessageBox::Yes | QMessageBox::No);
    QVERIFY(opened_.isEmpty());

    const QJsonObject book = readBack(full);
    // The workbook has the named report sheet plus an empty "Sheet2", and the report sheet is the
    // active one.
    QCOMPARE(book.value("sheets").toArray(),
             (QJsonArray{QStringLiteral("Relatório"), QStringLiteral("Sheet2")}));
    QCOMPARE(book.value("active").toString(), QStringLiteral("Relatório"));
    const QJsonObject cells = book.value("cells").toObject().value("Relatório").toObject();
    expectCells(cells, {
                           {"A1", "s", "codigo"},
                           {"H1", "s", "quando"},
                           {"A2", "n", 1.0},
                           {"B2", "s", "Picanha"},
                           {"C2", "n", 1.5},
                           {"D2", "d", "2026-03-15T00:00:00", "dd/mm/yyyy"},
                           {"E2", "d", "2026-03-15T10:20:30", "dd/mm/yyyy hh:mm:ss"},
                           {"F2", "s", "True"},
                           {"G2", "s", "00123"},  // text fields stay text
                           {"H2", "s", "15/03/2026"},
                           {"H3", "s", "2,5"},
                           {"C4", "n", 2.25},
                           {"E4", "d", "2026-03-17T06:00:00"},
                       });
    if (QTest::currentTestFailed()) {
        return;
    }
    // The same 29 cells as exportar_excel, but no sheet gets stored column widths.
    QCOMPARE(cells.size(), 29);
    QVERIFY(book.value("cells").toObject().value("Sheet2").toObject().isEmpty());
    QVERIFY(book.value("widths").toObject().value("Relatório").toObject().isEmpty());

    // Unlike exportar_excel, the names are written even without rows.
    const QJsonObject emptyCells =
        readBack(empty).value("cells").toObject().value("Relatório").toObject();
    QCOMPARE(emptyCells.size(), 8);
    QCOMPARE(emptyCells.value("A1").toArray().at(1).toString(), QStringLiteral("codigo"));
}

void TestSpreadsheetExport::excel2KeepsValuesCellsCannotHold() {
    REQUIRE_READER();
    // Values a declared type cannot carry into a cell go as their text.
    QCOMPARE(sqlite3_exec(raw_,
                          "create table estranho (n integer, d date, r real, i integer);"
                          "insert into estranho values (9007199254740993, '1899-01-01',"
                          "  9e999, 'abc');",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    auto q = openQuery(QStringLiteral("select * from estranho"));
    TF_Print_Form5 window;
    script(window, {QMessageBox::No});
    const QString path = dir_->filePath(QStringLiteral("estranho.xlsx"));
    window.exportar_excel2(*q, path);
    QCOMPARE(messages().size(), 1);
    QCOMPARE(messages()[0].icon, QMessageBox::Question);  // no error
    const QJsonObject cells =
        readBack(path).value("cells").toObject().value("Relatório").toObject();
    expectCells(cells, {
                           {"A2", "s", "9007199254740993"},
                           {"B2", "s", "01/01/1899"},
                           {"D2", "s", "abc"},
                       });
    // Only the type of C2 is checked, not its text.
    QCOMPARE(cells.value("C2").toArray().at(0).toString(), QStringLiteral("s"));
}

void TestSpreadsheetExport::excel2OverwritesAndOffersToOpen_data() {
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("viewerStarts");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("warns");

    // viewerStarts is what the opener returns, opens whether it must be called, and warns whether
    // a warning must follow because the viewer could not start.
    QTest::newRow("No") << QMessageBox::No << true << false << false;
    QTest::newRow("Yes opens the file") << QMessageBox::Yes << true << true << false;
    QTest::newRow("Yes without a viewer") << QMessageBox::Yes << false << true << true;
}

void TestSpreadsheetExport::excel2OverwritesAndOffersToOpen() {
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, viewerStarts);
    QFETCH(bool, opens);
    QFETCH(bool, warns);

    const QString path = dir_->filePath(QStringLiteral("relatorio.xlsx"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("conteudo anterior");
    }
    auto q = openQuery(QStringLiteral("select * from item"));
    TF_Print_Form5 window;
    script(window, {answer});
    // Replaces the opener installed by script, so its return value follows the row.
    window.setSpreadsheetOpener([&](const QString& file) {
        opened_.append(file);
        return viewerStarts;
    });
    window.exportar_excel2(*q, path);

    // No overwrite question: the completion question comes first.
    QVERIFY(fileBytes(path).startsWith("PK"));
    QCOMPARE(messages().size(), warns ? 2 : 1);
    QCOMPARE(messages()[0].title, QStringLiteral(".:: Processo Concluído ::."));
    QCOMPARE(opened_, opens ? QStringList{path} : QStringList{});
    if (warns) {
        QCOMPARE(messages()[1].icon, QMessageBox::Warning);
        QCOMPARE(messages()[1].title, QStringLiteral(".:: Advertência ::."));
        QCOMPARE(messages()[1].text,
                 QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\n"
                                "Verifique se algum destes softwares estão instalado!"));
        QCOMPARE(messages()[1].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
}

// Each of the four targets is run once through each routine, so the two ways of failing can be
// compared.
void TestSpreadsheetExport::unwritableTargetKeepsExistingFile_data() {
    QTest::addColumn<QString>("target");  // relative to the test folder
    QTest::addColumn<QString>("existing");
    QTest::addColumn<bool>("tooLong");
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<bool>("automation");  // exportar_excel, else exportar_excel2

    for (const bool automation : {true, false}) {
        const char* routine = automation ? "exportar_excel: " : "exportar_excel2: ";
        QTest::addRow("%sfolder missing", routine) << "falta/planilha.xlsx"
                                                   << "" << false << false << automation;
        QTest::addRow("%spath is a folder", routine) << "pasta"
                                                     << "" << false << false << automation;
        QTest::addRow("%sread-only folder", routine)
            << "protegida/planilha.xlsx"
            << "protegida/planilha.xlsx" << false << true << automation;
        QTest::addRow("%svalue too long for a cell", routine)
            << "planilha.xlsx"
            << "planilha.xlsx" << true << false << automation;
    }
}

void TestSpreadsheetExport::unwritableTargetKeepsExistingFile() {
    QFETCH(QString, target);
    QFETCH(QString, existing);
    QFETCH(bool, tooLong);
    QFETCH(bool, readOnlyFolder);
    QFETCH(bool, automation);

    // The superuser can write into a read-only folder, so that row would not fail.
    if (readOnlyFolder && ::geteuid() == 0) {
        QSKIP("folder permissions do not bind the superuser");
    }
    const QDir base(dir_->path());
    // Both folders always exist: "pasta" is the folder the "path is a folder" row targets, and
    // "protegida" the one made read-only.
    QVERIFY(base.mkpath(QStringLiteral("pasta")));
    QVERIFY(base.mkpath(QStringLiteral("protegida")));
    if (!existing.isEmpty()) {
        QFile old(base.filePath(existing));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("conteudo anterior");
    }
    QFile protegida(base.filePath(QStringLiteral("protegida")));
    const QFileDevice::Permissions folderPermissions = protegida.permissions();
    if (readOnlyFolder) {
        QVERIFY(protegida.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    // The folder's permissions are put back even when a check fails, so the temporary folder can
    // still be removed.
    const auto restore = qScopeGuard([&] { protegida.setPermissions(folderPermissions); });

    auto q = std::make_unique<Query>();
    // The parameter adds a third text column to every row; in the tooLong rows it holds 40000
    // characters.
    q->setSql(QStringLiteral("select codigo, nome, :texto as texto from item order by codigo"));
    q->setParam(QStringLiteral("texto"),
                tooLong ? QString(40000, QLatin1Char('x')) : QStringLiteral("curto"));
    q->open();

    TF_Print_Form5 window;
    script(window, {QMessageBox::Yes});
    const QString path = base.filePath(target);
    // Captured before the export so the folder listing afterwards can be required to match it
    // exactly.
    const QStringList before =
        base.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (automation) {
        // exportar_excel must throw SpreadsheetError naming the file; if it returns normally, the
        // test fails.
        try {
            window.exportar_excel(*q, path, 0);
            QFAIL("the export did not fail");
        } catch (const norva::spreadsheet::SpreadsheetError& e) {
            QVERIFY2(e.message().contains(QFileInfo(path).fileName()), qPrintable(e.message()));
        }
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);  // the wait cursor is gone
        // Only the overwrite question, never the success message.
        QCOMPARE(messages().size(), existing.isEmpty() ? 0 : 1);
    } else {
        // exportar_excel2 does not throw: it shows an information box whose first line is its
        // fixed wording and whose later lines carry the real cause, which must name the file. The
        // opener is never called.
        window.exportar_excel2(*q, path);
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages()[0].icon, QMessageBox::Information);
        // The wording as it stands, and the real cause (naming the file) below it.
        const QStringList lines = messages()[0].text.split(QLatin1Char('\n'));
        QVERIFY(lines.size() >= 2);
        QCOMPARE(lines[0],
                 QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o "
                                "programa: Office ou OpenOffice."));
        const QString cause = lines.mid(1).join(QLatin1Char(' '));
        QVERIFY2(cause.contains(QFileInfo(path).fileName()), qPrintable(cause));
        QVERIFY(opened_.isEmpty());
    }
    if (!existing.isEmpty()) {
        QCOMPARE(fileBytes(base.filePath(existing)), QByteArray("conteudo anterior"));
    }
    // No half-written file and no temporary left behind, in either folder.
    QCOMPARE(base.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    // The read-only folder holds only the file put there before the export, if any.
    QCOMPARE(QDir(base.filePath(QStringLiteral("protegida")))
                 .entryList(QDir::Files | QDir::Hidden)
                 .size(),
             existing.startsWith(QLatin1String("protegida")) ? 1 : 0);
    // The target that was a folder is still a folder; the export did not replace it with a file.
    QVERIFY(QFileInfo(base.filePath(QStringLiteral("pasta"))).isDir());
}

QTEST_MAIN(TestSpreadsheetExport)
#include "tst_spreadsheet_export.moc"
