/*
 * Checks the per-connection session behaviour and SQL dialect of one plant created once in a
 * temporary folder. Each test opens a fresh connection in init() and closes it in cleanup(). The
 * EMPRESA value, the clock offset, error wording, inconsistency recording and reset, the current
 * user and the session parameters are exercised through the statements plantdb::dialectSql returns
 * for the Sqlite engine, and run with the plant_fixture helpers. Data-driven rows also compare the
 * Oracle texts and check that every Sqlite statement prepares as a single statement. A last case
 * checks that opening a plant with a missing or corrupt file fails with the file path in the
 * message.
 */
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "core/error.h"
#include "plant_fixture.h"
#include "plantdb/dialect.h"
#include "plantdb/plantdb.h"

// Lets Stmt be a QTest data column, so QFETCH can read it in the data-driven tests.
Q_DECLARE_METATYPE(norva::plantdb::Stmt)

using namespace norva;
using plant_fixture::errorOf;
using plant_fixture::rows;
using plant_fixture::scalar;
using plantdb::Engine;
using plantdb::Stmt;

namespace {

QString sqlite(Stmt stmt) {
    // Every statement in these tests runs on the plant's files, so they all take the Sqlite
    // dialect.
    return plantdb::dialectSql(stmt, Engine::Sqlite);
}

}  // namespace

