/*
 * Qt Test suite that drives the TF_Global_Form5, TF_Single_Form5 and TF_Consult_Form5 form chain
 * with real key and mouse events, measured geometry and grabbed pixels. Before each test, init
 * opens an in-memory SQLite database with three produto rows, wraps the handle in a Database whose
 * connector hands back that same handle, and opens a Query on it. init also installs an exception
 * handler that appends each dispatched error's sender and message to senders_ and caught_, which
 * the tests then compare. ConsultWindow, LifeWindow and LateWindow subclass the forms the way
 * descendants do. cleanup undoes init in reverse order so the raw handle closes last.
 */
#include <sqlite3.h>

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QSignalSpy>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

#include "../support/dialog_hook.h"
#include "core/error.h"
#include "db/database.h"
#include "db/query.h"
#include "db/sqlite_driver.h"
#include "forms/C_Consult_Form5.h"
#include "forms/db_grid.h"
#include "forms/dispatch.h"
#include "forms/query_model.h"

using norva::TDBGrid;
using norva::TF_Consult_Form5;
using norva::TF_Global_Form5;
using norva::TF_Single_Form5;
using norva::db::Database;
using norva::db::Query;

namespace {

// A consultation window as descendants build one: two edits, two memos and a data grid whose
// title click orders its query.
class ConsultWindow : public TF_Consult_Form5 {
  public:
    // Children are created in the order edtCodigo, edtNome, memo, rich, DBGrid1. Qt's default
    // focus chain follows creation order, and the Enter tests expect focus to move from edtCodigo
    // to edtNome and then to memo.
    explicit ConsultWindow(Query* query) {
        edtCodigo = new QLineEdit(this);
        edtNome = new QLineEdit(this);
        memo = new QPlainTextEdit(this);
        rich = new QTextEdit(this);
        DBGrid1 = new TDBGrid(this);
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : {static_cast<QWidget*>(edtCodigo), static_cast<QWidget*>(edtNome),
                           static_cast<QWidget*>(memo), static_cast<QWidget*>(rich),
                           static_cast<QWidget*>(DBGrid1)})
            layout->addWidget(w);
        // The grid and the test share one Query, so a reorder made through the grid shows up in
        // query_->sql() and idsOf.
        DBGrid1->setQuery(query);
        // Title clicks reach CliqueTitulo through connectHandler, so an exception thrown while
        // reopening reaches the handler set in init with DBGrid1 as sender. The failing
        // cliqueTitulo row checks exactly that.
        norva::connectHandler(DBGrid1, &TDBGrid::titleClick, this,
                              [this](int, const QString& field) { CliqueTitulo(DBGrid1, field); });
        resize(600, 520);
    }

    // With replaceSair set, the click is only counted and the inherited close never runs, so the
    // window stays visible. Row 1 of escRunsWhatBSairRuns relies on this.
    void B_SairClick(QObject* Sender) override {
        if (replaceSair) {
            ++sairClicks;
            return;
        }
        TF_Consult_Form5::B_SairClick(Sender);
    }

    // The inherited handler runs first, then '!' throws. The test expects that key to be dropped,
    // with the message caught and the window as sender. Otherwise Key is changed in place through
    // the reference, so the edit receives the upper-case character.
    void FormKeyPress(QObject* Sender, QChar& Key) override {
        TF_Consult_Form5::FormKeyPress(Sender, Key);
        if (Key == QLatin1Char('!'))
            throw norva::core::Error(QStringLiteral("tecla proibida"));
        if (upperCase)
            Key = Key.toUpper();
    }

    QLineEdit* edtCodigo;
    QLineEdit* edtNome;
    QPlainTextEdit* memo;
    QTextEdit* rich;
    TDBGrid* DBGrid1;
    bool replaceSair = false;
    int sairClicks = 0;
    bool upperCase = false;
};

