// Copying a plant folder to a server (NORVA_TEST_PG, from scripts/with-postgres): a value the
// server would refuse or change stops the copy, naming the table, the column and the row, and
// the server keeps no part of the plant; values that fit arrive as they were.
#include <QTemporaryDir>
#include <QtTest>

#include "../db/db_test_support.h"
#include "../support/test_server.h"
#include "core/error.h"
#include "db/postgres_driver.h"
#include "plantdb/copy.h"
#include "plantdb/plantdb.h"

using namespace norva;

namespace {

// A plant folder with a stock entry, a production order and a family's lot, after `change`.
QString plantFolder(const QTemporaryDir& dir, const QString& change) {
    const QString folder = dir.path() + QStringLiteral("/planta");
    plantdb::create(folder);
    sqlite3* db = plantdb::open(folder);
    rawExec(db,
            "insert into norva_mat.conta_corrente_estoque (sequencial_material, "
            "codigo_material, codigo_empresa, operacao, quantidade, data_saldo) values "
            "(6, 41, 1, 'E', 10.5, '2026-11-09'), (7, 42, 1, 'E', 12.25, '2026-11-10');"
            "insert into norva_pcp.tabela_pcp (id_tabela_pcp, descricao, data_programacao) "
            "values (101, 'OP 101', '2026-11-10 08:00:00');"
            "insert into norva_pcp.familia_lote values (1, 3);");
    rawExec(db, change.toUtf8().constData());
    sqlite3_close(db);
    return folder;
}

}  // namespace

class TestServerCopy : public QObject {
    Q_OBJECT

    std::unique_ptr<db::Connection> server_;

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
        if (testServer().isEmpty())
            QSKIP("no database server (run under scripts/with-postgres)");
        plantdb::registerWithDatabaseLayer();
        server_ = db::connectPostgres(testServerDatabase());
    }

    void valueRefused_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        const QString stock = QStringLiteral(
            "A cópia parou na tabela norva_mat.conta_corrente_estoque, coluna %1, registro de "
            "sequencial_material = 7: %2.");
        QTest::newRow("text in an integer column")
            << "update norva_mat.conta_corrente_estoque set codigo_material = 'MPAT' "
               "where sequencial_material = 7"
            << stock.arg("codigo_material", "o valor 'MPAT' não é um número inteiro");
        QTest::newRow("fraction in an integer column")
            << "update norva_mat.conta_corrente_estoque set codigo_material = 42.5 "
               "where sequencial_material = 7"
            << stock.arg("codigo_material",
                         "o valor 42.5 seria arredondado para um número inteiro");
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
        QTest::newRow("number in a date column")
            << "update norva_mat.conta_corrente_estoque set data_saldo = 46000 "
               "where sequencial_material = 7"
            << stock.arg("data_saldo", "o valor 46000 não é uma data");
        QTest::newRow("text cut at a nul character")
            << "update norva_mat.conta_corrente_estoque set operacao = 'E' || char(0) || 'x' "
               "where sequencial_material = 7"
            << stock.arg("operacao", "o texto contém um caractere nulo");
        QTest::newRow("fraction of a second in a date column")
            << "update norva_pcp.tabela_pcp set data_programacao = '2026-11-10 08:00:00.250'"
            << "A cópia parou na tabela norva_pcp.tabela_pcp, coluna data_programacao, registro "
               "de id_tabela_pcp = 101: a data 2026-11-10 08:00:00.250 perderia as frações de "
               "segundo.";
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
        QVERIFY(!plantdb::serverHasPlant(*server_));
    }

    // Values at the edges of what the server's columns hold arrive as they were.
    void fittingValuesArriveUnchanged() {
        QTemporaryDir dir;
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
        QCOMPARE(r.rowCount, 1);
        QCOMPARE(r.cells[0], db::Value(2147483647));
        QCOMPARE(r.cells[1], db::Value(3));
        QCOMPARE(r.cells[2], db::Value(0.1));
        QCOMPARE(r.cells[3], db::Value(-1e-7));
        QCOMPARE(r.cells[4].toDateTime().toIso(), QStringLiteral("2026-11-10 23:59:59"));
        QCOMPARE(r.cells[5], db::Value(QStringLiteral("ação")));
    }
};

QTEST_GUILESS_MAIN(TestServerCopy)
#include "tst_server_copy.moc"
