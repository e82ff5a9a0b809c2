/*
 * Tests QueryModel over an in-memory SQLite product table under Brazilian format settings. init
 * creates and fills the table, lends the raw handle to a Database through a connector, and opens a
 * Query filtered by :minimo. cleanup destroys the query and the database before closing the raw
 * handle, then restores the global format settings it saved. The tests cover titles, display, edit
 * and alignment roles, cached edits with their dataChanged signals, two-way cursor sync through
 * TDBGrid, and a query closed and reopened behind the grid.
 */
#include <sqlite3.h>

#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "core/format_settings.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/sqlite_driver.h"
#include "forms/db_grid.h"
#include "forms/query_model.h"

using norva::QueryModel;
using norva::TDBGrid;
using norva::db::Database;
using norva::db::Query;

// A small product table on an in-memory database lent to the layer.
class TestQueryModel : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void titlesAndDisplayValues();
    void cachedEditsAreVisible();
    void cursorFollowsTheViewBothWays();
    void reopenAndClose();

  private:
    // Opened in init and closed in cleanup for each test; the Database only borrows it.
    sqlite3* raw_ = nullptr;
    std::unique_ptr<Database> database_;
    std::unique_ptr<Query> query_;
    // The format settings are global, so init saves them here and cleanup puts them back.
    norva::core::FormatSettings savedSettings_;
};

void TestQueryModel::init() {
    savedSettings_ = norva::core::formatSettings();
    // The Brazilian settings produce the decimal comma and the day/month/year dates checked below.
    norva::core::formatSettings() = norva::core::FormatSettings::brazilian();
    QCOMPARE(sqlite3_open(":memory:", &raw_), SQLITE_OK);
    QCOMPARE(sqlite3_exec(raw_,
                          "create table produto (id integer, nome varchar(40), peso numeric,"
                          "  validade date, criado timestamp);"
                          "insert into produto values (1, 'Picanha', 1234.5, '2026-03-15',"
                          "  '2026-03-15 10:20:30');"
                          "insert into produto values (2, 'Alcatra', 2, '2026-03-16', null);"
                          "insert into produto values (3, 'Fraldinha', null, null, null);",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    database_ = std::make_unique<Database>(QStringLiteral("Data_Base"));
    sqlite3* raw = raw_;
    // Every connection the Database asks for receives the same raw handle.
    database_->setConnector([raw](const Database&) { return norva::db::wrapSqlite(raw, false); });
    query_ = std::make_unique<Query>();
    query_->setSql(QStringList{"select id ID, nome NOME, peso PESO, validade VALIDADE,",
                               "  criado CRIADO", "from produto", "where id >= :minimo",
                               "order by id"});
    // With minimo at 1, all three rows (ids 1 to 3) are returned.
    query_->setParam(QStringLiteral("minimo"), 1);
    query_->open();
}

void TestQueryModel::cleanup() {
    // The query and the database go first, so no statement is left open when sqlite3_close runs;
    // it must return SQLITE_OK.
    query_.reset();
    database_.reset();
    QCOMPARE(sqlite3_close(raw_), SQLITE_OK);
    norva::core::formatSettings() = savedSettings_;
}

void TestQueryModel::titlesAndDisplayValues() {
    QueryModel model(query_.get());
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 5);
    QStringList titles;
    for (int c = 0; c < model.columnCount(); ++c)
        titles << model.headerData(c, Qt::Horizontal).toString();
    // The titles are the upper-case column aliases from the SQL.
    QCOMPARE(titles, (QStringList{"ID", "NOME", "PESO", "VALIDADE", "CRIADO"}));

    auto text = [&](int row, int column) { return model.index(row, column).data().toString(); };
    QCOMPARE(text(0, 0), QStringLiteral("1"));
    QCOMPARE(text(0, 1), QStringLiteral("Picanha"));
    QCOMPARE(text(0, 2), QStringLiteral("1234,5"));
    QCOMPARE(text(0, 3), QStringLiteral("15/03/2026"));
    QCOMPARE(text(0, 4), QStringLiteral("15/03/2026 10:20:30"));
    // A null value displays as an empty string.
    QCOMPARE(text(2, 2), QString());
    QCOMPARE(text(2, 3), QString());

    // EditRole returns the typed value rather than the formatted text, and an invalid QVariant for
    // null.
    QCOMPARE(model.index(0, 3).data(Qt::EditRole), QVariant(QDate(2026, 3, 15)));
    QCOMPARE(model.index(0, 2).data(Qt::EditRole), QVariant(1234.5));
    QVERIFY(!model.index(2, 2).data(Qt::EditRole).isValid());

    const auto alignment = [&](int row, int column) {
        return Qt::Alignment(model.index(row, column).data(Qt::TextAlignmentRole).toInt());
    };
    QVERIFY(alignment(0, 2) & Qt::AlignRight);
    QVERIFY(alignment(2, 2) & Qt::AlignRight);  // a null number still sits right
    QVERIFY(alignment(0, 1) & Qt::AlignLeft);
    QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
    // Field lookup ignores case: "peso" finds the column titled PESO.
    QCOMPARE(model.fieldIndex(QStringLiteral("peso")), 2);
}

void TestQueryModel::cachedEditsAreVisible() {
    QueryModel model(query_.get());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setCurrentRow(1);
    model.setFieldValue(QStringLiteral("NOME"), QStringLiteral("Costela"));
    QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("Costela"));
    // An unknown field throws DbError and emits no signal, so the count stays at 1.
    QVERIFY_THROWS_EXCEPTION(norva::db::DbError, model.setFieldValue(QStringLiteral("PRECO"), 1));
    QCOMPARE(changed.size(), 1);
    // The signal covers only the edited row, 1 to 1.
    QCOMPARE(changed[0][0].toModelIndex().row(), 1);
    QCOMPARE(changed[0][1].toModelIndex().row(), 1);

    // An edit made on the query itself shows once the model is told.
    query_->setRecNo(2);
    query_->setFieldValue(2, 7.25);
    // Changing the query directly emits nothing; rowsChanged makes the model re-read row 2 and
    // emit a second dataChanged.
    model.rowsChanged(2, 2);
    QCOMPARE(model.index(2, 2).data().toString(), QStringLiteral("7,25"));
    QCOMPARE(changed.size(), 2);
    // Nothing is written back.
    Query check;
    check.setSql(QStringLiteral("select nome from produto where id = 2"));
    check.open();
    // Row 2 still holds its original name, so the cached "Costela" never reached the table.
    QCOMPARE(check.field(0).toString(), QStringLiteral("Alcatra"));
}