// Every test gets a fresh connection on one plant; the tables a test writes are emptied first.
class TestSession : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    sqlite3* db_ = nullptr;

    void setEmpresa(sqlite3* db, double empresa) {
        // The value is passed as a double, so a later read can show whether a whole number comes
        // back as an integer.
        rows(db, sqlite(Stmt::SetEmpresa), {{":empresa", empresa}});
    }
    QVariant empresa(sqlite3* db) {
        // The dialect text is wrapped as a subquery so that the scalar reads the EMPRESA column by
        // name, whatever else the text selects.
        return scalar(db, "SELECT EMPRESA FROM (" + sqlite(Stmt::GetEmpresa) + ")");
    }
    QString mensagem(const QString& raw) {
        // The raw engine message binds to the ":1" placeholder of the wording statement; the
        // result is its mensagem column.
        return scalar(db_, "SELECT mensagem FROM (" + sqlite(Stmt::MensagemErro) + ")",
                      {{":1", raw}})
            .toString();
    }
    qlonglong count(const QString& table) {
        return scalar(db_, "SELECT count(*) FROM " + table).toLongLong();
    }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // The plant is created once for the whole run, so init() must undo whatever state earlier
        // tests left in it.
        plantdb::create(dir_.path());
    }

    void init() {
        db_ = plantdb::open(dir_.path());
        // The clock offset is set back to 0 and the tables that tests fill are emptied, so no test
        // depends on the order the tests run in.
        for (const char* sql : {"UPDATE norva.relogio_servidor SET deslocamento_dias = 0",
                                "DELETE FROM norva_fis.inconsistencia_pendente",
                                "DELETE FROM norva_fis.inconsistencia_contabilizacao",
                                "DELETE FROM norva.norva_session", "DELETE FROM norva.clausula_in"})
            rows(db_, sql);
    }

    void cleanup() {
        // The connection is closed after every test, so state held per connection never carries
        // over to the next test.
        sqlite3_close(db_);
        db_ = nullptr;
    }

    void dualHasOneRow() {
        // Preparing the connection twice must not add a second row to DUAL; the query below still
        // sees exactly one row, 'X'.
        plantdb::prepareConnection(db_);
        plantdb::prepareConnection(db_);
        const auto result = rows(db_, "SELECT dummy FROM DUAL");
        QCOMPARE(result.size(), 1);
        QCOMPARE(result.first().first(), QVariant("X"));
    }

    void companyIsPerConnection() {
        // A connection that has never set EMPRESA reads it back as a null QVariant.
        QCOMPARE(empresa(db_), QVariant());  // unset
        setEmpresa(db_, 2.0);
        // Setting 2.0 reads back as the integer 2, not the real 2.0.
        QCOMPARE(empresa(db_), QVariant(2LL));

        sqlite3* other = plantdb::open(dir_.path());
        // A second connection on the same plant starts unset, and its own value of 7 leaves db_ at
        // 2.
        QCOMPARE(empresa(other), QVariant());
        setEmpresa(other, 7.0);
        QCOMPARE(empresa(other), QVariant(7LL));
        sqlite3_close(other);
        QCOMPARE(empresa(db_), QVariant(2LL));

        // Preparing the connection again must keep its EMPRESA. Afterwards 2.5 is stored and read
        // back as a real, unlike 2.0.
        plantdb::prepareConnection(db_);  // as on adopting the connection
        QCOMPARE(empresa(db_), QVariant(2LL));
        setEmpresa(db_, 2.5);
        QCOMPARE(empresa(db_), QVariant(2.5));
    }

    void serverClock_data() {
        QTest::addColumn<double>("offset");
        QTest::newRow("machine clock") << 0.0;
        QTest::newRow("days ahead") << 2.5;
        QTest::newRow("behind, fraction of a day") << -1.25;
    }
    void serverClock() {
        QFETCH(double, offset);
        // The offset is in days, so 2.5 means the reported date should be 2 days and 12 hours
        // ahead of the machine clock.
        rows(db_, "UPDATE norva.relogio_servidor SET deslocamento_dias = :d", {{":d", offset}});
        const QString now =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString data =
            scalar(db_, "SELECT \"Data\" FROM (" + sqlite(Stmt::ServerDateTime) + ")").toString();
        // The format is checked first, so a malformed value fails with its own text rather than
        // with a misleading difference.
        QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                     .match(data)
                     .hasMatch(),
                 qPrintable(data));
        const double ahead =
            scalar(db_, "SELECT days_between(:a, :b)", {{":a", data}, {":b", now}}).toDouble();
        // 5.0 / 86400 is five seconds expressed in days. It allows for the time between reading
        // the machine clock and querying, e.g. offset -1.25 passes for any difference from -1.25
        // within that margin.
        QVERIFY2(qAbs(ahead - offset) < 5.0 / 86400, qPrintable(data + " vs " + now));
    }

    void errorWording_data() { plant_fixture::errorWordingRows(); }
    void errorWording() {
        QFETCH(QString, failing);
        QFETCH(QString, expected);
        const QString raw = errorOf(db_, failing);
        // An empty result would mean the failing statement did not fail, and the comparison below
        // would then test nothing.
        QVERIFY(!raw.isEmpty());
        QCOMPARE(mensagem(raw), expected);
    }

    void errorWordingFallsThrough() {
        const QString raw = QStringLiteral("Falha inesperada no cálculo\nlinha 2");
        // A message that matches no pattern comes back unchanged, embedded newline included.
        QCOMPARE(mensagem(raw), raw);
    }

    void errorWordingByPriority() {
        // A priority-1 row with pattern '%UNIQUE%' must win over any other wording that matches
        // the same message.
        rows(db_, "INSERT INTO norva.mensagem_erro VALUES (1, '%UNIQUE%', 'Primeira')");
        const QString wording = mensagem("UNIQUE constraint failed: empresa.codigo_empresa");
        // The row is deleted before the QCOMPARE. A failing comparison returns early, and init()
        // does not empty mensagem_erro.
        rows(db_, "DELETE FROM norva.mensagem_erro WHERE prioridade = 1");
        QCOMPARE(wording, QString("Primeira"));
    }

    void inconsistenciesRecordedAndReset() {
        rows(db_,
             "INSERT INTO norva_fis.inconsistencia_pendente VALUES "
             "(1, '2024-03-05', 10, 'NF', '123', 'Conta sem centro de custo'),"
             "(1, '2024-03-04', 11, 'DP', '9', 'Histórico ausente')");
        // Recording copies the pending rows into inconsistencia_contabilizacao. The compare below
        // checks all six columns row by row, ordered by chave.
        rows(db_, sqlite(Stmt::GravaInconsistencia));
        const QString columns = "codigo_empresa, data, chave, especie, documento, descricao_erro";
        QCOMPARE(rows(db_, "SELECT " + columns +
                               " FROM norva_fis.inconsistencia_contabilizacao ORDER BY chave"),
                 rows(db_, "SELECT " + columns +
                               " FROM norva_fis.inconsistencia_pendente ORDER BY chave"));
        QCOMPARE(count("norva_fis.inconsistencia_contabilizacao"), 2LL);

        // The reset's scalar of 4 matches the two pending rows plus their two recorded copies.
        // Both tables must be empty afterwards.
        QCOMPARE(scalar(db_, sqlite(Stmt::ZeraInconsistencia)), QVariant(4LL));
        QCOMPARE(count("norva_fis.inconsistencia_pendente"), 0LL);
        QCOMPARE(count("norva_fis.inconsistencia_contabilizacao"), 0LL);
    }

    // Both tables are emptied or neither.
    void resetIsAllOrNothing() {
        // Only chave is given; the other columns take their defaults.
        rows(db_, "INSERT INTO norva_fis.inconsistencia_pendente (chave) VALUES (1), (2)");
        rows(db_, sqlite(Stmt::GravaInconsistencia));
        // This temporary trigger aborts any delete from inconsistencia_contabilizacao, so the
        // reset fails partway.
        rows(db_,
             "CREATE TEMP TRIGGER bloqueia BEFORE DELETE ON "
             "norva_fis.inconsistencia_contabilizacao BEGIN SELECT RAISE(ABORT, 'bloqueado'); "
             "END");
        // The abort's own text, 'bloqueado', is what errorOf reports.
        QCOMPARE(errorOf(db_, sqlite(Stmt::ZeraInconsistencia)), QString("bloqueado"));
        // The trigger is dropped before the counts are checked, so the counts read the tables
        // without it.
        rows(db_, "DROP TRIGGER temp.bloqueia");
        // Both tables still hold 2 rows, so the pending rows the reset may already have deleted
        // were restored as well.
        QCOMPARE(count("norva_fis.inconsistencia_pendente"), 2LL);
        QCOMPARE(count("norva_fis.inconsistencia_contabilizacao"), 2LL);
    }

    void currentUser() {
        // CurrentUser is an expression, not a statement, so it is wrapped in a SELECT from dual.
        const QString select = "SELECT " + sqlite(Stmt::CurrentUser) + " FROM dual";
        const passwd* login = getpwuid(geteuid());
        QVERIFY(login);
        // With no user set, the value is the login name of the effective user id.
        QCOMPARE(scalar(db_, select), QVariant(QString::fromLocal8Bit(login->pw_name)));

        // norva_set_user returns the name it set. Preparing the connection again keeps it, but a
        // new connection still reports the login name.
        QCOMPARE(scalar(db_, "SELECT norva_set_user('NORVA')"), QVariant("NORVA"));
        plantdb::prepareConnection(db_);
        QCOMPARE(scalar(db_, select), QVariant("NORVA"));
        sqlite3* other = plantdb::open(dir_.path());
        QCOMPARE(scalar(other, select), QVariant(QString::fromLocal8Bit(login->pw_name)));
        sqlite3_close(other);
    }

    void sessionParameters() {
        // Of these four rows only the two uppercase '*BDE*' names should match. The lowercase
        // '*bde*MINUSCULO' is left out by both the select and the delete, so the match is
        // case-sensitive.
        rows(db_,
             "INSERT INTO norva.norva_session VALUES ('*BDE*LANGUAGE', '2', 2), "
             "('*BDE*DEFAULT COMPANY', '1', 1), ('*bde*MINUSCULO', 'x', 0), ('OUTRO', 'y', 3)");
        const auto found =
            rows(db_, "SELECT name, c_value FROM (" + sqlite(Stmt::SelectSessionParams) + ")");
        // The rows come back ordered by n_value: DEFAULT COMPANY (1) before LANGUAGE (2).
        QCOMPARE(found,
                 (QList<QVariantList>{{"*BDE*DEFAULT COMPANY", "1"}, {"*BDE*LANGUAGE", "2"}}));
        rows(db_, sqlite(Stmt::DeleteSessionParams));
        QCOMPARE(rows(db_, "SELECT name FROM norva.norva_session ORDER BY name"),
                 (QList<QVariantList>{{"*bde*MINUSCULO"}, {"OUTRO"}}));
    }

    void deleteClausulaIn() {
        rows(db_, "INSERT INTO norva.clausula_in (chave, numero) VALUES (1, 10), (1, 11), (2, 5)");
        // Only the rows with chave 1 go; the (2, 5) row stays.
        rows(db_, sqlite(Stmt::DeleteClausulaIn), {{":Chave", 1}});
        QCOMPARE(rows(db_, "SELECT chave, numero FROM norva.clausula_in"),
                 (QList<QVariantList>{{2LL, 5LL}}));
    }

    // Role and NLS have nothing to do on the plant files: they run and change nothing.
    void roleAndNlsRun() {
        // The password binds without error, and neither statement returns a row.
        QVERIFY(rows(db_, sqlite(Stmt::SetRole), {{":senha", "segredo"}}).isEmpty());
        QVERIFY(rows(db_, sqlite(Stmt::SetNlsParameters)).isEmpty());
    }

    void sqliteStatementsPrepare_data() {
        QTest::addColumn<Stmt>("stmt");
        // CurrentUser is left out because it is an expression and not a statement. Each row is
        // named by the enum's integer value.
        for (Stmt s : {Stmt::SetRole, Stmt::SetNlsParameters, Stmt::SetEmpresa, Stmt::GetEmpresa,
                       Stmt::ServerDateTime, Stmt::MensagemErro, Stmt::GravaInconsistencia,
                       Stmt::ZeraInconsistencia, Stmt::DeleteClausulaIn, Stmt::SelectSessionParams,
                       Stmt::DeleteSessionParams, Stmt::LotesSobra, Stmt::InsereOrdens,
                       Stmt::SessaoGravavel, Stmt::SetUsuario})
            QTest::newRow(qPrintable(QString::number(int(s)))) << s;
    }
    // One statement each: the driver refuses a second one.
    void sqliteStatementsPrepare() {
        QFETCH(Stmt, stmt);
        const QByteArray sql = sqlite(stmt).toUtf8();
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        // The tail points just past the first statement. If anything other than whitespace is left
        // there, the text held a second statement.
        QCOMPARE(sqlite3_prepare_v2(db_, sql.constData(), -1, &st, &tail), SQLITE_OK);
        // The statement is finalized before the checks, because a failing QVERIFY returns early
        // and would otherwise leak it; finalizing a null statement is a no-op.
        sqlite3_finalize(st);
        QVERIFY(st);
        QCOMPARE(QByteArray(tail).trimmed(), QByteArray());
    }

    void oracleTexts_data() {
        QTest::addColumn<Stmt>("stmt");
        QTest::addColumn<QString>("text");
        QTest::newRow("role") << Stmt::SetRole << "SET ROLE NORVA_USER IDENTIFIED BY ";
        QTest::newRow("nls") << Stmt::SetNlsParameters << "BEGIN NORVA.SET_NLS_PARAMETERS; END;";
        QTest::newRow("set company")
            << Stmt::SetEmpresa << "BEGIN NORVA.PKG_NORVA.SET_EMPRESA(:empresa); END;";
        QTest::newRow("get company")
            << Stmt::GetEmpresa << "select NORVA.PKG_NORVA.Get_Empresa EMPRESA from dual";
        QTest::newRow("clock") << Stmt::ServerDateTime << "SELECT SYSDATE \"Data\" FROM DUAL";
        QTest::newRow("wording") << Stmt::MensagemErro
                                 << "select norva.pkg_erro.mensagem_erro(:1) mensagem from dual";
        QTest::newRow("record") << Stmt::GravaInconsistencia
                                << "BEGIN  NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL."
                                   "grava_inconsistencia;END;";
        QTest::newRow("reset") << Stmt::ZeraInconsistencia
                               << "BEGIN  NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL."
                                  "zera_inconsistencia;  DELETE "
                                  "NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;";
        QTest::newRow("user") << Stmt::CurrentUser << "USER";
        QTest::newRow("value list")
            << Stmt::DeleteClausulaIn << "DELETE NORVA.CLAUSULA_IN WHERE CHAVE = :Chave";
        QTest::newRow("session read") << Stmt::SelectSessionParams
                                      << "select * from norva.norva_session where name like "
                                         "'*BDE*%' order by n_value";
        QTest::newRow("session delete")
            << Stmt::DeleteSessionParams << "delete norva.norva_session where name like '*BDE*%'";
    }
    void oracleTexts() {
        QFETCH(Stmt, stmt);
        QFETCH(QString, text);
        // The texts are compared exactly, spacing and letter case included.
        QCOMPARE(plantdb::dialectSql(stmt, Engine::Oracle), text);
    }

    void engines() {
        // engineOf maps a driver name to its engine.
        QCOMPARE(plantdb::engineOf(NORVA_DRIVER_SQLITE), Engine::Sqlite);
        QCOMPARE(plantdb::engineOf(NORVA_DRIVER_POSTGRES), Engine::Postgres);
        // The server keeps the session company in a setting of its own, not a table.
        QVERIFY(plantdb::dialectSql(Stmt::GetEmpresa, Engine::Postgres)
                    .contains(QLatin1String("current_setting('norva.empresa'")));
    }

    void openRefusesIncompletePlant_data() {
        QTest::addColumn<bool>("corrupt");  // else missing
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing file") << false << "não encontrado";
        QTest::newRow("not a database") << true << "not a database";  // the engine's words
    }
    void openRefusesIncompletePlant() {
        QFETCH(bool, corrupt);
        QFETCH(QString, expected);
        QTemporaryDir plant;
        // A complete plant is created, then norva_mat.db is removed or replaced, so opening must
        // detect that one file.
        plantdb::create(plant.path());
        const QString file = plant.filePath("norva_mat.db");
        QVERIFY(QFile::remove(file));
        if (corrupt) {
            QFile junk(file);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            // 4096 bytes of 'x' do not form a valid database header, so the engine rejects the
            // file with its own wording.
            junk.write(QByteArray(4096, 'x'));
        }
        try {
            // If open unexpectedly succeeds, the handle is closed before QFAIL reports the case.
            sqlite3_close(plantdb::open(plant.path()));
            QFAIL("opened");
        } catch (const core::Error& e) {
            // The message must name the offending file and give the reason expected for the case.
            QVERIFY2(e.message().contains(file) && e.message().contains(expected),
                     qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