// Counts its life events; FormShow fails when asked to.
class LifeWindow : public TF_Single_Form5 {
  public:
    // log belongs to the test and must outlive the window. Index 0 counts FormCreate, index 1
    // counts FormShow and index 2 counts FormDestroy.
    explicit LifeWindow(std::array<int, 3>* log) : log(log) {}
    void FormCreate(QObject* Sender) override {
        TF_Single_Form5::FormCreate(Sender);
        ++(*log)[0];
    }
    void FormShow(QObject* Sender) override {
        TF_Single_Form5::FormShow(Sender);
        ++(*log)[1];
        // The show is counted before the throw, so a failing FormShow still appears in log[1].
        if (failShow)
            throw norva::core::Error(QStringLiteral("falha ao exibir"));
    }
    void FormDestroy(QObject* Sender) override {
        TF_Single_Form5::FormDestroy(Sender);
        ++(*log)[2];
    }
    std::array<int, 3>* log;
    bool failShow = false;
};

// Builds a control after the inherited FormCreate, as descendants do.
class LateWindow : public TF_Single_Form5 {
  public:
    // late is built only after the inherited FormCreate returns. queuedEventsWaitForTheWholeCreate
    // checks that a queued event already sees it.
    void FormCreate(QObject* Sender) override {
        TF_Single_Form5::FormCreate(Sender);
        late = new QLineEdit(this);
    }
    QLineEdit* late = nullptr;
};

// The window must be active so that synthesized keys reach the focus widget and focus changes are
// real.
void showActive(QWidget* window) {
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Falls back to the window itself when nothing has focus, so the Esc click always has a receiver.
QWidget* keyTarget(QWidget* window) {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : window;
}

// Walks the query from first() to eof() and joins column 0 with commas. Ordered by NOME this gives
// Alcatra 2, Fraldinha 3, Picanha 1, which is "2,3,1".
QString idsOf(Query& query) {
    QStringList ids;
    for (query.first(); !query.eof(); query.next())
        ids << query.field(0).toString();
    return ids.join(QLatin1Char(','));
}

}  // namespace

// Qt Test calls init before each test function and cleanup after it, so every test starts with a
// fresh database, query and empty caught_ and senders_.
class TestFormChain : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void windowsAndComponents();
    void toolBarButtons_data();
    void toolBarButtons();
    void enterInAnEditMovesTheFocus();
    void enterInTheDataGridMovesTheColumn();
    void enterInAMemoStartsALine_data();
    void enterInAMemoStartsALine();
    void keyPreviewReplacesOrSwallowsKeys();
    void escRunsWhatBSairRuns_data();
    void escRunsWhatBSairRuns();
    void escEndsAModalDisplay();
    void localizaCommitsThePendingEdit();
    void lifeEventsRunThroughDispatch();
    void queuedEventsWaitForTheWholeCreate();
    void cliqueTitulo_data();
    void cliqueTitulo();
    void renderWindows();

  private:
    // Owned by the test. It is opened in init and closed in cleanup, after everything that uses it
    // has been released.
    sqlite3* raw_ = nullptr;
    std::unique_ptr<Database> database_;
    std::unique_ptr<Query> query_;
    // caught_ and senders_ grow in step, one entry per dispatched exception.
    QStringList caught_;
    QList<QObject*> senders_;
};

