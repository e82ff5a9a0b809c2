// A plant the user may only read (read-only files, a folder of another user, a read-only
// share): every reading command works on it as the user "nobody" and prints what it prints
// on a plant it may write, and no file appears beside the plant's; a writer that holds the
// plant open meanwhile is read through its log. Needs root to run commands as "nobody".
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "plantdb/demo.h"
#include "plantdb/plantdb.h"

namespace {

struct Saida {
    int status = -1;
    QByteArray out, err;
};

Saida executar(const QStringList& args, bool comoNobody) {
    QProcess p;
    if (comoNobody)
        p.start(QStringLiteral("runuser"),
                QStringList{"-u", "nobody", "--", QStringLiteral(NORVA_DESOSSA_PATH)} + args);
    else
        p.start(QStringLiteral(NORVA_DESOSSA_PATH), args);
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

QStringList arquivos(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

void modo(const QString& path, mode_t m) {
    QVERIFY(::chmod(QFile::encodeName(path).constData(), m) == 0);
}

}  // namespace

class TestReadonlyPlant : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString plant_, saida_;
    QStringList arquivosPlanta_;

    QStringList periodo() const {
        return {"--db", plant_, "--company", "1", "--from", "2026-11-01", "--to", "2026-11-30"};
    }

  private slots:
    void initTestCase() {
        if (::geteuid() != 0)
            QSKIP("runs commands as another user: needs root");
        QVERIFY(dir_.isValid());
        modo(dir_.path(), 0755);
        plant_ = dir_.filePath("plant");
        norva::plantdb::makeDemo(plant_, {0.02, 3, false});
        arquivosPlanta_ = arquivos(plant_);
        // Outputs go to a folder "nobody" owns.
        saida_ = dir_.filePath("saida");
        QVERIFY(QDir().mkdir(saida_));
        QVERIFY(::chown(QFile::encodeName(saida_).constData(), 65534, 65534) == 0);
    }

    void readingCommands_data() {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<bool>("pastaGravavel");  // only the files are read-only
        for (bool pasta : {false, true}) {
            const char* onde = pasta ? "read-only files" : "read-only folder";
            for (const char* c : {"info", "query", "render", "trace", "trend", "copy"})
                QTest::addRow("%s, %s", onde, c) << QString::fromLatin1(c) << pasta;
        }
    }
    // The command ends well, gives what it gives on a plant it may write (the footer's user
    // aside) and leaves the plant's folder as it was.
    void readingCommands() {
        QFETCH(QString, comando);
        QFETCH(bool, pastaGravavel);
        for (const QString& f : arquivosPlanta_)
            modo(plant_ + '/' + f, 0444);
        modo(plant_, pastaGravavel ? 0777 : 0555);
        const auto restaura = qScopeGuard([&] { modo(plant_, 0755); });

        const QString alvo = saida_ + QStringLiteral("/out-") + comando;
        QStringList args;
        if (comando == u"info")
            args = {"info", plant_};
        else if (comando == u"query")
            args =
                QStringList{"query"} + periodo() + QStringList{"--orders", "1,2,3", "production"};
        else if (comando == u"render")
            args = QStringList{"render"} + periodo() +
                   QStringList{"--user",   "x",        "--printed-at", "2026-12-01 10:00",
                               "--format", "elements", "-o",           alvo};
        else if (comando == u"trace")
            args = QStringList{"trace"} + periodo() + QStringList{"-o", alvo};
        else if (comando == u"trend")
            args = QStringList{"trend"} + periodo() + QStringList{"-o", alvo};
        else
            args = {"copy", plant_, alvo};
        QDir(alvo).removeRecursively();
        QFile::remove(alvo);

        const Saida nobody = executar(args, true);
        QVERIFY2(nobody.status == 0, nobody.err.constData());
        QCOMPARE(arquivos(plant_), arquivosPlanta_);
        if (comando == u"copy") {
            QCOMPARE(arquivos(alvo), arquivosPlanta_);
            return;
        }
        QByteArray lido = nobody.out;
        if (QFile::exists(alvo)) {
            QFile f(alvo);
            QVERIFY(f.open(QIODevice::ReadOnly));
            lido = f.readAll();
            f.close();
            QFile::remove(alvo);
        }
        modo(plant_, 0755);
        const Saida root = executar(args, false);
        QVERIFY2(root.status == 0, root.err.constData());
        QByteArray esperado = root.out;
        if (QFile::exists(alvo)) {
            QFile f(alvo);
            QVERIFY(f.open(QIODevice::ReadOnly));
            esperado = f.readAll();
        }
        QVERIFY(!lido.isEmpty());
        QCOMPARE(lido, esperado);
    }

    // A writer has the plant open with rows in its log: the reader sees them, through the
    // writer's files, and adds none of its own.
    void readsAWritersLog() {
        for (const QString& f : arquivosPlanta_)
            modo(plant_ + '/' + f, 0644);
        modo(plant_, 0755);
        const QStringList args = QStringList{"query"} + periodo() + QStringList{"main"};
        const Saida antes = executar(args, true);
        QVERIFY2(antes.status == 0, antes.err.constData());

        sqlite3* escritor = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(plant_ + "/norva_pec.db").constData(), &escritor),
                 SQLITE_OK);
        const auto fecha = qScopeGuard([&] { sqlite3_close(escritor); });
        QCOMPARE(sqlite3_exec(escritor, "UPDATE pesagem_desossa SET peso = peso * 2", nullptr,
                              nullptr, nullptr),
                 SQLITE_OK);
        QVERIFY(QFile::exists(plant_ + "/norva_pec.db-wal"));
        const QStringList comLog = arquivos(plant_);

        const Saida depois = executar(args, true);
        QVERIFY2(depois.status == 0, depois.err.constData());
        QVERIFY(depois.out != antes.out);
        QCOMPARE(arquivos(plant_), comLog);
    }
};

QTEST_GUILESS_MAIN(TestReadonlyPlant)
#include "tst_readonly_plant.moc"
