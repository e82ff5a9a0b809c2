/*
 * Drives the lookup dialogs TF_PesquisaGlobal5, TF_PesquisaGlobal5Report,
 * TF_PesquisaMultiplaSelecao, TF_PesquisaGlobal2 and TF_PesquisaGlobal end to end against an item
 * table created once in the plant fixture's database. Each test first registers, through
 * whenShown, the user actions to run once a modal dialog is on screen. It then calls the dialog's
 * Open and checks what those actions recorded together with the value or list Open returned. A
 * single User object answers through the modal hook, and exceptions reported to the installed
 * handler collect in errors_ instead of failing the test. The two global forms are shared across
 * tests, so init resets their search text and case radio before each one.
 */
#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "../reports/deboning_yield/report_fixture.h"
#include "../support/dialog_hook.h"
#include "core/error.h"
#include "db/connection.h"
#include "db/database.h"
#include "db/query.h"
#include "forms/db_grid.h"
#include "forms/dispatch.h"
#include "forms/query_model.h"
#include "lookup/U_PesquisaGlobal.h"
#include "lookup/U_PesquisaGlobal2.h"
#include "lookup/U_PesquisaGlobal5.h"
#include "lookup/U_PesquisaGlobal5Report.h"
#include "lookup/U_PesquisaMultiplaSelecao.h"
#include "plantdb/plantdb.h"

using namespace norva;

using Codes = QList<int>;

namespace {

// The lookup statement most tests use. The quoted aliases become the column captions "Código" and
// "Descrição", and ordering by code makes row index r hold code r+1 for all eight rows.
const QString kItens = QStringLiteral(
    "select codigo as \"Código\", descricao as \"Descrição\" from norva.tst_item order by codigo");

// Acts as the user on what the lookups run modally, through the modal hook: a dialog gets the
// action registered for it, a message box the next answer. What it leaves open (a failed
// check leaves an action early) closes as cancelled; a dialog that closed before showing never
// comes.
struct User {
    // Keyed by dialog. The hook removes an entry with take, so a registered action runs at most
    // once, on the first showing of that dialog.
    QMap<QDialog*, std::function<void()>> actions;
    // A queue of out-strings: each message box the hook sees pops the first one, writes its text
    // there and accepts the box.
    QList<QString*> answers;
    // A message box is accepted only while an answer is queued, and other dialogs are acted on
    // only if an action is registered for them; anything else is left for the code that opened it.
    test_support::DialogHook hook{[this](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            if (!answers.isEmpty()) {
                *answers.takeFirst() = box->text();
                box->accept();
            }
        } else if (const auto action = actions.take(&dialog)) {
            // Makes the dialog the active window before the action runs, so that focusWidget
            // checks and QTest key clicks inside the action concern this dialog.
            QApplication::setActiveWindow(&dialog);
            action();
        }
    }};
};
// Global so the free helpers below can reach it. It exists only between initTestCase and
// cleanupTestCase, and the helpers dereference it without a check.
User* user = nullptr;

// Runs `action` once the modal dialog is on screen.
void whenShown(QDialog* dialog, std::function<void()> action) {
    // insert replaces any action already registered for the same dialog, so only the latest one
    // runs.
    user->actions.insert(dialog, std::move(action));
}

// Answers the next message box, keeping its text.
void answerMessageBox(QString* text) {
    // The pointed-to string must outlive the message box it answers. Answers are handed out in the
    // order the boxes appear.
    user->answers.append(text);
}

// Replaces the edit's text the way a user would: select all and Delete clear it first. Each
// character is then sent as a key event carrying the character as text with Key_unknown, so
// accented letters like 'ç' arrive without needing a key code.
void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Maps the test data's mode column: 0 is upper case, 1 is lower case, and any other value is the
// identical (as-typed) radio.
QRadioButton* caseRadio(LookupForm* form, int mode) {
    return mode == 0   ? form->RadioMaiuscula
           : mode == 1 ? form->RadioMinuscula
                       : form->RadioIdentico;
}

// Reads column 0 of every record as an int. An inactive query gives an empty list, so a closed
// query and a query with no rows both compare equal to Codes{}.
Codes column0(const db::Query& q) {
    Codes codes;
    if (q.active())
        for (int r = 0; r < q.recordCount(); ++r)
            codes << int(q.value(r, 0).toInt());
    return codes;
}

}  // namespace

// Each private slot is one Qt Test case. The *_data slots supply rows for the slot of the same
// name, which reads them with QFETCH.
class TestLookup : public QObject {
    Q_OBJECT

  private:
    // Owns the database session and lives from initTestCase to cleanupTestCase.
    std::unique_ptr<PlantFixture> plant_;
    // Filled by the exception handler set in initTestCase and cleared by init. Tests check it is
    // empty, or count its messages when a database error is expected.
    QStringList errors_;

    // Through the fixture's own session: on a standby the library only reads.
    void exec(const QString& sql) { plant_->exec(sql); }