void TestFormChain::init() {
    // Each ":memory:" connection gets its own empty database, so the three rows are recreated for
    // every test. peso holds 1, 3.5 and 2, so ordering by PESO ("1,3,2") differs from ordering by
    // NOME ("2,3,1").
    QCOMPARE(sqlite3_open(":memory:", &raw_), SQLITE_OK);
    QCOMPARE(sqlite3_exec(raw_,
                          "create table produto (id integer, nome varchar(40), peso numeric);"
                          "insert into produto values (1, 'Picanha', 1);"
                          "insert into produto values (2, 'Alcatra', 3.5);"
                          "insert into produto values (3, 'Fraldinha', 2);",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    database_ = std::make_unique<Database>(QStringLiteral("Data_Base"));
    sqlite3* raw = raw_;
    // The lambda captures the raw pointer by value rather than this. The handle stays owned by the
    // test, which closes it itself in cleanup.
    database_->setConnector([raw](const Database&) { return norva::db::wrapSqlite(raw, false); });
    query_ = std::make_unique<Query>();
    query_->setSql(QStringLiteral("select id ID, nome NOME, peso PESO from produto order by id"));
    query_->open();
    caught_.clear();
    senders_.clear();
    // Every exception routed through norva's dispatch is recorded here instead of being shown, so
    // tests can assert the message and the sender.
    norva::setExceptionHandler([this](QObject* sender, const std::exception& e) {
        senders_ << sender;
        caught_ << norva::exceptionMessage(e);
    });
}

void TestFormChain::cleanup() {
    // The handler captures this, so it is removed before the members it writes to go away.
    norva::setExceptionHandler({});
    // Query goes first, then Database, then the handle. sqlite3_close reports SQLITE_BUSY while
    // statements are still open, so the SQLITE_OK check also shows nothing was left open.
    query_.reset();
    database_.reset();
    QCOMPARE(sqlite3_close(raw_), SQLITE_OK);
}

// Checks the default layout of each level of the chain.
void TestFormChain::windowsAndComponents() {
    TF_Global_Form5 global;
    QCOMPARE(global.windowTitle(), QStringLiteral("<Inserir um Título>"));
    QCOMPARE(global.size(), QSize(398, 210));
    QCOMPARE(global.ToolBar1->objectName(), QStringLiteral("ToolBar1"));
    QCOMPARE(global.Panel_ToolBar->objectName(), QStringLiteral("Panel_ToolBar"));
    // The 37-pixel strip stacks a 5-pixel top panel, the 30-pixel toolbar at y 5, and the 3-pixel
    // bevel starting at y 34, which overlaps the toolbar's last row and ends at 37.
    QCOMPARE(global.Panel_ToolBar->geometry(), QRect(0, 0, 398, 37));
    QCOMPARE(global.Panel_TopToolBar->geometry(), QRect(0, 0, 398, 5));
    QCOMPARE(global.ToolBar1->geometry(), QRect(0, 5, 398, 30));
    QCOMPARE(global.Bevel_Panel->geometry(), QRect(0, 34, 398, 3));
    QCOMPARE(global.Panel_ToolBar->palette().color(QPalette::Window), QColor(Qt::white));
    global.show();
    QVERIFY(QTest::qWaitForWindowExposed(&global));
    // Equal minimum and maximum sizes after showing mean the global form cannot be resized.
    QCOMPARE(global.minimumSize(), global.maximumSize());  // single border
    QCOMPARE(global.Panel_Separator_1->geometry().topLeft().x(), 0);
    QCOMPARE(global.Panel_Separator_1->width(), 1);

    TF_Single_Form5 single;
    QVERIFY(!(single.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(single.windowFlags() & Qt::WindowMinimizeButtonHint);
    single.show();
    QVERIFY(QTest::qWaitForWindowExposed(&single));
    // Unlike the global form, the single form accepts a resize, and its toolbar panel widens with
    // it.
    single.resize(700, 400);  // sizeable
    QCOMPARE(single.size(), QSize(700, 400));
    QCOMPARE(single.Panel_ToolBar->width(), 700);  // the strip follows the window
    QCOMPARE(single.findChild<QAction*>(QStringLiteral("Sair1"))->shortcut(),
             QKeySequence(Qt::Key_Escape));
    QCOMPARE(single.B_Sair->toolTip(), QStringLiteral("Fechar a tela"));

    TF_Consult_Form5 consult;
    QCOMPARE(consult.windowTitle(), QStringLiteral("F_Consult_Form5"));
    QVERIFY(consult.windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(consult.B_Sair->toolTip(), QStringLiteral("Fechar a janela"));
    // A layout set on the window fills the area under the strip.
    auto* content = new QWidget;
    (new QVBoxLayout(&consult))->addWidget(content);
    consult.layout()->setContentsMargins(0, 0, 0, 0);
    consult.show();
    QVERIFY(QTest::qWaitForWindowExposed(&consult));
    // With zero margins, the content starts right under the 37-pixel strip and takes the rest of
    // the height.
    QCOMPARE(content->geometry(), QRect(0, 37, consult.width(), consult.height() - 37));
    QCOMPARE(consult.PrintDialog1()->objectName(), QStringLiteral("PrintDialog1"));
}

// Buttons are 65 wide and separators 8 wide, so the left edges follow from each other. B_Sair
// spans 1 to 66, ToolButton1 spans 66 to 74, B_Localiza spans 74 to 139, b_detalhe spans 139 to
// 204, and b_imprime starts at 204. b_grafico is hidden, so its -1 is never compared.
void TestFormChain::toolBarButtons_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("left");
    QTest::addColumn<bool>("visible");
    QTest::newRow("B_Sair") << "B_Sair"
                            << "&Sair"
                            << "Fechar a janela" << 1 << true;
    QTest::newRow("ToolButton1") << "ToolButton1"
                                 << ""
                                 << "" << 66 << true;
    QTest::newRow("B_Localiza") << "B_Localiza"
                                << "&Localizar"
                                << "Localiza um registro" << 74 << true;
    QTest::newRow("b_detalhe") << "b_detalhe"
                               << "&Detalhes"
                               << "Exibir detalhes do item selecionado" << 139 << true;
    QTest::newRow("b_imprime") << "b_imprime"
                               << "&Imprime"
                               << "Imprimir os dados da consulta" << 204 << true;
    QTest::newRow("b_grafico") << "b_grafico"
                               << "&Gráfico"
                               << "Exibir o gráfico da consulta" << -1 << false;
}

void TestFormChain::toolBarButtons() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(int, left);
    QFETCH(bool, visible);
    TF_Consult_Form5 consult;
    consult.show();
    QVERIFY(QTest::qWaitForWindowExposed(&consult));
    auto* item = consult.ToolBar1->findChild<QWidget*>(name);
    QVERIFY(item);
    QCOMPARE(item->isVisible(), visible);
    // An item that is not a ToolBarButton is taken as a separator and only its width is checked.
    if (auto* button = qobject_cast<norva::ToolBarButton*>(item)) {
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->toolTip(), hint);
        QCOMPARE(button->size(), QSize(65, 26));
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY(button->font().bold());
        QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
        QVERIFY(!button->icon().isNull());
    } else {
        QCOMPARE(item->width(), 8);
    }
    if (visible)
        QCOMPARE(item->x(), left);
}

// Enter in an edit is consumed by the form: focus moves on, the typed text stays, and
// returnPressed never fires. Keypad Enter does the same.
void TestFormChain::enterInAnEditMovesTheFocus() {
    ConsultWindow w(query_.get());
    showActive(&w);
    w.edtCodigo->setFocus();
    QSignalSpy returns(w.edtCodigo, &QLineEdit::returnPressed);
    QTest::keyClicks(w.edtCodigo, QStringLiteral("12"));
    QTest::keyClick(w.edtCodigo, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.edtNome);
    QCOMPARE(w.edtCodigo->text(), QStringLiteral("12"));
    QCOMPARE(returns.size(), 0);  // the edit never saw the key
    QTest::keyClick(w.edtNome, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(QApplication::focusWidget(), w.memo);
}

// Return moves the grid's selected column, wrapping from the last column to the first, and keeps
// focus in the grid.
void TestFormChain::enterInTheDataGridMovesTheColumn() {
    ConsultWindow w(query_.get());
    showActive(&w);
    w.DBGrid1->setFocus();
    w.DBGrid1->setSelectedIndex(1);
    QSignalSpy activated(w.DBGrid1, &QAbstractItemView::activated);

    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(w.DBGrid1->selectedIndex(), 2);
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);  // from the last column to the first
    QCOMPARE(w.DBGrid1->selectedIndex(), 0);
    QCOMPARE(w.DBGrid1->currentIndex(), w.DBGrid1->model()->index(0, 0));
    QCOMPARE(QApplication::focusWidget(), w.DBGrid1);
    // The grid got the key too, after the move.
    QCOMPARE(activated.size(), 2);
    QCOMPARE(activated[1][0].toModelIndex().column(), 0);

    // A hidden column is passed over.
    w.DBGrid1->setColumnHidden(1, true);
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(w.DBGrid1->selectedIndex(), 2);
}

void TestFormChain::enterInAMemoStartsALine_data() {
    QTest::addColumn<bool>("plain");
    QTest::newRow("plain text memo") << true;
    QTest::newRow("rich text memo") << false;
}

// In a plain or rich memo, Return is left to the widget: it starts a new line and focus stays put.
void TestFormChain::enterInAMemoStartsALine() {
    QFETCH(bool, plain);
    ConsultWindow w(query_.get());
    showActive(&w);
    QWidget* memo = plain ? static_cast<QWidget*>(w.memo) : static_cast<QWidget*>(w.rich);
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("a"));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("b"));
    QCOMPARE(plain ? w.memo->toPlainText() : w.rich->toPlainText(), QStringLiteral("a\nb"));
    QCOMPARE(QApplication::focusWidget(), memo);
}

