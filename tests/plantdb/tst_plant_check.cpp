// Reading a plant never changes it, and `info` says which recommended indexes it lacks;
// `info --check` finds damaged pages and values of another type than their column's, and
// ends with status 3 when it finds any. The tool runs as its own process, as a user runs it.
#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "../support/test_server.h"
#include "db/connection.h"
#include "plantdb/check.h"
#include "plantdb/copy.h"
#include "plantdb/demo.h"
#include "plantdb/plantdb.h"

using namespace norva;

namespace {

// `exitCode` stays -1 unless the process ended normally, so a crash or a kill never looks like
// status 0.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built tool as a separate process with the given arguments and collects its exit code,
// standard output and standard error.
Run tool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(NORVA_DESOSSA_PATH), arguments);
    // Waits up to 120000 ms, i.e. two minutes. On a timeout the process is killed and waited for,
    // so its output can still be read and the abnormal exit gives -1.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Runs statements on one plant file, as another program would, outside the plant layer.
void onFile(const QString& file, const QByteArray& sql) {
    // A failed `QCOMPARE` or `QVERIFY` here returns from this helper only; the calling slot
    // carries on.
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
    // `error` stays null when the statements succeed, which leaves the message empty.
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

// Every file of the plant folder by name, with a digest of its bytes: the plant files and
// any write-ahead log that holds something (a reader's shared-memory index and empty log are
// no change of the plant).
QMap<QString, QByteArray> snapshot(const QString& folder) {
    // Keyed by file name, so a file that appears, disappears or changes bytes makes two snapshots
    // differ.
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile file(QDir(folder).filePath(name));
        // Shared-memory files are always skipped, and a log only when it is empty, since opening a
        // plant to read may create either one.
        if (name.endsWith("-shm") || (name.endsWith("-wal") && file.size() == 0))
            continue;
        if (file.open(QIODevice::ReadOnly))
            files.insert(name,
                         QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return files;
}

// Copies only the files at the top level of the folder, which is all a plant folder holds.
void copyFolder(const QString& from, const QString& to) {
    QVERIFY(QDir().mkpath(to));
    for (const QString& name : QDir(from).entryList(QDir::Files))
        QVERIFY(QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)));
}

}  // namespace

class TestPlantCheck : public QObject {
    Q_OBJECT

    QTemporaryDir work_;
    // Tests that damage or change a plant work on a copy made with `copyFolder`.
    QString plant_;  // a small demo plant, never changed

    // The same company and November period for every reading command, so each one reads the same
    // rows.
    QStringList month(const QString& db) const {
        return {"--db", db, "--company", "1", "--from", "2026-11-01", "--to", "2026-11-30"};
    }

  private slots:
    void initTestCase() {
        QVERIFY(work_.isValid());
        plant_ = work_.filePath(QStringLiteral("plant"));
        plantdb::DemoOptions options;
        // A smaller scale than other tests use, which is enough for the check's findings to have
        // rows to point at.
        options.scale = 0.03;
        plantdb::makeDemo(plant_, options);
    }

    // A plant lacking two of the report's indexes is read by every reading command without a
    // byte changing; `info` names both with the statement that creates each, and a copy of
    // the plant has them again.
    void readingNeverWrites() {
        const QString folder = work_.filePath(QStringLiteral("without-indexes"));
        copyFolder(plant_, folder);
        // Changed through a raw SQLite connection so the plant layer plays no part in removing the
        // indexes.
        onFile(folder + "/norva_pec.db",
               "DROP INDEX pesagem_desossa_ordem_cobertura; DROP INDEX pesagem_desossa_lote");
        // Taken after the indexes are dropped and before any tool run, so only the tool's own
        // writes could change it.
        const auto before = snapshot(folder);
        // Written outside the plant folder, so the commands' output files never show up in the
        // snapshot.
        const QString scratch = work_.filePath(QStringLiteral("out.txt"));

        const Run info = tool({"info", folder});
        QCOMPARE(info.exitCode, 0);
        QVERIFY2(info.out.contains("Índices recomendados ausentes"), qPrintable(info.out));
        QVERIFY2(info.out.contains("\n  norva_pec.db: CREATE INDEX pesagem_desossa_lote ON "
                                   "pesagem_desossa (id_lote_entrada);\n"),
                 qPrintable(info.out));
        QVERIFY(info.out.contains("norva_pec.db: CREATE INDEX pesagem_desossa_ordem_cobertura ON"));
        // Exactly two statements: one for each dropped index and none for indexes that are
        // present.
        QCOMPARE(info.out.count("CREATE INDEX"), 2);
        for (const QStringList& run :
             {QStringList{"query"} + month(folder) + QStringList{"production"},
              QStringList{"render"} + month(folder) +
                  QStringList{"--format", "elements", "-o", scratch},
              QStringList{"trace"} + month(folder) + QStringList{"-o", scratch},
              QStringList{"trend"} + month(folder) + QStringList{"-o", scratch},
              QStringList{"info", folder, "--check"}}) {
            const Run r = tool(run);
            QVERIFY2(r.exitCode == 0, qPrintable(run.first() + ": " + r.err));
        }
        // Taken after all six commands, including the check itself, have run.
        QCOMPARE(snapshot(folder), before);

        const QString copied = work_.filePath(QStringLiteral("copied"));
        plantdb::copyPlant(folder, copied, false);
        const Run again = tool({"info", copied});
        QVERIFY2(again.out.contains("Índices recomendados: todos presentes."),
                 qPrintable(again.out));
    }