  private slots:
    // Runs once before all tests: creates the table and its rows, installs the handler, and
    // creates the shared forms and the User.
    void initTestCase() {
        plant_ = std::make_unique<PlantFixture>();
        // A server table has no rowid of its own: it gets a column of that name.
        exec(plant_->onServer() ? "create table norva.tst_item (rowid serial, codigo integer, "
                                  "descricao text, ativo integer)"
                                : "create table norva.tst_item (codigo integer, descricao text, "
                                  "ativo integer)");
        // The rows cover the cases the tests need. Codes 1–3 mix upper- and lower-case accented
        // text, 6 holds a quote, 7 has a null description, and 8 holds a percent sign. Rows 6 and
        // 8 are the only inactive ones (ativo 0).
        exec(
            "insert into norva.tst_item (codigo, descricao, ativo) values (1, 'AÇÃO SOCIAL', 1), "
            "(2, 'ação parcial', 1),"
            " (3, 'Fração', 1), (4, 'xab', 1), (5, 'ABC', 1), (6, 'Caixa d''água', 0),"
            " (7, null, 1), (8, '100% puro', 0)");
        // Errors reported through the handler are recorded rather than thrown, so a test can check
        // the dialog went on after a failed search.
        setExceptionHandler(
            [this](QObject*, const std::exception& e) { errors_ << exceptionMessage(e); });
        // These global forms are reused by every test that takes them, so state not reset in init,
        // such as the combo selections, carries from one test to the next.
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
        F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report;
        user = new User;
    }

    void cleanupTestCase() {
        delete user;
        user = nullptr;
        delete F_PesquisaGlobal5;
        delete F_PesquisaGlobal5Report;
        // Expects deleting each form to have reset its global pointer to null.
        QVERIFY(!F_PesquisaGlobal5 && !F_PesquisaGlobal5Report);
        // The handler is removed before the fixture closes the session, so nothing reports into a
        // finished test.
        setExceptionHandler({});
        plant_.reset();
    }

    // Gives every test the same starting point on the shared forms: upper-case mode and empty
    // search text on both.
    void init() {
        user->actions.clear();
        user->answers.clear();
        errors_.clear();
        F_PesquisaGlobal5->RadioMaiuscula->setChecked(true);
        F_PesquisaGlobal5->Word_Search->clear();
        F_PesquisaGlobal5Report->Word_Search->clear();
    }