void TestFormChain::keyPreviewReplacesOrSwallowsKeys() {
    ConsultWindow w(query_.get());
    showActive(&w);
    w.edtNome->setFocus();
    w.upperCase = true;
    QTest::keyClicks(w.edtNome, QStringLiteral("ab"));
    QCOMPARE(w.edtNome->text(), QStringLiteral("AB"));

    // A failing FormKeyPress reaches the handler and the key goes nowhere.
    QTest::keyClicks(w.edtNome, QStringLiteral("!c"));
    QCOMPARE(w.edtNome->text(), QStringLiteral("ABC"));
    QCOMPARE(caught_, QStringList{"tecla proibida"});
    QCOMPARE(senders_, QList<QObject*>{&w});
}

void TestFormChain::escRunsWhatBSairRuns_data() {
    // Row 2 shows that Esc goes through B_Sair's clicked signal. If Esc called B_SairClick
    // directly, the window would close and reconnected would stay 0.
    QTest::addColumn<int>("replacement");  // 0 none, 1 overridden handler, 2 re-connected
    QTest::newRow("inherited handler closes") << 0;
    QTest::newRow("descendant's override") << 1;
    QTest::newRow("handler re-connected") << 2;
}

void TestFormChain::escRunsWhatBSairRuns() {
    QFETCH(int, replacement);
    ConsultWindow w(query_.get());
    int reconnected = 0;
    if (replacement == 1)
        w.replaceSair = true;
    if (replacement == 2) {
        // Drops every connection on clicked, including the inherited handler, before attaching the
        // counter.
        QObject::disconnect(w.B_Sair, &QToolButton::clicked, nullptr, nullptr);
        norva::connectHandler(w.B_Sair, &QToolButton::clicked, &w, [&] { ++reconnected; });
    }
    showActive(&w);
    w.edtCodigo->setFocus();
    QTest::keyClick(keyTarget(&w), Qt::Key_Escape);
    // Only the inherited handler closes the window. Both replacements leave it visible.
    QCOMPARE(w.isVisible(), replacement != 0);
    QCOMPARE(w.sairClicks, replacement == 1 ? 1 : 0);
    QCOMPARE(reconnected, replacement == 2 ? 1 : 0);
}

