/*
 * Exercises the report window base class. It checks the toolbar's layout, how button clicks pass
 * through a guard flag (botaoClicado) to the handlers, and Enter and Esc handling. It also checks
 * that creation defers queued events and that dialogs open through a test hook. ReportWindow
 * stands in for a concrete report window by recording every handler run and then running an
 * optional per-test action. That action is where tests nest event loops or throw. Each test
 * installs an exception handler that collects messages into errors_, so a test can assert exactly
 * what failed and how often.
 */
#include <sqlite3.h>

#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "../support/dialog_hook.h"
#include "core/error.h"
#include "db/database.h"
#include "db/query.h"
#include "db/sqlite_driver.h"
#include "forms/db_grid.h"
#include "forms/dispatch.h"
#include "forms/toolbar_button.h"
#include "report_windows/C_Print_Form5.h"

using norva::TF_Print_Form5;
using norva::ToolBarButton;

namespace {

// A report window as report windows are written: both buttons bound to one handler, which
// tells the actions apart by the sender.
class ReportWindow : public TF_Print_Form5 {
  public:
    // One record per handler call, taken after the base handler has run, so the flag shows the
    // guard's state during the action.
    struct Run {
        QObject* sender;
        bool guarded;  // the guard's flag as the handler saw it
        bool focusCleared;
    };
    QList<Run> runs;
    // This runs after the run is recorded, so code inside it already sees runs.size() including
    // the current call.
    std::function<void(QObject*)> action;

  protected:
    void B_VisualizaClick(QObject* Sender) override {
        TF_Print_Form5::B_VisualizaClick(Sender);
        runs.append({Sender, botaoClicado(), focusWidget() == nullptr});
        if (action) {
            action(Sender);
        }
    }
    // Printing forwards to the same handler, so both buttons produce runs that differ only by
    // Sender.
    void B_ImprimeClick(QObject* Sender) override { B_VisualizaClick(Sender); }
};

}  // namespace

class TestPrintForm5 : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void toolBarComponents();
    void queuedEventsWaitForTheWholeCreate();
    void clicksReachHandlersThroughGuard();
    void nestedClickIsRefusedSilently();
    void throwingHandlerResetsFlag();
    void guardCommitsFocusedFieldFirst();
    void enterNavigation_data();
    void enterNavigation();
    void sairClosesEscDoesNot();
    void modalWindowsGoThroughTheHook();

  private:
    QStringList errors_;  // what reached the exception handler
};

// The handler is reinstalled for each test so errors_ only ever holds messages from the current
// test.
void TestPrintForm5::init() {
    errors_.clear();
    norva::setExceptionHandler(
        [this](QObject*, const std::exception& e) { errors_.append(norva::exceptionMessage(e)); });
}

// The handler captures this, so it is cleared before the test object could go away.
void TestPrintForm5::cleanup() {
    norva::setExceptionHandler({});
}

void TestPrintForm5::toolBarComponents() {
    TF_Print_Form5 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Relatorio"));
    QCOMPARE(w.size(), QSize(481, 199));
    QCOMPARE(w.Panel_ToolBar->geometry(), QRect(0, 0, 481, 37));

    struct Expected {
        ToolBarButton* button;
        const char* name;
        const char* caption;
        const char* hint;
        bool visible;
    };
    const Expected buttons[] = {
        {w.B_Visualiza, "B_Visualiza", "&Visualiza", "Exibir o relatório em vídeo", true},
        {w.B_Imprime, "B_Imprime", "&Imprime", "Imprimir o relatório", true},
        {w.B_Exportar, "B_Exportar", "E&xportar", "Exportar", false},
        {w.B_Envia, "B_Envia", "&Envia", "Enviar E-mail", false},
        {w.B_Sair, "B_Sair", "&Sair", "Fechar a janela", true},
    };
    // Starting at -1 lets the first visible button sit at x = 0. Each later visible button must
    // then lie strictly right of the previous one, and hidden buttons are skipped.
    int left = -1;
    for (const Expected& e : buttons) {
        const QString name = QString::fromLatin1(e.name);
        QCOMPARE(w.findChild<ToolBarButton*>(name), e.button);
        QCOMPARE(e.button->text(), QString::fromUtf8(e.caption));
        QCOMPARE(e.button->toolTip(), QString::fromUtf8(e.hint));
        QCOMPARE(e.button->isVisible(), e.visible);
        if (e.visible) {
            QCOMPARE(e.button->size(), QSize(65, 26));
            // The buttons sit inside the toolbar panel, so positions are mapped to window
            // coordinates to compare them.
            const int x = e.button->mapTo(&w, QPoint()).x();
            QVERIFY2(x > left, qPrintable(name + QStringLiteral(" out of order")));
            left = x;
        }
    }
    // The divider separates the exit button from the report actions.
    const int divider = w.ToolButton1->mapTo(&w, QPoint()).x();
    QVERIFY(divider > w.B_Imprime->mapTo(&w, QPoint()).x());
    QVERIFY(divider < w.B_Sair->mapTo(&w, QPoint()).x());
}

