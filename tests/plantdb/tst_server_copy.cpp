// Copying a plant folder to a server (NORVA_TEST_PG, from scripts/with-postgres): a value the
// server would refuse or change stops the copy, naming the table, the column and the row, and
// the server keeps no part of the plant; values that fit arrive as they were, text that reads
// exactly as one as that value. Names read from either side are never run as SQL.
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "../db/db_test_support.h"
#include "../support/test_server.h"
#include "core/error.h"
#include "db/postgres_driver.h"
#include "plantdb/copy.h"
#include "plantdb/plantdb.h"

using namespace norva;

namespace {

// Declares columns of a plant file's table as text, as a plant written by other programs may:
// the file then keeps text such as '9901' as it was written.
void declareAsText(const QString& file, const QString& table, const QStringList& columns) {
    // The plant file is opened with SQLite alone, bypassing the plant layer, so the stored
    // declaration can be rewritten.
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // This reads the table's CREATE statement, and the check for SQLITE_ROW fails the test when
    // the file has no such table.
    sqlite3_prepare_v2(db, "select sql from sqlite_master where name = ?1", -1, &st, nullptr);
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(st, 1, name.constData(), -1, SQLITE_TRANSIENT);
    QCOMPARE(sqlite3_step(st), SQLITE_ROW);
    QString sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    // For each column, the first upper-case type word after its name becomes TEXT, so
    // "codigo_material INTEGER NOT NULL" turns into "codigo_material TEXT NOT NULL". The \b and
    // the required blanks keep "quantidade" from matching "quantidade2".
    for (const QString& column : columns)
        sql.replace(QRegularExpression("\\b" + column + "\\s+[A-Z]+"), column + " TEXT");
    sqlite3_stmt* update = nullptr;
    // With writable_schema on, the UPDATE below can replace the stored declaration without
    // rebuilding the table. Connections opened after this one is closed read the new declaration.
    rawExec(db, "PRAGMA writable_schema = ON");
    sqlite3_prepare_v2(db, "update sqlite_master set sql = ?1 where name = ?2", -1, &update,
                       nullptr);
    const QByteArray text = sql.toUtf8();
    sqlite3_bind_text(update, 1, text.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(update, 2, name.constData(), -1, SQLITE_TRANSIENT);
    // SQLITE_DONE shows the statement ran; it does not show that a row changed.
    QCOMPARE(sqlite3_step(update), SQLITE_DONE);
    sqlite3_finalize(update);
    sqlite3_close(db);
}

// A plant folder with a stock entry, a production order and a family's lot, after `change`.
// `retype` runs on the empty plant first.
QString plantFolder(const QTemporaryDir& dir, const QString& change,
                    const std::function<void(const QString&)>& retype = {}) {
    const QString folder = dir.path() + QStringLiteral("/planta");
    plantdb::create(folder);
    // retype runs before any row exists, so every row inserted below is stored under the retyped
    // declarations.
    if (retype)
        retype(folder);
    sqlite3* db = plantdb::open(folder);
    // The base rows are two stock entries (sequencial_material 6 and 7), order 101 and one
    // lot-family row (1, 3). The value cases alter row 7 or these single rows, so the expected
    // messages can name them.
    rawExec(db,
            "insert into norva_mat.conta_corrente_estoque (sequencial_material, "
            "codigo_material, codigo_empresa, operacao, quantidade, data_saldo) values "
            "(6, 41, 1, 'E', 10.5, '2026-11-09'), (7, 42, 1, 'E', 12.25, '2026-11-10');"
            "insert into norva_pcp.tabela_pcp (id_tabela_pcp, descricao, data_programacao) "
            "values (101, 'OP 101', '2026-11-10 08:00:00');"
            "insert into norva_pcp.familia_lote values (1, 3);");
    // The server-side name cases pass an empty change to get only the base plant.
    rawExec(db, change.toUtf8().constData());
    sqlite3_close(db);
    return folder;
}

}  // namespace

// server_ is the test's own connection to the server. It is used to wipe the plant schemas before
// each case, to read what a copy wrote and to tamper with names.
class TestServerCopy : public QObject {
    Q_OBJECT

    std::unique_ptr<db::Connection> server_;

    // The third argument is true for every copy to the server. The result is the thrown message or
    // the "<no error>" marker, so a success and each failure compare as one string.
    QString copyError(const QString& folder) {
        try {
            plantdb::copyPlant(folder, testServerDatabase(), true);
        } catch (const core::Error& e) {
            return e.message();
        }
        return QStringLiteral("<no error>");
    }