    // Each row pairs an operator and raw input with the expected bound value. For example,
    // "Contendo" with " ab\t" trims to "ab" and binds "%ab%". Comparison operators bind the
    // trimmed text alone. Quotes, '_' and '%' pass through unescaped because the value is bound,
    // not spliced into the SQL.
    void predicado_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::newRow("contendo") << "Contendo"
                                  << " ab\t"
                                  << "%ab%";
        QTest::newRow("iniciado") << "Iniciado"
                                  << "ab"
                                  << "ab%";
        QTest::newRow("finalizado") << "Finalizado"
                                    << "ab"
                                    << "%ab";
        QTest::newRow("empty contendo") << "Contendo"
                                        << ""
                                        << "%%";
        QTest::newRow("comparison keeps text") << ">="
                                               << " 12 "
                                               << "12";
        QTest::newRow("quote and wildcard stay") << "Contendo"
                                                 << "d'á_%"
                                                 << "%d'á_%%";
    }
    void predicado() {
        QFETCH(QString, op);
        QFETCH(QString, text);
        QFETCH(QString, value);
        // The predicate's SQL text ends with the :WordSearch placeholder and never contains the
        // user's text; only p.value carries it.
        const lookup::Predicate p = lookup::Predicado(op, text);
        QCOMPARE(p.value, value);
        QVERIFY(p.text.endsWith(":WordSearch"));
        QVERIFY(!p.text.contains(text.trimmed()) || text.trimmed().isEmpty());
    }

    void whereLineLayout() {
        // The column caption is double-quoted with its inner quotes doubled and wrapped in Upper.
        // In upper mode the bound value is upper-cased too, so "ção" with "Iniciado" becomes
        // "ÇÃO%".
        lookup::Search s{"Razão \"Social\"", "Iniciado", "ção", lookup::CaseMode::Upper, false};
        const lookup::Predicate p = lookup::whereLine(s);
        QCOMPARE(p.text, QString("WHERE Upper(\"Razão \"\"Social\"\"\") LIKE :WordSearch"));
        QCOMPARE(p.value, QString("ÇÃO%"));
        // withWhereLine replaces only the line after whereAnchor() and leaves every other line,
        // including the order-by anchor, as it was.
        const QStringList sql{"SELECT * FROM (",     "x",         ")",
                              lookup::whereAnchor(), "WHERE old", lookup::orderByAnchor(),
                              "ORDER BY \"a\""};
        QCOMPARE(lookup::withWhereLine(sql, "WHERE new"),
                 (QStringList{"SELECT * FROM (", "x", ")", lookup::whereAnchor(), "WHERE new",
                              lookup::orderByAnchor(), "ORDER BY \"a\""}));
        // A statement without the anchor lines is refused with core::Error, and so is an operator
        // outside the lookup's list, such as "LIKE".
        QVERIFY_THROWS_EXCEPTION(core::Error, lookup::withWhereLine({"select 1"}, "WHERE x"));
        QVERIFY_THROWS_EXCEPTION(core::Error, lookup::Predicado("LIKE", "x"));
    }

    // A search that finds one row accepts it; two stay open on the first row; none stays open.
    void global5RowCounts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Codes>("rows");
        QTest::newRow("one") << "fração" << Codes{3};
        QTest::newRow("two") << "ab" << Codes{4, 5};
        QTest::newRow("none") << "zzz" << Codes{};
    }
    void global5RowCounts() {
        QFETCH(QString, text);
        QFETCH(Codes, rows);
        TF_PesquisaGlobal5* f = F_PesquisaGlobal5;
        Codes seen;
        // -2 stays distinct from -1 (no current row), so it shows whether the grid check was ever
        // reached.
        int currentRow = -2;
        whenShown(f, [&] {
            QCOMPARE(f->focusWidget(), f->Word_Search);
            type(f->Word_Search, text);
            QTest::keyClick(f->Word_Search, Qt::Key_Return);
            // In the one-row case the search itself accepted the row and closed the dialog, so
            // there is no grid left to check.
            if (!f->isVisible())
                return;
            QCOMPARE(f->focusWidget(), f->DBGrid1);
            seen = column0(f->Query);
            currentRow = f->DBGrid1->queryModel()->currentRow();
            QTest::keyClick(f->DBGrid1, Qt::Key_Return);  // accepts the current row
        });
        // The first number selects the result column, counted from 1: here column 1, the code.
        // Key_Return on an empty grid returns a null value.
        const db::Value v = f->Open(kItens, 1, 2, 3, pgWordSearch, "");
        QVERIFY(errors_.isEmpty());
        // Open closes its query before returning, whatever the outcome.
        QVERIFY(!f->Query.active());
        if (rows.size() == 1) {
            QCOMPARE(v, db::Value(rows[0]));
        } else {
            QCOMPARE(seen, rows);
            // Two rows put the current row on the first (0). No rows leave no current row (-1).
            QCOMPARE(currentRow, rows.isEmpty() ? -1 : 0);
            QCOMPARE(v, rows.isEmpty() ? db::Value() : db::Value(rows[0]));
        }
        QCOMPARE(f->Word_Search->text(), text);  // kept for the next use
    }

    void caseModes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Codes>("rows");
        // In upper mode "ção" becomes "ÇÃO", which matches codes 1, 2 and 3. In identical mode
        // only 2 and 3 match, because row 1 is stored in capitals. An empty "Contendo" binds "%%",
        // which drops only the null description of code 7. "1%O" binds "1%O%", which matches "100%
        // PURO".
        const Codes acao{1, 2}, cao{1, 2, 3};
        QTest::newRow("upper contendo") << 0 << "Contendo"
                                        << "ção" << cao;
        QTest::newRow("upper iniciado") << 0 << "Iniciado"
                                        << "ab" << Codes{5};
        QTest::newRow("upper finalizado") << 0 << "Finalizado"
                                          << "ab" << Codes{4};
        QTest::newRow("lower iniciado") << 1 << "Iniciado"
                                        << "AÇÃ" << acao;
        QTest::newRow("lower finalizado") << 1 << "Finalizado"
                                          << "ÇÃO" << Codes{3};
        QTest::newRow("lower contendo") << 1 << "Contendo"
                                        << "AÇÃO" << cao;
        QTest::newRow("identical contendo") << 2 << "Contendo"
                                            << "ção" << Codes{2, 3};
        QTest::newRow("identical iniciado") << 2 << "Iniciado"
                                            << "AÇÃO" << Codes{1};
        QTest::newRow("identical finalizado") << 2 << "Finalizado"
                                              << "ÇÃO" << Codes{};
        QTest::newRow("empty contendo: not null") << 0 << "Contendo"
                                                  << "" << Codes{1, 2, 3, 4, 5, 6, 8};
        QTest::newRow("percent stays a wildcard") << 0 << "Iniciado"
                                                  << "1%O" << Codes{8};
        QTest::newRow("quote literal") << 0 << "Contendo"
                                       << "D'ÁG" << Codes{6};
        QTest::newRow("quote injection") << 0 << "Contendo"
                                         << "' or '1'='1" << Codes{};
    }
    void caseModes() {
        QFETCH(int, mode);
        QFETCH(QString, op);
        QFETCH(QString, text);
        QFETCH(Codes, rows);
        TF_PesquisaGlobal5* f = F_PesquisaGlobal5;
        // Set before Open, so the first search on show already uses this mode. init puts it back
        // to upper case.
        caseRadio(f, mode)->setChecked(true);
        Codes seen;
        QString sql;
        whenShown(f, [&] {
            f->ComboBox2->setCurrentText(op);
            type(f->Word_Search, text);
            // F3 runs the search with the current field, operator and text.
            QTest::keyClick(f, Qt::Key_F3);
            sql = f->Query.sqlText();
            seen = column0(f->Query);
            // A search that finds exactly one row accepts it and closes the dialog, so Escape is
            // only sent while the dialog is still open.
            if (f->isVisible())
                QTest::keyClick(f, Qt::Key_Escape);
        });
        const db::Value v = f->Open(kItens, 1, 2, 1, pgWordSearch, "");
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QCOMPARE(seen, rows);
        // One row comes back as the accepted value. Otherwise Escape cancels and Open returns
        // null.
        QCOMPARE(v, rows.size() == 1 ? db::Value(rows[0]) : db::Value());
        // The search statement binds the text through :WordSearch instead of embedding it.
        QVERIFY(sql.contains(":WordSearch"));
    }

    void sortAndSearch() {
        TF_PesquisaGlobal5* f = F_PesquisaGlobal5;
        Codes afterSearch, afterSort;
        whenShown(f, [&] {
            // Sorts by the description column. The expected lists show this order still holds
            // after the searches that follow.
            f->DBGrid1->horizontalHeader()->sectionClicked(1);  // by "Descrição"
            type(f->Word_Search, "a");
            QTest::keyClick(f->Word_Search, Qt::Key_Return);
            afterSearch = column0(f->Query);
            type(f->Word_Search, "ção");
            QTest::keyClick(f->Word_Search, Qt::Key_Return);
            f->DBGrid1->horizontalHeader()->sectionClicked(1);
            afterSort = column0(f->Query);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        // Escape cancels, so Open returns a null value.
        QVERIFY(f->Open(kItens, 1, 2, 3, pgWordSearch, "Código").isNull());
        // Binary text order: 'ABC', 'AÇÃO SOCIAL', 'Caixa…', 'Fração', 'ação…', 'xab'
        QCOMPARE(afterSearch, (Codes{5, 1, 6, 3, 2, 4}));
        // After the search for "ção", the second header click still gives the binary ascending
        // order by description: 'AÇÃO SOCIAL', 'Fração', 'ação parcial'.
        QCOMPARE(afterSort, (Codes{1, 3, 2}));
    }

    // The RowId column stays out of the field combo and out of sight in the grid, but with result
    // column 1 the accepted value comes from it.
    void rowidHidden() {
        TF_PesquisaGlobal5* f = F_PesquisaGlobal5;
        QStringList items;
        QString selected;
        bool hidden = false;
        whenShown(f, [&] {
            for (int i = 0; i < f->ComboBox1->count(); ++i)
                items << f->ComboBox1->itemText(i);
            selected = f->ComboBox1->currentText();
            // Column 0 is the RowId column and column 1 is "Código".
            hidden = f->DBGrid1->isColumnHidden(0) && !f->DBGrid1->isColumnHidden(1);
            type(f->Word_Search, "xab");
            QTest::keyClick(f->Word_Search, Qt::Key_Return);
        });
        const db::Value v = f->Open(
            "select rowid as RowId, codigo as \"Código\", descricao as \"Descrição\" "
            "from norva.tst_item",
            1, 3, 3, pgWordSearch, "");
        QCOMPARE(items, (QStringList{"Código", "Descrição"}));
        QCOMPARE(selected, QString("Descrição"));  // DefaultField 3 counts the ROWID column
        QVERIFY(hidden);
        // On both engines the fourth row inserted, 'xab', has rowid 4.
        QCOMPARE(v, db::Value(4));  // the ROWID column can still be the result
    }

    // A lookup opens on the row of the field's value; its columns fit their content and the
    // last takes the room left over, none cut while there is room.
    void opensOnCurrentRowWithColumnsFitted() {
        TF_PesquisaGlobal5* f = F_PesquisaGlobal5;
        int currentCode = -1;
        bool fitted = false;
        whenShown(f, [&] {
            // Record 0 of the query as shown. Open was given db::Value(5.0), a double, and the
            // test expects the row whose integer code is 5.
            currentCode = int(f->Query.field(0).toInt());
            QTableView* grid = f->DBGrid1;
            const int room = grid->viewport()->width();
            const int widths[] = {grid->columnWidth(0), grid->columnWidth(1)};
            // The widths are taken before this call, because it changes them. "Fitted" means the
            // columns together fill the viewport and each is at least as wide as its content
            // needs.
            grid->resizeColumnsToContents();  // what the content alone asks for
            fitted = widths[0] + widths[1] >= room && widths[0] >= grid->columnWidth(0) &&
                     widths[1] >= grid->columnWidth(1);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        QVERIFY(f->Open(kItens, 1, 2, 3, pgWordSearch, "", db::Value(5.0)).isNull());
        QCOMPARE(currentCode, 5);
        QVERIFY(fitted);

        TF_PesquisaGlobal5Report* r = F_PesquisaGlobal5Report;
        r->parametrosPesquisa.Sql = kItens;
        // valorAtual plays the same role for the report: code 3 is source row 2 in kItens order.
        r->parametrosPesquisa.valorAtual = db::Value(3);
        int reportRow = -1;
        whenShown(r, [&] {
            reportRow = r->cxGrid1->currentSourceRow();
            QTest::keyClick(r, Qt::Key_Escape);
        });
        QVERIFY(!r->Open());
        QCOMPARE(reportRow, 2);                              // codes 1, 2, 3, ...
        QVERIFY(r->parametrosPesquisa.valorAtual.isNull());  // back to the defaults
    }

    // Text the database cannot read as a number is its error, and the dialog goes on.
    void badNumberSearch() {
        TF_PesquisaGlobal5* f = F_PesquisaGlobal5;
        f->RadioIdentico->setChecked(true);
        bool closedQuery = false;
        Codes recovered;
        whenShown(f, [&] {
            // Index 0 is the "Código" field. Comparing it with ">" to "abc" makes the database
            // fail to convert the text to a number.
            f->ComboBox1->setCurrentIndex(0);
            f->ComboBox2->setCurrentText(">");
            type(f->Word_Search, "abc");
            QTest::keyClick(f->Word_Search, Qt::Key_Return);
            // After the failed search the query is closed, the grid is empty and no override
            // cursor is left in place.
            closedQuery = !f->Query.active() && f->DBGrid1->model()->rowCount() == 0 &&
                          QApplication::overrideCursor() == nullptr;
            type(f->Word_Search, "6");
            QTest::keyClick(f->Word_Search, Qt::Key_Return);
            recovered = column0(f->Query);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        f->Open(kItens, 1, 2, 3, pgWordSearch, "");
        // The failure reaches the handler exactly once and does not escape from Open.
        QCOMPARE(errors_.size(), 1);
        // The engine's own message: the plant files' to_number, the server's numeric input.
        QVERIFY2(errors_[0].contains(plant_->onServer() ? "numeric" : "to_number"),
                 qPrintable(errors_[0]));
        QVERIFY(closedQuery);
        // The dialog keeps working after the error: "Código > 6" finds codes 7 and 8.
        QCOMPARE(recovered, (Codes{7, 8}));
    }

    void badStatementRaises() {
        // A statement that cannot run throws out of Open, unlike a failed search inside the
        // dialog, and the query is still left closed.
        QVERIFY_THROWS_EXCEPTION(
            std::exception, F_PesquisaGlobal5->Open("select * from nada", 1, 1, 1, pgSingle, ""));
        QVERIFY(!F_PesquisaGlobal5->Query.active());
    }

    void singleStyle() {
        TF_PesquisaGlobal5* f = F_PesquisaGlobal5;
        bool panelHidden = false, gridFocused = false;
        whenShown(f, [&] {
            // With pgSingle the search panel is hidden, the search action is disabled and the grid
            // has the focus.
            panelHidden = !f->Panel1->isVisible() && !f->Pesquisar1->isEnabled();
            gridFocused = f->focusWidget() == f->DBGrid1;
            QTest::keyClick(f, Qt::Key_F3);  // disabled: nothing happens
            // Row 2 is code 3. Result column 2 is the description, so Open returns "Fração".
            f->DBGrid1->queryModel()->setCurrentRow(2);
            f->B_OK->click();
        });
        QCOMPARE(f->Open(kItens, 2, 1, 1, pgSingle, ""), db::Value("Fração"));
        QVERIFY(panelHidden);
        QVERIFY(gridFocused);
    }

    // ---- TF_PesquisaGlobal5Report ----

    void reportActiveFilter() {
        TF_PesquisaGlobal5Report* f = F_PesquisaGlobal5Report;
        // The ativo column in the statement makes the report show its active/inactive panel. The
        // union adds a '<Todas>' row with code 0 and ativo 0, which the filter treats like any
        // inactive row.
        f->parametrosPesquisa.Sql =
            "select f.codigo as \"Código\", f.descricao as \"Descrição\", f.ativo "
            "from norva.tst_item f union all select 0, '<Todas>', 0 from dual order by 1";
        Codes first, both;
        QString message;
        Codes afterMessage, onlyInactive;
        bool boxes = false, redInactive = false, blackActive = false;
        whenShown(f, [&] {
            // The panel starts with only active rows ticked.
            boxes = f->pnlAtivo->isVisible() && f->chkAtivos->isChecked() &&
                    !f->chkInativos->isChecked();
            first = column0(f->Query);
            QTest::mouseClick(f->chkInativos, Qt::LeftButton);
            both = column0(f->Query);
            const auto* m = f->cxGrid1->gridModel();
            // Inactive rows are drawn in red and active rows in black. With both boxes ticked, row
            // 0 is code 0 (inactive) and row 1 is code 1 (active).
            redInactive = m->data(m->index(0, 1), Qt::ForegroundRole).value<QColor>() == Qt::red;
            blackActive = m->data(m->index(1, 1), Qt::ForegroundRole).value<QColor>() == Qt::black;
            QTest::mouseClick(f->chkAtivos, Qt::LeftButton);
            onlyInactive = column0(f->Query);
            // Unticking the last box shows the message box and leaves the rows as they were.
            QTest::mouseClick(f->chkInativos, Qt::LeftButton);  // neither: the message
            afterMessage = column0(f->Query);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        // The message box opens from within a click above.
        answerMessageBox(&message);
        // Escape cancels, so Open returns no list.
        QVERIFY(!f->Open());
        QVERIFY(boxes);
        // The search on show is "Contendo" an empty text: rows without a description drop out.
        QCOMPARE(first, (Codes{1, 2, 3, 4, 5}));
        // Inactive codes 0, 6 and 8 join the list, while 7 stays out because its description is
        // null.
        QCOMPARE(both, (Codes{0, 1, 2, 3, 4, 5, 6, 8}));
        QVERIFY(redInactive);
        QVERIFY(blackActive);
        QCOMPARE(message, QString("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        QCOMPARE(onlyInactive, (Codes{0, 6, 8}));
        QCOMPARE(afterMessage, onlyInactive);
    }

    void reportSingleSelection() {
        TF_PesquisaGlobal5Report* f = F_PesquisaGlobal5Report;
        const QString sql =
            "select codigo as \"Código\", descricao as \"Descrição\" from "
            "norva.tst_item where codigo in (2, 7) order by codigo";
        f->parametrosPesquisa.Sql = sql;
        f->Word_Search->setText("zz");  // the text left over takes part in the first search
        int rowsOnShow = -1;
        whenShown(f, [&] {
            rowsOnShow = f->Query.recordCount();
            type(f->Word_Search, "");
            // ">=" with empty text on "Código" finds both rows, 2 and 7.
            f->ComboBox2->setCurrentText(">=");
            f->ComboBox1->setCurrentIndex(0);
            QTest::keyClick(f->Word_Search, Qt::Key_Return);
            f->cxGrid1->setCurrentSourceRow(1);
            // Source row 1 is code 7. Its null description comes back as an empty string, one
            // string per column.
            QTest::keyClick(f->cxGrid1, Qt::Key_Return);
        });
        std::unique_ptr<QStringList> list = f->Open();
        QCOMPARE(rowsOnShow, 0);
        QVERIFY(list);
        QCOMPARE(*list, (QStringList{"7", ""}));

        // An empty grid gives one empty string per column.
        f->parametrosPesquisa.Sql = sql;
        f->Word_Search->setText("nada");
        whenShown(f, [&] { f->B_OK->click(); });
        list = f->Open();
        QVERIFY(list);
        QCOMPARE(*list, (QStringList{"", ""}));

        // The user's search finding one row accepts it at once. The search on show never
        // does: the text it leaves behind finds that one row again on the next opening, and
        // the dialog still shows there, every time.
        f->parametrosPesquisa.Sql = sql;
        f->Word_Search->clear();
        int rowsBeforeSearch = -1;
        whenShown(f, [&] {
            rowsBeforeSearch = f->Query.recordCount();  // 7 has no description
            type(f->Word_Search, "parc");
            QTest::keyClick(f->Word_Search, Qt::Key_Return);
        });
        list = f->Open();
        QCOMPARE(rowsBeforeSearch, 1);
        QVERIFY(list);
        QCOMPARE(*list, (QStringList{"2", "ação parcial"}));
        for (int again = 0; again < 2; ++again) {
            f->parametrosPesquisa.Sql = sql;
            int rowsShown = -1;
            whenShown(f, [&] {
                rowsShown = f->Query.recordCount();
                QTest::keyClick(f, Qt::Key_Escape);
            });
            QVERIFY(!f->Open());
            QCOMPARE(rowsShown, 1);
            QCOMPARE(f->Word_Search->text(), QString("parc"));
        }
    }

    // DefaultOperator 4 selects "=" in the operator combo. Closing the window counts as a cancel,
    // after which every parameter is back to the value of a freshly built TParametrosPesquisa.
    void reportDefaultsAfterCancel() {
        TF_PesquisaGlobal5Report* f = F_PesquisaGlobal5Report;
        f->parametrosPesquisa.Sql = kItens;
        f->parametrosPesquisa.DefaultField = 1;
        f->parametrosPesquisa.DefaultOperator = 4;
        f->parametrosPesquisa.utilizaMultiplasSelecao = true;
        QString op;
        whenShown(f, [&] {
            op = f->ComboBox2->currentText();
            f->close();
        });
        QVERIFY(!f->Open());
        QCOMPARE(op, QString("="));
        const TParametrosPesquisa d;
        const TParametrosPesquisa& p = f->parametrosPesquisa;
        QVERIFY(p.Sql.isEmpty() && p.ResultField == d.ResultField &&
                p.DefaultField == d.DefaultField && p.DefaultOperator == d.DefaultOperator &&
                p.nomeCampoAtivo.isEmpty() && !p.utilizaMultiplasSelecao &&
                !p.EscondeCheckAtivoInativo);

        // Too many columns for the grid, or a bad statement: no list, defaults back.
        f->parametrosPesquisa.Sql = "select 1,2,3,4,5,6,7,8,9,10,11 from dual";
        f->parametrosPesquisa.DefaultField = 5;
        QVERIFY(!f->Open());
        // The eleven-column statement gives no list, and the parameters are reset anyway:
        // DefaultField goes back to its default of 2.
        QCOMPARE(f->parametrosPesquisa.DefaultField, 2);
        f->parametrosPesquisa.Sql = "select descricao as inativado from norva.tst_item";
        QVERIFY(!f->Open());  // "ATIVO" inside a word turns the filter on, and it fails
    }

    void reportMultiSelection() {
        TF_PesquisaGlobal5Report* f = F_PesquisaGlobal5Report;
        // Column 0, SEL, is the tick column in multiple-selection mode. The expected results below
        // show the returned values are codes.
        auto setUp = [f] {
            f->parametrosPesquisa.Sql =
                "select 0 as SEL, codigo as \"Código\", descricao as \"Descrição\" from "
                "norva.tst_item order by codigo";
            f->parametrosPesquisa.utilizaMultiplasSelecao = true;
            f->parametrosPesquisa.ResultField = 1;
        };
        setUp();
        bool clearedBySearch = false, noneAfterInvert = false;
        int cursor = -1;
        whenShown(f, [&] {
            auto* m = f->cxGrid1->gridModel();
            QVERIFY(!f->cxGrid1->isColumnHidden(0));
            // Ticks source row 1 (code 2). The search that follows clears every tick.
            m->setData(m->index(1, 0), Qt::Checked, Qt::CheckStateRole);
            QTest::keyClick(f->Word_Search, Qt::Key_Return);
            clearedBySearch = !m->ticked(1);
            f->cxGrid1->setCurrentSourceRow(3);
            // Selecting all and then inverting leaves nothing ticked, and the current row stays on
            // source row 3.
            f->b_SelecionarTodos->click();
            f->b_InverterSelecao->click();
            noneAfterInvert = true;
            for (int r = 0; r < m->rowCount(); ++r)
                noneAfterInvert = noneAfterInvert && !m->ticked(r);
            cursor = f->cxGrid1->currentSourceRow();
            // Rows 4 and 0 are ticked in that order, yet the list follows row order, so it reads
            // codes 1 then 5.
            m->setData(m->index(4, 0), Qt::Checked, Qt::CheckStateRole);
            m->setData(m->index(0, 0), Qt::Checked, Qt::CheckStateRole);
            f->B_OK->click();
        });
        std::unique_ptr<QStringList> list = f->Open();
        QVERIFY(clearedBySearch);
        QVERIFY(noneAfterInvert);
        QCOMPARE(cursor, 3);
        QVERIFY(list);
        QCOMPARE(*list, (QStringList{"1", "5"}));  // the result's row order
    }

    // ---- TF_PesquisaMultiplaSelecao ----

    void multiplaSelecao() {
        // A local instance, not one of the shared global forms.
        TF_PesquisaMultiplaSelecao f;
        QString preselected;
        int visibleColumns = 0;
        whenShown(&f, [&] {
            preselected = f.ComboBox1->currentText();
            // Only three of the kPositions columns show for the two caller columns.
            for (int c = 0; c < TF_PesquisaMultiplaSelecao::kPositions; ++c)
                visibleColumns += f.cxGrid1->isColumnHidden(c) ? 0 : 1;
            f.cxGrid1->sortByColumn(2, Qt::DescendingOrder);  // "Descrição", in the view
            auto* m = f.cxGrid1->gridModel();
            // In binary descending order by description the ticked rows read 'xab' (4), 'AÇÃO
            // SOCIAL' (1), 'ABC' (5), because 'Ç' sorts after 'B'. That is the order of the
            // expected list.
            m->setTicked(0, true);  // 1 AÇÃO SOCIAL
            m->setTicked(3, true);  // 4 xab
            m->setTicked(4, true);  // 5 ABC
            f.B_OK->click();
        });
        std::unique_ptr<QStringList> list = f.Open(kItens, 1, 2, 3, "");
        QCOMPARE(preselected, QString("Descrição"));
        QCOMPARE(visibleColumns, 3);
        QVERIFY(list);
        QCOMPARE(*list, (QStringList{"4", "1", "5"}));  // display order

        // One row: its value, ticked or not. None: an empty list. Cancel: no list.
        whenShown(&f, [&] { QTest::keyClick(&f, Qt::Key_Return); });
        // With one row, Return gives its value even though nothing is ticked.
        list = f.Open("select 42 as n, 'x' as d from dual", 1, 2, 3, "");
        QVERIFY(list);
        QCOMPARE(*list, QStringList{"42"});
        whenShown(&f, [&] { f.B_OK->click(); });
        list = f.Open("select 42 as n from dual where 1 = 0", 1, 1, 3, "");
        QVERIFY(list);
        QVERIFY(list->isEmpty());
        whenShown(&f, [&] { QTest::keyClick(&f, Qt::Key_Escape); });
        // Escape cancels, so Open returns no list.
        QVERIFY(!f.Open(kItens, 1, 2, 3, "Descrição"));

        // A search that finds one row accepts it.
        whenShown(&f, [&] {
            // "xa" with "Iniciado" in upper mode matches only 'xab', so the search accepts code 4
            // at once.
            type(f.Word_Search, "xa");
            f.ComboBox2->setCurrentText("Iniciado");
            QTest::keyClick(f.Word_Search, Qt::Key_Return);
        });
        list = f.Open(kItens, 1, 2, 3, "");
        QVERIFY(list);
        QCOMPARE(*list, QStringList{"4"});

        // Nine caller columns fit; ten do not.
        whenShown(&f, [&] { f.B_Cancela->click(); });
        QVERIFY(!f.Open("select 1,2,3,4,5,6,7,8,9 from dual", 1, 1, 3, ""));
        // Ten columns throw core::Error and leave the query closed.
        QVERIFY_THROWS_EXCEPTION(core::Error,
                                 f.Open("select 1,2,3,4,5,6,7,8,9,10 from dual", 1, 1, 3, ""));
        QVERIFY(!f.Query.active());
    }

    // ---- the earlier generations ----

    void global2NoAutoAccept() {
        // Unlike TF_PesquisaGlobal5, a search here that finds one row does not accept it: Return
        // on the grid does. The operator list starts with "Contendo", and B_Localiza is not shown.
        TF_PesquisaGlobal2 f;
        Codes seen;
        QString firstOperator;
        bool toolBarSearch = true;
        whenShown(&f, [&] {
            firstOperator = f.ComboBox2->itemText(0);
            toolBarSearch = f.B_Localiza->isVisible();
            type(f.Word_Search, "fração");
            f.B_Pesquisa->click();
            seen = column0(f.Query);
            QTest::keyClick(f.DBGrid1, Qt::Key_Return);
        });
        // Result column 2, the description, of the one row code 3.
        QCOMPARE(f.Open(kItens, 2, 2, 1, pgWordSearch), db::Value("Fração"));
        QCOMPARE(seen, Codes{3});
        QCOMPARE(firstOperator, QString("Contendo"));
        QVERIFY(!toolBarSearch);
    }

    void global1() {
        TF_PesquisaGlobal f;
        // This form takes its statement and ResultField as members instead of through Open's
        // arguments. The statement upper-cases the description itself and binds :WordSearch.
        f.Query.setSql(
            "select codigo, descricao from norva.tst_item "
            "where upper(descricao) like :WordSearch order by codigo");
        f.ResultField = 2;
        Codes onShow, started, sortedAsc, sortedDesc, afterFailure;
        QString failure;
        whenShown(&f, [&] {
            // The search on show leaves out only code 7, whose description is null.
            onShow = column0(f.Query);
            f.RadioIniciado->setChecked(true);
            // The text is trimmed and matched from the start: " ação " finds codes 1 and 2 through
            // upper(descricao).
            type(f.Word_Search, " ação ");
            QTest::keyClick(f.Word_Search, Qt::Key_Return);
            started = column0(f.Query);
            // A first click on the header sorts ascending and a second click on the same header
            // sorts descending.
            f.DBGrid1->horizontalHeader()->sectionClicked(1);
            sortedAsc = column0(f.Query);
            f.DBGrid1->horizontalHeader()->sectionClicked(1);
            sortedDesc = column0(f.Query);
            // The next message box, raised by sorting on a column that does not exist, is answered
            // here. The query keeps the last good order.
            answerMessageBox(&failure);
            OrdenaGrid(f.DBGrid1, "nao_existe");
            afterFailure = column0(f.Query);
            // Row 0 of the descending order is code 2, 'ação parcial'.
            f.DBGrid1->queryModel()->setCurrentRow(0);
            f.B_OK->click();
        });
        QCOMPARE(f.Open(), db::Value("ação parcial"));
        QCOMPARE(onShow, (Codes{1, 2, 3, 4, 5, 6, 8}));
        QCOMPARE(started, (Codes{1, 2}));
        QCOMPARE(sortedAsc, (Codes{1, 2}));
        QCOMPARE(sortedDesc, (Codes{2, 1}));
        QCOMPARE(failure, QString("Erro no filtro!"));
        QCOMPARE(afterFailure, sortedDesc);
        // GetResults reads column n, counted from 1, of the accepted row. A column past the last
        // gives null.
        QCOMPARE(f.GetResults(1), db::Value(2));
        QCOMPARE(f.GetResults(2), db::Value("ação parcial"));
        QVERIFY(f.GetResults(3).isNull());
        whenShown(&f, [&] { f.B_Cancela->click(); });
        QVERIFY(f.Open().isNull());
        QCOMPARE(f.GetResults(1), db::Value(2));  // kept from the last accepted use
    }
};

// QTEST_MAIN builds the QApplication the dialogs need and runs every private slot of TestLookup in
// order.
QTEST_MAIN(TestLookup)
#include "tst_lookup.moc"