void TestQueryModel::cursorFollowsTheViewBothWays() {
    TDBGrid grid;
    grid.setQuery(query_.get());
    grid.resize(500, 200);
    grid.show();
    // visualRect and the mouse click need the grid to be laid out on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(grid.currentIndex().row(), 0);

    // The view moves the query.
    const QRect cell = grid.visualRect(grid.model()->index(2, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(query_->recNo(), 2);
    QCOMPARE(query_->fieldByName(QStringLiteral("NOME")).toString(), QStringLiteral("Fraldinha"));
    // Clicking row 2, column 1 also makes column 1 the grid's selected index.
    QCOMPARE(grid.selectedIndex(), 1);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Up);
    QCOMPARE(query_->recNo(), 1);

    // The query moves the view, in the selected column.
    query_->first();
    // After moving the query directly, cursorMoved tells the model, which moves the current index
    // to row 0 while keeping column 1.
    grid.queryModel()->cursorMoved();
    QCOMPARE(grid.currentIndex(), grid.model()->index(0, 1));
}

void TestQueryModel::reopenAndClose() {
    TDBGrid grid;
    grid.setQuery(query_.get());
    grid.setSelectedIndex(2);
    // The selected column, 2, becomes the current index's column on row 0.
    QCOMPARE(grid.currentIndex(), grid.model()->index(0, 2));

    // Closed behind the grid's back: nothing to read, nothing thrown.
    query_->close();
    // Until refresh, the model still reports the old shape but returns invalid data instead of
    // throwing.
    QVERIFY(!grid.model()->index(0, 1).data().isValid());
    grid.refresh();
    QCOMPARE(grid.model()->rowCount(), 0);
    QCOMPARE(grid.model()->columnCount(), 0);
    QCOMPARE(grid.queryModel()->currentRow(), -1);

    query_->setParam(QStringLiteral("minimo"), 2);
    query_->open();
    query_->next();
    grid.refresh();
    // With minimo at 2, only ids 2 and 3 remain. next() put the query on the second of them, and
    // refresh places the current index there, keeping column 2.
    QCOMPARE(grid.model()->rowCount(), 2);
    QCOMPARE(grid.currentIndex(), grid.model()->index(1, 2));
    QCOMPARE(grid.model()->index(1, 1).data().toString(), QStringLiteral("Fraldinha"));
}

QTEST_MAIN(TestQueryModel)
#include "tst_query_model.moc"