  private slots:
    void initTestCase() {
        // When no server is configured the whole class is skipped and server_ stays null, which is
        // why init tests it.
        if (testServer().isEmpty())
            QSKIP("no database server (run under scripts/with-postgres)");
        plantdb::registerWithDatabaseLayer();
        server_ = db::connectPostgres(testServerDatabase());
    }

    // Each case starts from a server without a plant.
    void init() {
        // Dropping each of the eight listed schemas with CASCADE clears tables left by the
        // previous case, including crafted ones. Without this, serverHasPlant after a refusal
        // could see an earlier case's plant.
        if (server_)
            for (const char* schema : {"norva", "norva_pcp", "norva_pec", "norva_ven", "norva_fis",
                                       "norva_mat", "norva_fin", "norva_sql"})
                server_->execute(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema),
                                 {});
    }

    void valueRefused_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        // %1 is the column and %2 the reason; the row is named by its primary key,
        // sequencial_material = 7.
        const QString stock = QStringLiteral(
            "A cópia parou na tabela norva_mat.conta_corrente_estoque, coluna %1, registro de "
            "sequencial_material = 7: %2.");
        QTest::newRow("text in an integer column")
            << "update norva_mat.conta_corrente_estoque set codigo_material = 'MPAT' "
               "where sequencial_material = 7"
            << stock.arg("codigo_material", "o valor 'MPAT' não é um número inteiro");
        // 42.5 is refused rather than rounded to 42 or 43.
        QTest::newRow("fraction in an integer column")
            << "update norva_mat.conta_corrente_estoque set codigo_material = 42.5 "
               "where sequencial_material = 7"
            << stock.arg("codigo_material",
                         "o valor 42.5 seria arredondado para um número inteiro");
        // The value is just past 2147483647, which fittingValuesArriveUnchanged writes without
        // error.
        QTest::newRow("beyond an integer column")
            << "update norva_mat.conta_corrente_estoque set codigo_empresa = 3000000000 "
               "where sequencial_material = 7"
            << stock.arg("codigo_empresa",
                         "o valor 3000000000 excede o limite de um número inteiro");
        QTest::newRow("text in a number column")
            << "update norva_mat.conta_corrente_estoque set quantidade = 'doze' "
               "where sequencial_material = 7"
            << stock.arg("quantidade", "o valor 'doze' não é um número");
        QTest::newRow("text in a date column")
            << "update norva_mat.conta_corrente_estoque set data_saldo = '10/11/2026' "
               "where sequencial_material = 7"
            << stock.arg("data_saldo", "o valor '10/11/2026' não é uma data");
        // A bare number in a date column is refused, not read as a count of days.
        QTest::newRow("number in a date column")
            << "update norva_mat.conta_corrente_estoque set data_saldo = 46000 "
               "where sequencial_material = 7"
            << stock.arg("data_saldo", "o valor 46000 não é uma data");
        // SQLite keeps the nul inside the text, and the copy refuses the value instead of letting
        // it arrive cut at the nul.
        QTest::newRow("text cut at a nul character")
            << "update norva_mat.conta_corrente_estoque set operacao = 'E' || char(0) || 'x' "
               "where sequencial_material = 7"
            << stock.arg("operacao", "o texto contém um caractere nulo");
        // The .250 milliseconds would be lost, so the copy stops; the message names this table's
        // key, id_tabela_pcp = 101.
        QTest::newRow("fraction of a second in a date column")
            << "update norva_pcp.tabela_pcp set data_programacao = '2026-11-10 08:00:00.250'"
            << "A cópia parou na tabela norva_pcp.tabela_pcp, coluna data_programacao, registro "
               "de id_tabela_pcp = 101: a data 2026-11-10 08:00:00.250 perderia as frações de "
               "segundo.";
        // familia_lote has no primary key, so the row is named by all its columns in order: the
        // inserted (1, 3) with 3 replaced by 'três'.
        QTest::newRow("table without a primary key")
            << "update norva_pcp.familia_lote set id_familia = 'três'"
            << "A cópia parou na tabela norva_pcp.familia_lote, coluna id_familia, registro de "
               "id_parametro_lote = 1, id_familia = 'três': o valor 'três' não é um número "
               "inteiro.";
    }
    void valueRefused() {
        QFETCH(QString, change);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QCOMPARE(copyError(plantFolder(dir, change)), message);
        // Even a copy that stops partway must leave no plant on the server.
        QVERIFY(!plantdb::serverHasPlant(*server_));
    }

    // Values at the edges of what the server's columns hold arrive as they were.
    void fittingValuesArriveUnchanged() {
        QTemporaryDir dir;
        // These are edge values: the largest 32-bit integer, the doubles 0.1 and -1e-7, the last
        // second of a day, and non-ASCII text.
        const QString folder = plantFolder(
            dir,
            "update norva_mat.conta_corrente_estoque set codigo_material = 2147483647, "
            "codigo_empresa = 3, quantidade = 0.1, quantidade2 = -1e-7, "
            "data_saldo = '2026-11-10 23:59:59', operacao = 'ação' where sequencial_material = 7");
        QCOMPARE(copyError(folder), QStringLiteral("<no error>"));
        const db::Result r = server_->execute(
            QStringLiteral("SELECT codigo_material, codigo_empresa, quantidade, quantidade2, "
                           "data_saldo, operacao FROM norva_mat.conta_corrente_estoque "
                           "WHERE sequencial_material = 7"),
            {});
        // Cells are row-major, so for one row of six columns, indexes 0 to 5 follow the SELECT's
        // column order.
        QCOMPARE(r.rowCount, 1);
        QCOMPARE(r.cells[0], db::Value(2147483647));
        QCOMPARE(r.cells[1], db::Value(3));
        QCOMPARE(r.cells[2], db::Value(0.1));
        QCOMPARE(r.cells[3], db::Value(-1e-7));
        QCOMPARE(r.cells[4].toDateTime().toIso(), QStringLiteral("2026-11-10 23:59:59"));
        QCOMPARE(r.cells[5], db::Value(QStringLiteral("ação")));
    }
    // Text in a column that the source declares as text reaches the server's typed column as
    // the value it reads as, when it reads exactly as one; anything else is still refused by
    // table, column and row.
    void exactTextValues_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        const QString stock = QStringLiteral(
            "A cópia parou na tabela norva_mat.conta_corrente_estoque, coluna %1, registro de "
            "sequencial_material = 7: %2.");
        // Only this row expects success; the others expect text that does not read exactly as a
        // value to be refused.
        QTest::newRow("exact values") << "update norva_mat.conta_corrente_estoque set "
                                         "codigo_material = '9901', quantidade = '12.25', "
                                         "data_saldo = '2026-11-10 08:00:00' "
                                         "where sequencial_material = 7"
                                      << "<no error>";
        QTest::newRow("letters after the digits")
            << "update norva_mat.conta_corrente_estoque set codigo_material = '12a' "
               "where sequencial_material = 7"
            << stock.arg("codigo_material", "o valor '12a' não é um número inteiro");
        // Text '1.5' is reported as not an integer, whereas the numeric 42.5 in valueRefused is
        // reported as rounding.
        QTest::newRow("a fraction into an integer")
            << "update norva_mat.conta_corrente_estoque set codigo_material = '1.5' "
               "where sequencial_material = 7"
            << stock.arg("codigo_material", "o valor '1.5' não é um número inteiro");
        // The value is shown without quotes because the text does read as an integer, only too
        // large for the column.
        QTest::newRow("beyond an integer")
            << "update norva_mat.conta_corrente_estoque set codigo_material = '99999999999' "
               "where sequencial_material = 7"
            << stock.arg("codigo_material",
                         "o valor 99999999999 excede o limite de um número inteiro");
        QTest::newRow("a decimal comma")
            << "update norva_mat.conta_corrente_estoque set quantidade = '1,5' "
               "where sequencial_material = 7"
            << stock.arg("quantidade", "o valor '1,5' não é um número");
        QTest::newRow("not a number")
            << "update norva_mat.conta_corrente_estoque set quantidade = 'NaN' "
               "where sequencial_material = 7"
            << stock.arg("quantidade", "o valor 'NaN' não é um número");
        QTest::newRow("a day in another form")
            << "update norva_mat.conta_corrente_estoque set data_saldo = '10/11/2026' "
               "where sequencial_material = 7"
            << stock.arg("data_saldo", "o valor '10/11/2026' não é uma data");
    }
    void exactTextValues() {
        QFETCH(QString, change);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // With TEXT affinity, even the base row's 41, 10.5 and date are stored as text. Row 6
        // therefore also takes the text path, and cells[0] checks that it does.
        const QString folder = plantFolder(dir, change, [](const QString& plant) {
            declareAsText(plant + "/norva_mat.db", "conta_corrente_estoque",
                          {"codigo_material", "quantidade", "data_saldo"});
        });
        QCOMPARE(copyError(folder), message);
        if (message != u"<no error>") {
            QVERIFY(!plantdb::serverHasPlant(*server_));
            return;
        }
        const db::Result r = server_->execute(
            QStringLiteral("SELECT codigo_material, quantidade, data_saldo, codigo_empresa "
                           "FROM norva_mat.conta_corrente_estoque ORDER BY sequencial_material"),
            {});
        // Two rows of four columns are ordered by sequencial_material, so cells 0 to 3 are row 6
        // and cells 4 to 7 are row 7.
        QCOMPARE(r.rowCount, 2);
        QCOMPARE(r.cells[4], db::Value(9901));
        QCOMPARE(r.cells[5], db::Value(12.25));
        QCOMPARE(r.cells[6].toDateTime().toIso(), QStringLiteral("2026-11-10 08:00:00"));
        QCOMPARE(r.cells[0], db::Value(41));
    }

    // A plant's table and column names come from whoever made its files: a name that holds
    // SQL is refused by name, either way, and nothing of it runs.
    void craftedNamesRefused_data() {
        QTest::addColumn<bool>("fromServer");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        // The name closes the column list and appends a SELECT with the insert's placeholders; the
        // copy must refuse it by name and never run it.
        const QString column = QStringLiteral(
            "razao_social) select $1, $2 union all select 999, "
            "(select string_agg(usename, ',') from pg_user)||version() --");
        const QString columnMessage = QStringLiteral(
            "A cópia não foi feita: a coluna \"%1\" da tabela norva_fin.cliente da origem não "
            "faz parte da planta.");
        const QString table = QStringLiteral("cliente (codigo_cliente) select 1; --");
        const QString tableMessage = QStringLiteral(
            "A cópia não foi feita: a tabela \"%1\" do esquema norva_fin da origem não faz "
            "parte da planta.");
        QTest::newRow("folder column")
            << false
            << "drop table norva_fin.cliente; create table norva_fin.cliente (codigo_cliente "
               "INTEGER NOT NULL PRIMARY KEY, \"" +
                   column + "\" TEXT); insert into norva_fin.cliente values (1, 'Cliente')"
            << columnMessage.arg(column);
        QTest::newRow("folder table")
            << false
            << "create table norva_fin.\"" + table + "\" (x); insert into norva_fin.\"" + table +
                   "\" values (1)"
            << tableMessage.arg(table);
        // A server keeps 63 bytes of a name.
        const QString shortColumn = QStringLiteral("razao_social) select $1, current_user --");
        // The plant is first copied cleanly to the server, the column is renamed there, and the
        // copy then runs from the server to a folder.
        QTest::newRow("server column") << true
                                       << "ALTER TABLE norva_fin.cliente RENAME COLUMN "
                                          "razao_social TO \"" +
                                              shortColumn + "\""
                                       << columnMessage.arg(shortColumn);
        QTest::newRow("server table")
            << true << "CREATE TABLE norva_fin.\"" + table + "\" (x integer)"
            << tableMessage.arg(table);
    }
    void craftedNamesRefused() {
        QFETCH(bool, fromServer);
        QFETCH(QString, change);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QString error = QStringLiteral("<no error>");
        if (fromServer) {
            // An empty change yields the base plant, and this first copy must succeed so the
            // server has a plant to tamper with.
            QCOMPARE(copyError(plantFolder(dir, QString())), QStringLiteral("<no error>"));
            server_->execute(change, {});
            const QString target = dir.filePath(QStringLiteral("copia"));
            try {
                plantdb::copyPlant(testServerDatabase(), target, false);
            } catch (const core::Error& e) {
                error = e.message();
            }
            QCOMPARE(error, message);
            // The refusal comes before the target folder is created.
            QVERIFY(!QFileInfo::exists(target));
        } else {
            QCOMPARE(copyError(plantFolder(dir, change)), message);
            // Names read from the folder are refused before the server receives any part of the
            // plant.
            QVERIFY(!plantdb::serverHasPlant(*server_));
        }
    }
};

QTEST_GUILESS_MAIN(TestServerCopy)
#include "tst_server_copy.moc"
