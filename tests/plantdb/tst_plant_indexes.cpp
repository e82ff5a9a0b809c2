// The indexes the schema scripts add for the report's access paths: written with a new
// plant, created on an older plant's files opened for writing, never on a read-only plant.
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include "plant_fixture.h"
#include "plantdb/plantdb.h"

using namespace norva;
using plant_fixture::rows;

namespace {

// The index's declaration in one schema file, read without the plant layer, its blanks
// collapsed; empty when the file has no such index.
QString declaration(const QString& folder, const QString& schema, const QString& index) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QDir(folder).filePath(schema + ".db").toUtf8().constData(), &db,
                    SQLITE_OPEN_READONLY, nullptr);
    const QList<QVariantList> found =
        rows(db, "select sql from sqlite_master where type = 'index' and name = :name",
             {{":name", index}});
    sqlite3_close(db);
    return found.isEmpty() ? QString() : found.first().first().toString().simplified();
}

// Makes a plant look as if written before the index existed.
void dropIndex(const QString& folder, const QString& schema, const QString& index) {
    sqlite3* db = nullptr;
    sqlite3_open(QDir(folder).filePath(schema + ".db").toUtf8().constData(), &db);
    QCOMPARE(
        sqlite3_exec(db, ("DROP INDEX " + index).toUtf8().constData(), nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
}

}  // namespace

class TestPlantIndexes : public QObject {
    Q_OBJECT

  private slots:
    void added_data() {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("index");
        QTest::newRow("order's lots, covering") << "norva_pcp"
                                                << "lote_entrada_tabela_venda_cobertura";
        QTest::newRow("lots by kind") << "norva_pcp"
                                      << "lote_entrada_parametro";
        QTest::newRow("order's weighings, covering") << "norva_pec"
                                                     << "pesagem_desossa_ordem_cobertura";
    }

    // An older plant gets the index on a read-write open, declared as a new plant declares
    // it; a read-only open leaves the files as they are and still reads them.
    void added() {
        QFETCH(QString, schema);
        QFETCH(QString, index);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        plantdb::create(dir.path());
        const QString fresh = declaration(dir.path(), schema, index);
        QVERIFY2(fresh.contains("ON"), qPrintable(fresh));
        dropIndex(dir.path(), schema, index);

        sqlite3* ro = plantdb::open(dir.path(), plantdb::Access::ReadOnly);
        QCOMPARE(rows(ro, "select count(*) from norva_pcp.lote_entrada").first().first().toInt(),
                 0);
        sqlite3_close(ro);
        QCOMPARE(declaration(dir.path(), schema, index), QString());

        sqlite3* rw = plantdb::open(dir.path());
        sqlite3_close(rw);
        QCOMPARE(declaration(dir.path(), schema, index), fresh);
    }

    // The covering index's earlier form (sales order last) goes on a read-write open, and
    // stays on a read-only one.
    void retiredIndexDropped() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        plantdb::create(dir.path());
        const QString retired = "lote_entrada_tabela_cobertura";
        QCOMPARE(declaration(dir.path(), "norva_pcp", retired), QString());
        sqlite3* old = nullptr;
        sqlite3_open(QDir(dir.path()).filePath("norva_pcp.db").toUtf8().constData(), &old);
        QCOMPARE(sqlite3_exec(old,
                              "CREATE INDEX lote_entrada_tabela_cobertura ON lote_entrada "
                              "(id_tabela_pcp, id_parametro_lote, sequencial_produto, "
                              "id_lote_entrada, id_ordem_venda)",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(old);

        sqlite3_close(plantdb::open(dir.path(), plantdb::Access::ReadOnly));
        QVERIFY(!declaration(dir.path(), "norva_pcp", retired).isEmpty());
        sqlite3_close(plantdb::open(dir.path()));
        QCOMPARE(declaration(dir.path(), "norva_pcp", retired), QString());
        QVERIFY(
            !declaration(dir.path(), "norva_pcp", "lote_entrada_tabela_venda_cobertura").isEmpty());
    }

    // A plant that has every index opens for writing without taking a write lock, so a
    // workstation is not held up by another one's long write.
    void completePlantOpensDuringAnotherWrite() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        plantdb::create(dir.path());
        for (const QString& schema : plantdb::schemaNames()) {
            sqlite3* writer = nullptr;
            sqlite3_open(QDir(dir.path()).filePath(schema + ".db").toUtf8().constData(), &writer);
            QCOMPARE(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
            QElapsedTimer timer;
            timer.start();
            sqlite3* db = nullptr;
            try {
                db = plantdb::open(dir.path());
            } catch (const core::Error& e) {
                QFAIL(qPrintable(schema + ": " + e.message()));
            }
            sqlite3_close(db);
            QVERIFY2(timer.elapsed() < 2000, qPrintable(schema));
            sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(writer);
        }
    }
};

QTEST_GUILESS_MAIN(TestPlantIndexes)
#include "tst_plant_indexes.moc"
