// A plant folder copied to another folder: the table and column names in the source's files
// come from whoever made them, and a name that holds SQL is refused by name before anything is
// written; the target gets the schema's own names.
#include <sqlite3.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "plant_fixture.h"
#include "plantdb/copy.h"
#include "plantdb/plantdb.h"

using namespace norva;
using plant_fixture::rows;

// Each case builds a source folder with plantdb::create and alters its files directly through
// SQLite. It then copies the folder to a sibling folder in a temporary directory and checks either
// the exact error or the rows that arrive.
class TestPlantCopy : public QObject {
    Q_OBJECT

  private slots:
    // Each row pairs the statements run on the source with the exact message copyPlant must throw,
    // and that message quotes the offending name as the source stores it.
    void craftedNamesRefused_data() {
        QTest::addColumn<QStringList>("change");
        QTest::addColumn<QString>("message");
        // In the target's insert this column list would read the rest as a SELECT.
        const QString column =
            QStringLiteral("razao_social) select 999, sqlite_version() union all select ?1, ?2 --");
        // The table is rebuilt so that its second column carries the crafted name, and one row is
        // inserted so the copy has data to move.
        QTest::newRow("column")
            << QStringList{"drop table norva_fin.cliente",
                           "create table norva_fin.cliente (codigo_cliente INTEGER NOT NULL "
                           "PRIMARY KEY, \"" +
                               column + "\" TEXT)",
                           "insert into norva_fin.cliente values (1, 'Cliente')"}
            << "A cópia não foi feita: a coluna \"" + column +
                   "\" da tabela norva_fin.cliente da origem não faz parte da planta.";
        const QString table = QStringLiteral("cliente\"; drop table cliente; --");
        QString quotedTable = table;
        // Doubling the quote is SQL's escape inside a quoted identifier, so the create statement
        // accepts the name; the expected message shows it with single quotes, as read back from
        // the file.
        quotedTable.replace('"', "\"\"");
        QTest::newRow("table") << QStringList{"create table norva_fin.\"" + quotedTable + "\" (x)"}
                               << "A cópia não foi feita: a tabela \"" + table +
                                      "\" do esquema norva_fin da origem não faz parte da planta.";
        // A newline inside the name must appear in the message as the escape \x0a, which keeps the
        // message on one line.
        QTest::newRow("control characters shown as escapes")
            << QStringList{"alter table norva_fin.cliente add column \"a\nb\" TEXT"}
            << "A cópia não foi feita: a coluna \"a\\x0ab\" da tabela norva_fin.cliente da origem "
               "não faz parte da planta.";
    }
    void craftedNamesRefused() {
        QFETCH(QStringList, change);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString source = dir.filePath("source");
        plantdb::create(source);
        sqlite3* db = plantdb::open(source);
        try {
            for (const QString& statement : change)
                rows(db, statement);
        } catch (const core::Error& e) {
            // QFAIL returns from the slot, so the handle is closed first; the source must also be
            // closed before copyPlant reads its files.
            sqlite3_close(db);
            QFAIL(qPrintable(e.message()));
        }
        sqlite3_close(db);
        const QString target = dir.filePath("target");
        // The marker makes a copy that throws nothing fail the comparison with a readable value
        // rather than an empty string.
        QString error = QStringLiteral("<no error>");
        try {
            plantdb::copyPlant(source, target, false);
        } catch (const core::Error& e) {
            error = e.message();
        }
        QCOMPARE(error, message);
        // The refusal must come before anything is written, so the target folder must not exist at
        // all.
        QVERIFY(!QFileInfo::exists(target));
    }

    // Names differing only in case are the same name to the plant files.
    void namesInAnotherCase() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString source = dir.filePath("source");
        plantdb::create(source);
        sqlite3* db = plantdb::open(source);
        // The table is recreated with mixed-case table and column names, and the copy must still
        // match them to the schema's lowercase names.
        rows(db, "drop table norva_fin.cliente");
        rows(db,
             "create table norva_fin.Cliente (CODIGO_CLIENTE INTEGER NOT NULL PRIMARY KEY, "
             "Razao_Social TEXT)");
        rows(db, "insert into norva_fin.Cliente values (7, 'Sete')");
        sqlite3_close(db);
        const QString target = dir.filePath("target");
        plantdb::copyPlant(source, target, false);
        sqlite3* copied = plantdb::open(target, plantdb::Access::ReadOnly);
        const auto found =
            rows(copied, "select codigo_cliente, razao_social from norva_fin.cliente");
        sqlite3_close(copied);
        // codigo_cliente reads back as a 64-bit integer, hence 7LL, and the whole result is
        // compared, so exactly one row must arrive.
        QCOMPARE(found, (QList<QVariantList>{{7LL, QStringLiteral("Sete")}}));
    }
};

QTEST_GUILESS_MAIN(TestPlantCopy)
#include "tst_plant_copy.moc"