void TestFormChain::escEndsAModalDisplay() {
    // Esc closes a chain window modally shown; a window of the root class ignores Esc.
    TF_Global_Form5 root;
    showActive(&root);
    QTest::keyClick(&root, Qt::Key_Escape);
    QVERIFY(root.isVisible());
    root.hide();

    ConsultWindow w(query_.get());
    test_support::DialogHook hook(
        [](QDialog& dialog) { QTest::keyClick(keyTarget(&dialog), Qt::Key_Escape); });
    // The hook presses Esc inside the modal loop. The loop ends with Rejected, and the hook
    // records that the dialog was active and that Esc, not the hook, closed it.
    QCOMPARE(norva::services::execModal(w), int(QDialog::Rejected));
    QCOMPARE(hook.opened.size(), 1);
    QVERIFY(hook.opened.first().active);
    QVERIFY(!hook.opened.first().leftOpen);  // Esc closed it, not the hook
}

// Before the click, the typed text is still uncommitted (no editingFinished). Clicking B_Localiza
// commits it exactly once and clears focus from the whole application while keeping the text.
void TestFormChain::localizaCommitsThePendingEdit() {
    ConsultWindow w(query_.get());
    showActive(&w);
    w.edtCodigo->setFocus();
    QSignalSpy finished(w.edtCodigo, &QLineEdit::editingFinished);
    QTest::keyClicks(w.edtCodigo, QStringLiteral("42"));
    QCOMPARE(finished.size(), 0);
    QTest::mouseClick(w.B_Localiza, Qt::LeftButton);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(w.focusWidget(), nullptr);
    QCOMPARE(QApplication::focusWidget(), nullptr);
    QCOMPARE(w.edtCodigo->text(), QStringLiteral("42"));
}