void TestPrintForm5::clicksReachHandlersThroughGuard() {
    ReportWindow w;
    // Until creation has swapped the handlers, the buttons are bound to nothing.
    w.B_Visualiza->click();
    QVERIFY(w.runs.isEmpty());
    // Clicks reach the handlers only after this call; afterwards both buttons go through the
    // guard, which is set during the run and cleared after it.
    w.runFormCreate();
    QTest::mouseClick(w.B_Visualiza, Qt::LeftButton);
    w.B_Imprime->click();
    QCOMPARE(w.runs.size(), 2);
    QCOMPARE(w.runs[0].sender, w.B_Visualiza);
    QCOMPARE(w.runs[1].sender, w.B_Imprime);
    QVERIFY(w.runs[0].guarded && w.runs[1].guarded);
    QVERIFY(!w.botaoClicado());

    // The base's own handlers do nothing, and fail in nothing.
    TF_Print_Form5 base;
    base.runFormCreate();
    base.B_Visualiza->click();
    base.B_Imprime->click();
    QVERIFY(!base.botaoClicado());
    QVERIFY(errors_.isEmpty());
}

// A click made while a handler is still running, inside its nested event loop, must be dropped
// with no run recorded and no message.
void TestPrintForm5::nestedClickIsRefusedSilently() {
    ReportWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The first action runs a nested event loop (as a preview does) and, inside it, the user
    // clicks both buttons again.
    w.action = [&](QObject*) {
        // If a nested click did get through, this return keeps it from opening a second nested
        // loop, so the test fails on the count instead of hanging.
        if (w.runs.size() > 1) {
            return;
        }
        QEventLoop loop;
        // The timer fires only once loop.exec() is running, which is while the first handler is
        // still inside the guard.
        QTimer::singleShot(0, &w, [&] {
            QTest::mouseClick(w.B_Visualiza, Qt::LeftButton);
            w.B_Imprime->click();
            loop.quit();
        });
        loop.exec();
    };
    // No runFormCreate call is made here, yet the test expects exactly one run, so showing the
    // window has bound the handlers.
    w.B_Visualiza->click();
    QCOMPARE(w.runs.size(), 1);
    QVERIFY(errors_.isEmpty());  // refused without a message
    QVERIFY(!w.botaoClicado());

    // Once the nested loop has ended and the first run has returned, the flag is clear and a fresh
    // click goes through.
    w.B_Imprime->click();
    QCOMPARE(w.runs.size(), 2);
    QCOMPARE(w.runs[1].sender, w.B_Imprime);
}

// Only the first run throws. Its message must reach the exception handler once, and the guard must
// be released, so the second click runs with the flag set again.
void TestPrintForm5::throwingHandlerResetsFlag() {
    ReportWindow w;
    w.runFormCreate();
    w.action = [&](QObject*) {
        if (w.runs.size() == 1) {
            throw norva::core::Error(QStringLiteral("Falha no relatório"));
        }
    };
    w.B_Visualiza->click();
    QCOMPARE(errors_, QStringList{QStringLiteral("Falha no relatório")});
    QVERIFY(!w.botaoClicado());
    w.B_Visualiza->click();
    QCOMPARE(w.runs.size(), 2);
    QVERIFY(w.runs[1].guarded);
    QCOMPARE(errors_.size(), 1);
}

