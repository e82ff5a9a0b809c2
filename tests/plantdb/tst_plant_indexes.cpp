// The indexes the schema scripts add for the report's access paths: written with a new plant
// and with a copy, never by opening a plant (an older plant lacking them is listed as such).
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include "db/sqlite_driver.h"
#include "plant_fixture.h"
#include "plantdb/check.h"
#include "plantdb/copy.h"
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

    // An older plant keeps lacking the index whichever way it is opened, and is listed as
    // lacking it; a copy of it has the index as a new plant declares it.
    void added() {
        QFETCH(QString, schema);
        QFETCH(QString, index);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        plantdb::create(dir.path() + "/old");
        const QString old = dir.path() + "/old";
        const QString fresh = declaration(old, schema, index);
        QVERIFY2(fresh.contains("ON"), qPrintable(fresh));
        dropIndex(old, schema, index);

        for (plantdb::Access access : {plantdb::Access::ReadOnly, plantdb::Access::ReadWrite}) {
            sqlite3* db = plantdb::open(old, access);
            QCOMPARE(
                rows(db, "select count(*) from norva_pcp.lote_entrada").first().first().toInt(), 0);
            const auto connection = db::wrapSqlite(db, true);
            QStringList missing;
            for (const plantdb::RecommendedIndex& m : plantdb::missingIndexes(*connection))
                missing << m.schema + '.' + m.name;
            QCOMPARE(missing, QStringList{schema + '.' + index});
        }
        QCOMPARE(declaration(old, schema, index), QString());

        plantdb::copyPlant(old, dir.path() + "/copy", false);
        QCOMPARE(declaration(dir.path() + "/copy", schema, index), fresh);
    }

    // The recommended indexes are the ones a new plant has, each with its columns.
    void recommendedAreANewPlantsIndexes() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        plantdb::create(dir.path());
        QStringList recommended;
        for (const plantdb::RecommendedIndex& index : plantdb::recommendedIndexes()) {
            QVERIFY2(declaration(dir.path(), index.schema, index.name)
                         .endsWith("ON " + index.table + " (" + index.columns + ")"),
                     qPrintable(index.name));
            recommended << index.schema + '.' + index.name;
        }
        QStringList created;
        for (const QString& schema : plantdb::schemaNames()) {
            sqlite3* db = nullptr;
            sqlite3_open_v2(QDir(dir.path()).filePath(schema + ".db").toUtf8().constData(), &db,
                            SQLITE_OPEN_READONLY, nullptr);
            for (const QVariantList& row : rows(
                     db, "select name from sqlite_master where type = 'index' and sql is not null"))
                created << schema + '.' + row.first().toString();
            sqlite3_close(db);
        }
        recommended.sort();
        created.sort();
        QCOMPARE(recommended, created);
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