// createForm runs FormCreate at once, giving {1,0,0}. A FormShow that throws still leaves the
// window shown and routes the error to the handler with the window as sender. Leaving the scope
// runs FormDestroy, giving {1,2,1}.
void TestFormChain::lifeEventsRunThroughDispatch() {
    std::array<int, 3> log{};
    {
        auto w = norva::createForm<LifeWindow>(&log);
        QCOMPARE(log, (std::array<int, 3>{1, 0, 0}));
        w->failShow = true;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(w->isVisible());
        QCOMPARE(caught_, QStringList{"falha ao exibir"});
        QCOMPARE(senders_, QList<QObject*>{w.get()});
        w->hide();
        w->failShow = false;
        w->show();
    }
    QCOMPARE(log, (std::array<int, 3>{1, 2, 1}));

    // Without createForm, the first show runs FormCreate; release() runs FormDestroy.
    log = {};
    // Without createForm, FormCreate runs once on the first show and not again on later shows.
    auto* w = new LifeWindow(&log);
    QPointer<LifeWindow> alive(w);
    w->show();
    w->hide();
    w->show();
    QCOMPARE(log, (std::array<int, 3>{1, 2, 0}));
    // release() defers the deletion. Flushing DeferredDelete events deletes the window, so the
    // QPointer turns null and FormDestroy has been counted.
    w->release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive);
    QCOMPARE(log, (std::array<int, 3>{1, 2, 1}));
}

// An event queued before the window is created reaches it only once every FormCreate of
// the chain has built its controls, and it does reach it then.
void TestFormChain::queuedEventsWaitForTheWholeCreate() {
    // The zero-time timer is queued before the window exists. It must have run by the time
    // runFormCreate returns, so runFormCreate delivers pending events only after the descendant's
    // FormCreate has built late.
    LateWindow* window = nullptr;
    int delivered = 0;
    bool built = false;
    QTimer::singleShot(0, [&] {
        ++delivered;
        built = window && window->late;
    });
    auto w = norva::FormPtr<LateWindow>(new LateWindow);
    window = w.get();
    w->runFormCreate();
    QCOMPARE(delivered, 1);
    QVERIFY(built);
}

// A title click rewrites the SQL lines. Missing WHERE and ORDER BY marker lines are appended.
// Everything after the last line containing the ORDER BY marker becomes one ORDER BY line with the
// name double-quoted and inner quotes doubled. When that marker sits on the first line, the select
// itself is dropped and the reopen fails. An empty ids means that failure is expected.
void TestFormChain::cliqueTitulo_data() {
    const QString select = QStringLiteral("select id ID, nome NOME, peso PESO from produto");
    const QString where = QStringLiteral("/* Clausula WHERE */");
    const QString order = QStringLiteral("/* Clausula ORDER BY */");
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("ids");  // after the last reopen; empty when it fails

    QTest::newRow("no markers") << QStringList{select} << QStringList{"NOME"}
                                << QStringList{select, where, order, "ORDER BY \"NOME\""}
                                << "2,3,1";
    QTest::newRow("twice on different columns")
        << QStringList{select} << QStringList{"NOME", "PESO"}
        << QStringList{select, where, order, "ORDER BY \"PESO\""} << "1,3,2";
    QTest::newRow("marker and order replaced, parameter kept")
        << QStringList{select, where, "where PESO > :minimo", order, "order by ID"}
        << QStringList{"PESO"}
        << QStringList{select, where, "where PESO > :minimo", order, "ORDER BY \"PESO\""} << "3,2";
    QTest::newRow("the last marker line counts")
        << QStringList{"select id ID, nome NOME /* Clausula ORDER BY */, peso PESO", "from produto",
                       order, "order by ID"}
        << QStringList{"NOME"}
        << QStringList{"select id ID, nome NOME /* Clausula ORDER BY */, peso PESO", "from produto",
                       order, "ORDER BY \"NOME\""}
        << "2,3,1";
    QTest::newRow("quote inside the name")
        << QStringList{"select id ID, nome as \"NO\"\"ME\" from produto"} << QStringList{"NO\"ME"}
        << QStringList{"select id ID, nome as \"NO\"\"ME\" from produto", where, order,
                       "ORDER BY \"NO\"\"ME\""}
        << "2,3,1";
    QTest::newRow("marker on the first line: reopen fails")
        << QStringList{"/* Clausula ORDER BY */ select id ID, nome NOME from produto",
                       "order by ID"}
        << QStringList{"NOME"} << QStringList{order, "ORDER BY \"NOME\""} << QString();
}