// Typing alone does not emit editingFinished. The guard must take the focus away before calling
// the handler, which finishes the edit before the action reads committed.
void TestPrintForm5::guardCommitsFocusedFieldFirst() {
    ReportWindow w;
    auto* field = new QLineEdit(&w);
    field->setGeometry(10, 50, 100, 21);
    bool committed = false;
    connect(field, &QLineEdit::editingFinished, &w, [&] { committed = true; });
    bool committedBeforeAction = false;
    w.action = [&](QObject*) { committedBeforeAction = committed; };
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    field->setFocus();
    QTest::keyClicks(field, "123");
    QVERIFY(!committed);

    QTest::mouseClick(w.B_Visualiza, Qt::LeftButton);
    QCOMPARE(w.runs.size(), 1);
    QVERIFY(committedBeforeAction);
    QVERIFY(w.runs[0].focusCleared);
}

// Grid rows select startColumn first; the other rows ignore it and columnAfter (-1). The grid's
// query has three columns (a, b, c), so from column 2 Return wraps to column 0.
void TestPrintForm5::enterNavigation_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("startColumn");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focusAfter");
    QTest::addColumn<QString>("textAfter");  // of the starting control
    QTest::addColumn<int>("columnAfter");

    QTest::newRow("edit: Return moves on") << "edit1" << -1 << int(Qt::Key_Return) << "edit2"
                                           << "abc" << -1;
    QTest::newRow("edit: keypad Enter moves on") << "edit1" << -1 << int(Qt::Key_Enter) << "edit2"
                                                 << "abc" << -1;
    QTest::newRow("memo: a new line") << "memo" << -1 << int(Qt::Key_Return) << "memo"
                                      << "abc\n"
                                      << -1;
    QTest::newRow("grid: next column") << "grid" << 1 << int(Qt::Key_Return) << "grid"
                                       << "" << 2;
    QTest::newRow("grid: last column wraps") << "grid" << 2 << int(Qt::Key_Return) << "grid"
                                             << "" << 0;
}

void TestPrintForm5::enterNavigation() {
    QFETCH(QString, start);
    QFETCH(int, startColumn);
    QFETCH(int, key);
    QFETCH(QString, focusAfter);
    QFETCH(QString, textAfter);
    QFETCH(int, columnAfter);

    // Declaring the scope guard before database and query means it runs after they and the window
    // are destroyed, so the handle is closed last.
    sqlite3* raw = nullptr;
    // The data grid is the form layer's, over a query of a real database.
    QCOMPARE(sqlite3_open(":memory:", &raw), SQLITE_OK);
    const auto closeRaw = qScopeGuard([&] { sqlite3_close(raw); });
    QCOMPARE(sqlite3_exec(raw,
                          "create table t (a integer, b text, c real);"
                          "insert into t values (1, 'x', 1.5), (2, 'y', 2.5);",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    norva::db::Database database(QStringLiteral("Data_Base"));
    database.setConnector(
        [raw](const norva::db::Database&) { return norva::db::wrapSqlite(raw, false); });
    norva::db::Query query;
    query.setSql(QStringLiteral("select a, b, c from t order by a"));
    query.open();

    TF_Print_Form5 w;
    auto* edit1 = new QLineEdit(&w);
    auto* edit2 = new QLineEdit(&w);
    auto* memo = new QPlainTextEdit(&w);
    auto* grid = new norva::TDBGrid(&w);
    edit1->setObjectName("edit1");
    edit2->setObjectName("edit2");
    memo->setObjectName("memo");
    grid->setObjectName("grid");
    edit1->setGeometry(10, 45, 100, 21);
    edit2->setGeometry(120, 45, 100, 21);
    memo->setGeometry(10, 75, 100, 50);
    grid->setGeometry(120, 75, 300, 100);
    grid->setQuery(&query);
    bool returnPressed = false;
    connect(edit1, &QLineEdit::returnPressed, &w, [&] { returnPressed = true; });
    connect(edit2, &QLineEdit::returnPressed, &w, [&] { returnPressed = true; });
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // Controls are found by the object names set above, which is how each data row names its
    // starting control.
    auto* control = w.findChild<QWidget*>(start);
    control->setFocus();
    // Edits get text typed first so the test can tell Return was not inserted; the grid gets only
    // its starting column.
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        QTest::keyClicks(edit, "abc");
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(control)) {
        QTest::keyClicks(text, "abc");
    } else {
        grid->setSelectedIndex(startColumn);
    }
    QTest::keyClick(control, Qt::Key(key));

    QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
    QVERIFY(!returnPressed);  // swallowed before the edit saw it
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        QCOMPARE(edit->text(), textAfter);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(control)) {
        QCOMPARE(text->toPlainText(), textAfter);
    } else {
        QCOMPARE(grid->selectedIndex(), columnAfter);
    }
}

