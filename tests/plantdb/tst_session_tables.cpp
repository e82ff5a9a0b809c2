/*
 * Checks that clausula_in and norva_session behave as tables private to each connection. Rows one
 * connection writes are invisible to the other and disappear when that connection closes. Apart
 * from that, the rows behave as rows of an ordinary table: transactions, constraints and conflict
 * modes apply, and a statement that reads the table it fills sees only the earlier rows. One plant
 * with four tabela_pcp rows is made once, and every test opens two fresh connections a_ and b_ on
 * it. Plants whose two tables are still ordinary shared tables must be upgraded only when opened
 * read-write, even by several openers at once; read-only opening leaves them as they are.
 */
#include <sqlite3.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>
#include <vector>

#include "core/datetime.h"
#include "core/error.h"
#include "db/database.h"
#include "db/query.h"
#include "plant_fixture.h"
#include "plantdb/dialect.h"
#include "plantdb/plantdb.h"

// Lets db::Value be a QTest data column in valuesRoundTrip.
Q_DECLARE_METATYPE(norva::db::Value)

using namespace norva;
using plant_fixture::errorOf;
using plant_fixture::rows;
using plant_fixture::scalar;

namespace {

QString sqlite(plantdb::Stmt stmt) {
    // Every statement in these tests runs on the plant's files, so they all take the Sqlite
    // dialect.
    return plantdb::dialectSql(stmt, plantdb::Engine::Sqlite);
}

// The session tables' entries in the norva file's catalogue, read without the module.
QStringList catalogue(const QString& folder) {
    sqlite3* db = nullptr;
    // The file is opened read-only through the plain library, without plantdb::open, so reading
    // the catalogue cannot itself upgrade the plant.
    sqlite3_open_v2(QDir(folder).filePath("norva.db").toUtf8().constData(), &db,
                    SQLITE_OPEN_READONLY, nullptr);
    QStringList entries;
    // Each entry is "type name: sql", covering tables and indexes on either table and sorted by
    // name, so two catalogues can be compared as lists.
    for (const QVariantList& row :
         rows(db,
              "select type || ' ' || name || ': ' || sql from sqlite_master "
              "where tbl_name in ('clausula_in', 'norva_session') order by name"))
        entries << row.at(0).toString();
    sqlite3_close(db);
    return entries;
}

// "chave:numero" of every value-list row, in rowid order.
QString listOf(sqlite3* db) {
    // An empty table makes group_concat return NULL, which reads as an empty QString. Three rows
    // give, for example, "1:10 1:20 2:5".
    return scalar(db,
                  "select group_concat(chave || ':' || numero, ' ') from "
                  "(select chave, numero from norva.clausula_in order by rowid)")
        .toString();
}

}  // namespace