void TestFormChain::cliqueTitulo() {
    QFETCH(QStringList, sql);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, expected);
    QFETCH(QString, ids);
    // SQL is set as a list of lines. Only the row with :minimo binds 1.5, which drops id 1 (peso
    // 1) and leaves "3,2".
    query_->setSql(sql);
    if (query_->hasParam(QStringLiteral("minimo")))
        query_->setParam(QStringLiteral("minimo"), 1.5);
    query_->open();
    ConsultWindow w(query_.get());
    showActive(&w);
    // The grid is refreshed against the reopened query before header section positions are read.
    w.DBGrid1->refresh();

    for (const QString& field : clicks) {
        // A real click on the column's title.
        QHeaderView* header = w.DBGrid1->horizontalHeader();
        const int column = w.DBGrid1->queryModel()->fieldIndex(field);
        QVERIFY(column >= 0);
        // The click lands 4 pixels into the column's header section at half the header height, on
        // the title and clear of the section's left border.
        const QPoint at(header->sectionViewportPosition(column) + 4, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    QCOMPARE(query_->sql(), expected);
    // The override cursor must be gone even after a failed reopen.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    if (ids.isEmpty()) {
        QCOMPARE(caught_.size(), 1);
        QVERIFY(!caught_[0].isEmpty());
        QCOMPARE(senders_, QList<QObject*>{w.DBGrid1});
        QVERIFY(!query_->active());
        QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
    } else {
        QCOMPARE(caught_, QStringList());
        QVERIFY(query_->active());
        // Rows equal commas plus one, for example "2,3,1" gives 3.
        QCOMPARE(w.DBGrid1->model()->rowCount(), ids.count(QLatin1Char(',')) + 1);
        QCOMPARE(idsOf(*query_), ids);
    }
}

// Each default 398 by 210 window is grabbed, saved and probed at x 390. The strip is white at y 3,
// 20 and 36, row 35 is darker from the bevel's shadow, and y 100 shows the window colour.
void TestFormChain::renderWindows() {
    // Set NORVA_SNAPSHOT_DIR to keep the pictures for a look.
    QTemporaryDir temp;
    const QString dir = qEnvironmentVariable("NORVA_SNAPSHOT_DIR", temp.path());
    TF_Global_Form5 global;
    TF_Single_Form5 single;
    TF_Consult_Form5 consult;
    const QList<QPair<QString, QWidget*>> windows{
        {"global", &global}, {"single", &single}, {"consult", &consult}};
    for (const auto& [name, window] : windows) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QImage image = window->grab().toImage();
        QVERIFY(image.save(dir + "/" + name + ".png"));
        // The grabbed image is in device pixels, so the expected size scales with the device pixel
        // ratio.
        QCOMPARE(image.size(), QSize(398, 210) * image.devicePixelRatio());
        // White strip, the bevel's shadow line under it, the window's face below.
        QCOMPARE(image.pixelColor(390, 3), QColor(Qt::white));
        QCOMPARE(image.pixelColor(390, 20), QColor(Qt::white));
        QCOMPARE(image.pixelColor(390, 36), QColor(Qt::white));
        QVERIFY(image.pixelColor(390, 35).lightness() < 200);
        QCOMPARE(image.pixelColor(390, 100), window->palette().color(QPalette::Window));
    }
    // Some navy caption pixels in B_Sair's lower half.
    const QImage sair = consult.B_Sair->grab().toImage();
    // Counts exact navy (0,0,128) pixels in the lower half of B_Sair, where its bold caption is
    // drawn.
    int navy = 0;
    for (int y = sair.height() / 2; y < sair.height(); ++y)
        for (int x = 0; x < sair.width(); ++x)
            if (sair.pixelColor(x, y) == QColor(0, 0, 128))
                ++navy;
    QVERIFY(navy > 10);
}

QTEST_MAIN(TestFormChain)
#include "tst_form_chain.moc"