// Esc alone must not close this window, unlike the preview; only the Sair button does.
void TestPrintForm5::sairClosesEscDoesNot() {
    TF_Print_Form5 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QTest::mouseClick(w.B_Sair, Qt::LeftButton);
    QVERIFY(!w.isVisible());
}

// An event queued before creation reaches the window once its descendant's FormCreate has
// built everything, not from inside the inherited one.
void TestPrintForm5::queuedEventsWaitForTheWholeCreate() {
    // FormCreate is extended here by creating a field only after the inherited FormCreate returns,
    // so a too-early event would still see late as null.
    struct LateWindow : TF_Print_Form5 {
        void FormCreate(QObject* Sender) override {
            TF_Print_Form5::FormCreate(Sender);
            late = new QLineEdit(this);
        }
        QLineEdit* late = nullptr;
    } window;
    int delivered = 0;
    bool built = false;
    // No event loop is spun by the test, so this timer can only fire from inside runFormCreate.
    // built records whether the derived FormCreate had finished by then.
    QTimer::singleShot(0, [&] {
        ++delivered;
        built = window.late != nullptr;
    });
    window.runFormCreate();
    QCOMPARE(delivered, 1);
    QVERIFY(built);
}

// The print dialog and the window's questions reach the user only through the modal hook.
void TestPrintForm5::modalWindowsGoThroughTheHook() {
    // This exposes the protected ask so the test can call it directly.
    struct Asking : TF_Print_Form5 {
        using TF_Print_Form5::ask;
    } w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    bool pageRange = false;
    // The hook answers No and hands each dialog it opens to the callback. For the print dialog,
    // the callback records whether a page range can be chosen.
    test_support::DialogHook hook(
        test_support::DialogHook::answering({QMessageBox::No}, [&](QDialog& dialog) {
            if (auto* print = qobject_cast<QPrintDialog*>(&dialog))
                pageRange = print->testOption(QAbstractPrintDialog::PrintPageRange);
        }));
    // This opens the print dialog, which must be the first dialog the hook sees.
    w.B_ConfiguraClick(&w);
    // The value returned is the hook's answer, which shows the question never reached the user
    // directly.
    QCOMPARE(w.ask({QMessageBox::Question, norva::MessageKind::Done, QStringLiteral("Pergunta?"),
                    QMessageBox::Yes | QMessageBox::No}),
             QMessageBox::No);
    // Exactly two dialogs are expected, in call order: the print dialog, then the message box
    // titled for the Done kind.
    QCOMPARE(hook.opened.size(), 2);
    QCOMPARE(hook.opened[0].name, QStringLiteral("PrintDialog1"));
    QVERIFY(hook.opened[0].active);
    QVERIFY(pageRange);
    QVERIFY(hook.opened[1].messageBox);
    QCOMPARE(hook.opened[1].title, QStringLiteral(".:: Processo Concluído ::."));
    QCOMPARE(hook.opened[1].text, QStringLiteral("Pergunta?"));
    QVERIFY(w.isActiveWindow());  // back to the window once they closed
}

QTEST_MAIN(TestPrintForm5)
#include "tst_print_form5.moc"