    // `file` is relative to the plant folder. `change` is SQL to run on it, or "damage " followed
    // by a table name. `found` lists strings the output must contain, and its last entry decides
    // whether the run counts as sound.
    void check_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("change");
        QTest::addColumn<QStringList>("found");
        // No file and no change: the copy is checked as built.
        QTest::newRow("sound plant")
            << QString() << QByteArray()
            << QStringList{"  norva_pec.db: ok\n", "Tipos dos valores: todos conforme o esquema."};
        QTest::newRow("text in a number column")
            << "norva_pec.db"
            << QByteArray("UPDATE pesagem_desossa SET peso = 'abc' WHERE id_pesagem_desossa = 2")
            << QStringList{
                   "  norva_pec.pesagem_desossa, coluna peso, registro de "
                   "id_pesagem_desossa = 2: o valor 'abc' não é um número.\n"};
        // The line break appears escaped in the report as the four characters \x0a, keeping each
        // finding on one line.
        QTest::newRow("a line break, shown on one line")
            << "norva_pec.db"
            << QByteArray(
                   "UPDATE pesagem_desossa SET peso = 'a' || char(10) || 'b' "
                   "WHERE id_pesagem_desossa = 3")
            << QStringList{"id_pesagem_desossa = 3: o valor 'a\\x0ab' não é um número.\n"};
        // Only a prefix is checked, since the key value of the row depends on the generated data.
        QTest::newRow("fraction in an integer column")
            << "norva_pcp.db"
            << QByteArray("UPDATE familia_lote SET id_familia = 2.5 WHERE rowid = 1")
            << QStringList{
                   "  norva_pcp.familia_lote, coluna id_familia, registro de "
                   "id_parametro_lote = "};
        QTest::newRow("a day in another form")
            << "norva_pcp.db"
            << QByteArray(
                   "UPDATE tabela_pcp SET data_programacao = '10/11/2026' WHERE rowid = "
                   "(SELECT min(rowid) FROM tabela_pcp)")
            << QStringList{"coluna data_programacao, registro de id_tabela_pcp = ",
                           ": o valor '10/11/2026' não é uma data.\n"};
        // The table is rebuilt with an INTEGER column, so SQLite's column affinity stores '123' as
        // the integer 123. The check then reports it unquoted, against the plant's declaration of
        // text.
        QTest::newRow("a number in a text column")
            << "norva_fin.db"
            << QByteArray(
                   "CREATE TABLE c2 (codigo_cliente INTEGER NOT NULL PRIMARY KEY, "
                   "razao_social INTEGER); INSERT INTO c2 SELECT * FROM cliente; "
                   "DROP TABLE cliente; ALTER TABLE c2 RENAME TO cliente; "
                   "UPDATE cliente SET razao_social = '123' WHERE rowid = "
                   "(SELECT min(rowid) FROM cliente)")
            << QStringList{
                   "  norva_fin.cliente, coluna razao_social, registro de codigo_cliente = ",
                   ": o valor 123 não é um texto.\n"};
        QTest::newRow("a damaged page") << "norva_pec.db" << QByteArray("damage pesagem_desossa")
                                        << QStringList{"  norva_pec.db: "};
    }

    // Each finding names the file, or the table, column and row with the value read.
    void check() {
        QFETCH(QString, file);
        QFETCH(QByteArray, change);
        QFETCH(QStringList, found);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("plant"));
        copyFolder(plant_, folder);
        // In the sound row `file` is empty and this path is just the folder, but it is only used
        // when there is a change.
        const QString path = folder + '/' + file;
        // Finds the lowest-numbered leaf page of the named table through SQLite's `dbstat` table.
        if (change.startsWith("damage ")) {
            sqlite3* db = nullptr;
            sqlite3_open(path.toUtf8().constData(), &db);
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db,
                               "SELECT pageno FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' "
                               "ORDER BY pageno LIMIT 1",
                               -1, &st, nullptr);
            // `mid(7)` drops the "damage " prefix and leaves the table name.
            sqlite3_bind_text(st, 1, change.mid(7).constData(), -1, SQLITE_TRANSIENT);
            QCOMPARE(sqlite3_step(st), SQLITE_ROW);
            const qint64 page = sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
            sqlite3_close(db);
            // The cell pointers of one of the table's leaves point out of the page.
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // With 4096-byte pages, page n starts at (n - 1) * 4096, and the leaf's cell pointers
            // start right after its 8-byte header. For example, page 3 gives 8192 + 8 = 8200.
            QVERIFY(f.seek((page - 1) * 4096 + 8));
            // 64 bytes of 0xff overwrite the pointers with offsets far beyond the page size.
            f.write(QByteArray(64, '\xff'));
        } else if (!change.isEmpty()) {
            onFile(path, change);
        }
        const auto before = snapshot(folder);
        // Compared after the run, so the check may not add or remove any file in the plant folder.
        const QStringList files = QDir(folder).entryList(QDir::Files);
        const Run run = tool({"info", folder, "--check"});
        QCOMPARE(QDir(folder).entryList(QDir::Files), files);
        for (const QString& line : found)
            QVERIFY2(run.out.contains(line), qPrintable(run.out + run.err));
        // The engine lists a damaged page's faults, or stops at the first one it cannot pass.
        if (change.startsWith("damage "))
            QVERIFY2(!run.out.contains("norva_pec.db: ok"), qPrintable(run.out));
        // Only the sound row ends with the "all values conform" line, so any other row expects
        // findings.
        const bool sound = found.last().startsWith("Tipos dos valores: todos");
        // The tool ends with status 3 when it finds anything, and its error output starts with the
        // summary sentence.
        QCOMPARE(run.exitCode, sound ? 0 : 3);
        if (!sound)
            QVERIFY2(run.err.startsWith("norva-desossa info: A verificação encontrou "),
                     qPrintable(run.err));
        // Even with damaged or mistyped data, the check writes nothing to the plant.
        QCOMPARE(snapshot(folder), before);
    }

    // On a server the columns hold only their own type: the check compares each column's type
    // with the plant's declaration.
    void checkOnServer() {
        // Skipped when no server is configured.
        if (testServer().isEmpty())
            QSKIP("no database server (run under scripts/with-postgres)");
        const QString server = testServerDatabase();
        // Copies the shared plant to the server; a plant just copied there must pass the check and
        // have every recommended index.
        plantdb::copyPlant(plant_, server, true);
        Run run = tool({"info", server, "--check"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        QVERIFY(run.out.contains("Índices recomendados: todos presentes."));

        // Registered before `connectTo` is called, and used for a direct connection to change the
        // server copy outside the tool.
        plantdb::registerWithDatabaseLayer();
        std::unique_ptr<db::Connection> c = db::connectTo(server);
        // Changing the declared column type and dropping one index gives two findings, and the run
        // ends with status 3.
        c->execute(QStringLiteral("ALTER TABLE norva_pec.pesagem_desossa ALTER COLUMN peso "
                                  "TYPE text"),
                   {});
        c->execute(QStringLiteral("DROP INDEX norva_pec.pesagem_desossa_lote"), {});
        run = tool({"info", server, "--check"});
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.out.contains("  norva_pec.pesagem_desossa, coluna peso: o servidor a tem "
                                  "como text, a planta a declara como numeric.\n"),
                 qPrintable(run.out));
        QVERIFY2(run.out.contains("  CREATE INDEX pesagem_desossa_lote ON "
                                  "norva_pec.pesagem_desossa (id_lote_entrada);\n"),
                 qPrintable(run.out));
        // `info` without `--check` still lists the missing index.
        const Run info = tool({"info", server});
        QVERIFY2(info.out.contains("CREATE INDEX pesagem_desossa_lote ON"), qPrintable(info.out));
    }
};

// No GUI application object is needed, since the slots only start processes and read files.
QTEST_GUILESS_MAIN(TestPlantCheck)
#include "tst_plant_check.moc"