// Two connections on one plant, as two workstations running the report at once.
class TestSessionTables : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    QString plant_;
    sqlite3* a_ = nullptr;
    sqlite3* b_ = nullptr;

    // Every plant in these tests is a folder inside the one temporary directory.
    QString path(const QString& name) const { return dir_.filePath(name); }

    // A plant as made before the session tables: both ordinary, shared by every connection,
    // with a row left behind.
    QString oldPlant(const QString& name) {
        const QString folder = path(name);
        plantdb::create(folder);
        sqlite3* db = plantdb::open(folder);
        // The session tables are dropped and declared again as ordinary tables, with an index, as
        // before the upgrade.
        rows(db, "drop table norva.clausula_in");
        rows(db, "drop table norva.norva_session");
        rows(db,
             "create table norva.clausula_in (chave INTEGER NOT NULL, numero NUMERIC, "
             "data DATE, caracter TEXT)");
        rows(db, "create index norva.clausula_in_chave on clausula_in (chave, numero)");
        rows(db,
             "create table norva.norva_session (name TEXT NOT NULL, c_value TEXT, "
             "n_value NUMERIC)");
        // This row (1, 42) shows whether the old shared table is still read, or has been replaced
        // by an empty table for each connection.
        rows(db, "insert into norva.clausula_in (chave, numero) values (1, 42)");
        sqlite3_close(db);
        return folder;
    }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        plant_ = path("plant");
        plantdb::create(plant_);
        sqlite3* db = plantdb::open(plant_);
        // These four ids are what reportFilterReadsOwnOrders selects through each connection's
        // value list.
        rows(db,
             "insert into norva_pcp.tabela_pcp (id_tabela_pcp, descricao) values "
             "(1, 'um'), (2, 'dois'), (3, 'três'), (4, 'quatro')");
        sqlite3_close(db);
    }

    // Each test starts on two new connections: a new connection has no rows.
    void init() {
        // Each test gets two new connections, so a table private to a connection starts empty on
        // both.
        a_ = plantdb::open(plant_);
        b_ = plantdb::open(plant_);
    }

    void cleanup() {
        // Closing returns SQLITE_OK only if no prepared statement is left unfinalized on the
        // connection, so this also checks that the helpers clean up.
        QCOMPARE(sqlite3_close(a_), SQLITE_OK);
        QCOMPARE(sqlite3_close(b_), SQLITE_OK);
    }

    void valueListsBelongToTheirConnection() {
        const QString del = sqlite(plantdb::Stmt::DeleteClausulaIn);
        // The same chave 1 is used on both connections, and neither may see the other's rows.
        rows(a_, "insert into norva.clausula_in (chave, numero) values (1, 10), (1, 20), (2, 5)");
        rows(b_, "insert into norva.clausula_in (chave, numero) values (1, 30)");
        QCOMPARE(listOf(a_), "1:10 1:20 2:5");
        QCOMPARE(listOf(b_), "1:30");

        // Deleting chave 1 on a_ leaves b_'s own chave 1 row in place.
        rows(a_, del, {{":Chave", 1}});
        QCOMPARE(listOf(a_), "2:5");
        QCOMPARE(listOf(b_), "1:30");
        // An update with no WHERE clause changes only b_'s row.
        rows(b_, "update norva.clausula_in set numero = 31");
        QCOMPARE(listOf(a_), "2:5");
        QCOMPARE(listOf(b_), "1:31");

        // Gone with the connection: the same process opening the plant again starts empty.
        sqlite3_close(a_);
        // The reopened connection starts empty, while b_'s row survives a_ closing.
        a_ = plantdb::open(plant_);
        QCOMPARE(listOf(a_), QString());
        QCOMPARE(listOf(b_), "1:31");
    }

    void sessionParamsBelongToTheirConnection() {
        rows(a_,
             "insert into norva.norva_session (name, c_value, n_value) values "
             "('*BDE*LANGUAGE', '2', 2), ('*BDE*DEFAULT COMPANY', '1', 1), ('OUTRO', 'x', 3)");
        rows(b_,
             "insert into norva.norva_session (name, c_value, n_value) values "
             "('*BDE*LANGUAGE', '9', 1)");
        // The select returns all three columns, ordered by n_value.
        const QString select = sqlite(plantdb::Stmt::SelectSessionParams);
        QCOMPARE(rows(a_, select), (QList<QVariantList>{{"*BDE*DEFAULT COMPANY", "1", 1},
                                                        {"*BDE*LANGUAGE", "2", 2}}));
        QCOMPARE(rows(b_, select), (QList<QVariantList>{{"*BDE*LANGUAGE", "9", 1}}));

        // b_'s delete removes only its own row. a_ keeps its two matching rows, and its total
        // stays 3 with 'OUTRO'.
        rows(b_, sqlite(plantdb::Stmt::DeleteSessionParams));
        QCOMPARE(rows(a_, select).size(), 2);
        QCOMPARE(scalar(a_, "select count(*) from norva.norva_session").toInt(), 3);
        QCOMPARE(scalar(b_, "select count(*) from norva.norva_session").toInt(), 0);
    }

    // As the db layer reads them: DATE columns by their declared type, the others by what
    // is stored, with the declared affinity applied on the way in.
    void valuesRoundTrip_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<db::Value>("stored");
        QTest::addColumn<db::Value>("read");
        const db::Value null;
        // Reading this value back as a double would round it to 2^53, so it must come back as an
        // integer.
        const std::int64_t big = 9007199254740993;  // 2^53 + 1: not exact as a double
        QTest::newRow("integer") << "numero" << db::Value(7) << db::Value(7);
        QTest::newRow("large integer") << "numero" << db::Value(big) << db::Value(big);
        QTest::newRow("real") << "numero" << db::Value(1.5) << db::Value(1.5);
        QTest::newRow("inexact real") << "numero" << db::Value(0.1) << db::Value(0.1);
        // The text "12345" stored in the NUMERIC column numero is converted to the integer 12345
        // on the way in.
        QTest::newRow("numeric text") << "numero" << db::Value("12345") << db::Value(12345);
        QTest::newRow("null number") << "numero" << null << null;
        QTest::newRow("iso date") << "data" << db::Value("2026-11-30")
                                  << db::Value(core::DateTime::fromDate(2026, 11, 30));
        QTest::newRow("iso date and time")
            << "data" << db::Value("2026-11-30 13:45:10")
            << db::Value(core::DateTime::fromDate(2026, 11, 30, 13, 45, 10));
        QTest::newRow("null date") << "data" << null << null;
        QTest::newRow("text with quotes")
            << "caracter" << db::Value("d'água \"x\"") << db::Value("d'água \"x\"");
        // The integer 5 stored in the TEXT column caracter reads back as the text "5".
        QTest::newRow("number as text") << "caracter" << db::Value(5) << db::Value("5");
        QTest::newRow("null text") << "caracter" << null << null;
    }
    void valuesRoundTrip() {
        QFETCH(QString, column);
        QFETCH(db::Value, stored);
        QFETCH(db::Value, read);
        // The db layer reaches the plant through a connection named "sessao", whose SERVER NAME
        // parameter is the plant folder.
        db::Database database(QStringLiteral("sessao"));
        database.setParams({QStringLiteral("SERVER NAME=") + plant_});
        db::Query q(QStringLiteral("sessao"));
        q.setSql("insert into norva.clausula_in (chave, " + column + ") values (1, :valor)");
        q.setParam(QStringLiteral("valor"), stored);
        q.execSQL();
        q.setSql("select " + column + " from norva.clausula_in where chave = 1");
        q.open();
        // Every data row inserts under chave 1, so a count of 1 needs this database's connection
        // to start without the rows of earlier data rows.
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.field(0), read);
    }

    // The report's order filter, with the key compared in every way the engine may hand it
    // to the table (an equality it passes down, or a scan it filters itself).
    void reportFilterReadsOwnOrders_data() {
        QTest::addColumn<QString>("condition");
        QTest::newRow("key equal") << "i.chave = 1";
        QTest::newRow("key on the right") << "1 = i.chave";
        QTest::newRow("key in list") << "i.chave in (1, 3)";
        QTest::newRow("key as text") << "i.chave = '1'";
        QTest::newRow("expression, scanned") << "i.chave + 0 = 1";
    }
    void reportFilterReadsOwnOrders() {
        QFETCH(QString, condition);
        // a_ holds numero 1 and 2 under chave 1, and b_ holds numero 3. Each connection must
        // select only the ids in its own list.
        rows(a_, "insert into norva.clausula_in (chave, numero) values (1, 1), (1, 2), (2, 3)");
        rows(b_, "insert into norva.clausula_in (chave, numero) values (1, 3), (2, 1)");
        const QString sql =
            "select group_concat(t.id_tabela_pcp) from norva_pcp.tabela_pcp t "
            "where t.id_tabela_pcp in (select i.numero from norva.clausula_in i where " +
            condition + ")";
        // "1,2" for a_ and "3" for b_, whichever of the conditions is used. Key 3 in the list has
        // no rows, and the text '1' compares equal to the integer key.
        QCOMPARE(scalar(a_, sql).toString(), "1,2");
        QCOMPARE(scalar(b_, sql).toString(), "3");
        // The plain equality, outside any data row, must give the same 2 ids.
        QCOMPARE(scalar(a_,
                        "select count(*) from norva_pcp.tabela_pcp t where t.id_tabela_pcp in "
                        "(select i.numero from norva.clausula_in i where i.chave = 1)")
                     .toInt(),
                 2);
    }

    // Rows change as an ordinary table's do: transactions and failed statements undo them,
    // NOT NULL holds, a conflict mode applies, a statement reading the table it fills sees
    // only the rows from before.
    void changesAsInATable_data() {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("list");
        // The rolled-back insert leaves the table empty, so the expected list is empty.
        QTest::newRow("rollback") << QStringList{"begin",
                                                 "insert into norva.clausula_in values (1, 1, "
                                                 "null, null)",
                                                 "rollback"}
                                  << QString() << QString();
        QTest::newRow("rollback to savepoint")
            << QStringList{"begin",
                           "insert into norva.clausula_in (chave, numero) values (1, 1)",
                           "savepoint s",
                           "delete from norva.clausula_in",
                           "insert into norva.clausula_in (chave, numero) values (1, 2)",
                           "rollback to s",
                           "commit"}
            << QString() << "1:1";
        QTest::newRow("missing key")
            << QStringList{"insert into norva.clausula_in (numero) values (1)"}
            << "NOT NULL constraint failed: norva.clausula_in.chave" << QString();
        // The whole multi-row statement fails, so even the two valid rows are not kept.
        QTest::newRow("failed insert, alone")
            << QStringList{"insert into norva.clausula_in (chave, numero) values (1, 1), (1, 2), "
                           "(null, 3)"}
            << "NOT NULL" << QString();
        // The failed statement undoes only its own rows; the earlier insert of 1:1 is still
        // committed.
        QTest::newRow("failed insert in a transaction")
            << QStringList{"begin", "insert into norva.clausula_in (chave, numero) values (1, 1)",
                           "insert into norva.clausula_in (chave, numero) values (1, 2), (null, "
                           "3)",
                           "commit"}
            << "NOT NULL"
            << "1:1";
        // The update fails on the row with numero 2, so neither row's chave becomes 5.
        QTest::newRow("failed update in a transaction")
            << QStringList{"insert into norva.clausula_in (chave, numero) values (1, 1), (1, 2)",
                           "begin",
                           "update norva.clausula_in set chave = case numero when 2 then null "
                           "else 5 end",
                           "commit"}
            << "NOT NULL"
            << "1:1 1:2";
        // The insert reads only the two rows present when it started, so it adds exactly two and
        // does not feed on its own output.
        QTest::newRow("insert from itself")
            << QStringList{"insert into norva.clausula_in (chave, numero) values (1, 1), (1, 2)",
                           "insert into norva.clausula_in select chave + 1, numero, data, "
                           "caracter from norva.clausula_in"}
            << QString() << "1:1 1:2 2:1 2:2";
        // Only the row with a null key is skipped.
        QTest::newRow("insert or ignore")
            << QStringList{"insert or ignore into norva.clausula_in (chave, numero) values "
                           "(1, 1), (null, 2), (1, 3)"}
            << QString() << "1:1 1:3";
        QTest::newRow("duplicate rowid")
            << QStringList{"insert into norva.clausula_in (rowid, chave, numero) values "
                           "(7, 1, 1)",
                           "insert into norva.clausula_in (rowid, chave, numero) values "
                           "(7, 1, 2)"}
            << "UNIQUE constraint failed" << "1:1";
        QTest::newRow("insert or replace")
            << QStringList{"insert into norva.clausula_in (rowid, chave, numero) values "
                           "(7, 1, 1)",
                           "insert or replace into norva.clausula_in (rowid, chave, numero) "
                           "values (7, 1, 2)"}
            << QString() << "1:2";
    }
    void changesAsInATable() {
        QFETCH(QStringList, script);
        QFETCH(QString, error);
        QFETCH(QString, list);
        // Only the first error is kept, because later statements may fail as a result of it.
        QString failure;
        for (const QString& sql : script) {
            const QString e = errorOf(a_, sql);
            if (failure.isEmpty())
                failure = e;
        }
        QVERIFY2(error.isEmpty() ? failure.isEmpty() : failure.contains(error),
                 qPrintable(failure));
        // Whatever the script did, no transaction may be left open afterwards.
        QVERIFY(sqlite3_get_autocommit(a_));
        QCOMPARE(listOf(a_), list);
    }

    // The table objects are rebuilt when another connection changes the file's schema, and
    // the library prepares the host's connection again: neither loses the rows.
    void rowsOutliveSchemaChangesAndPreparing() {
        rows(a_, "insert into norva.clausula_in (chave, numero) values (1, 10)");
        QCOMPARE(listOf(a_), "1:10");
        // Creating and dropping a table from b_ changes the file's schema under a_.
        rows(b_, "create table norva.outra (x)");
        rows(b_, "drop table norva.outra");
        QCOMPARE(listOf(a_), "1:10");
        // Preparing twice must not clear the rows or make a later insert fail.
        plantdb::prepareConnection(a_);
        plantdb::prepareConnection(a_);
        rows(a_, "insert into norva.clausula_in (chave, numero) values (1, 11)");
        QCOMPARE(listOf(a_), "1:10 1:11");
        // The rows stay private to a_ through all of this.
        QCOMPARE(listOf(b_), QString());
    }

    void oldPlantUpgradedOnlyWhenWritable() {
        const QString folder = oldPlant("old");
        const QStringList before = catalogue(folder);
        // The old plant must really carry its index, or the upgrade check below would prove
        // nothing.
        QVERIFY2(before.filter("index clausula_in_chave").size() == 1,
                 qPrintable(before.join('\n')));

        // Read-only: nothing changes, the old shared table is still read.
        sqlite3* db = plantdb::open(folder, plantdb::Access::ReadOnly);
        // The read-only connection still sees the old shared row 1:42, and the catalogue is
        // unchanged.
        QCOMPARE(listOf(db), "1:42");
        sqlite3_close(db);
        QCOMPARE(catalogue(folder), before);

        // Read-write: the session tables are declared as in a new plant; the scratch rows
        // and the index go.
        db = plantdb::open(folder);
        // After the upgrade the catalogue matches a new plant's, and the row 1:42 is gone.
        QCOMPARE(catalogue(folder), catalogue(plant_));
        QCOMPARE(listOf(db), QString());
        rows(db, "insert into norva.clausula_in (chave, numero) values (1, 7)");
        sqlite3* other = plantdb::open(folder);
        // A second connection does not see the row just inserted, so the upgraded tables are
        // private to each connection.
        QCOMPARE(listOf(other), QString());
        QCOMPARE(listOf(db), "1:7");
        sqlite3_close(other);
        sqlite3_close(db);
    }

    // Workstations opening an old plant at once: one upgrades it, none fails.
    void oldPlantOpenedAtOnce() {
        const QString folder = oldPlant("old-at-once");
        // Each thread writes only its own slot, so the threads share no written data.
        std::vector<QString> errors(6);
        std::vector<std::thread> threads;
        for (QString& error : errors)
            threads.emplace_back([&folder, &error] {
                try {
                    // Each thread opens read-write, so each may try the upgrade. Any error is
                    // caught here so it can be reported after the join.
                    sqlite3_close(plantdb::open(folder));
                } catch (const core::Error& e) {
                    error = e.message();
                }
            });
        for (std::thread& t : threads)
            t.join();
        for (const QString& error : errors)
            QVERIFY2(error.isEmpty(), qPrintable(error));
        // The plant ends up declared exactly as a new one.
        QCOMPARE(catalogue(folder), catalogue(plant_));
    }

    void unknownSessionTableIsRefused() {
        // The module accepts only its own two tables. Another name is refused with an error that
        // names it.
        QVERIFY(errorOf(a_, "create virtual table temp.outra using norva_sessao(x int)")
                    .contains("outra"));
    }
};

QTEST_GUILESS_MAIN(TestSessionTables)
#include "tst_session_tables.moc"
