// The library's database routines on a plant on a database server (NORVA_TEST_PG): the data
// module's own connection with its session set-up, and the shared routines on it. On a hot
// standby (scripts/with-postgres --standby) the module reads there, the fixture writes on the
// primary, and a write of the module's own is refused as the server's being read-only.
#include <QtTest>

#include "../support/test_server.h"
#include "core/format_settings.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/postgres_driver.h"
#include "db/query.h"
#include "plantdb/plantdb.h"
#include "services/U_Datamodule_Library.h"
#include "shared/U_NORVA.h"

using namespace norva;

class TestServerBinding : public QObject {
    Q_OBJECT

    std::unique_ptr<TDataModule_Library> module_;
    std::unique_ptr<db::Connection> primary_;  // the fixture's

    static bool onStandby() { return !testStandbyPort().isEmpty(); }
    // A fixture row: through the module where it can write, else on the primary, replayed.
    void write(const QString& sql) {
        if (!onStandby())
            return exec(sql);
        primary_->execute(sql, {});
        QVERIFY(waitForStandby());
    }
    // The module's write: on a standby refused, saying why.
    template <typename F>
    static bool refusedOnStandby(F&& write) {
        if (!onStandby())
            return false;
        try {
            write();
        } catch (const db::DbError& e) {
            if (!e.message().contains(QStringLiteral("só permite leitura")))
                qWarning("%s", qPrintable(e.message()));
            return e.message().contains(QStringLiteral("só permite leitura"));
        }
        qWarning("the standby took a write");
        return false;
    }

    static void exec(const QString& sql) {
        db::Query q;
        q.setSql(sql);
        q.execSQL();
    }
    static db::Value scalar(const QString& sql) {
        db::Query q;
        q.setSql(sql);
        q.open();
        return q.eof() ? db::Value() : q.field(0);
    }

  private slots:
    void initTestCase() {
        if (testServer().isEmpty())
            QSKIP("no database server (run under scripts/with-postgres)");
        core::formatSettings() = core::FormatSettings::brazilian();
        primary_ = db::connectPostgres(testServerDatabase());
        db::Connection& c = *primary_;
        c.execute(QStringLiteral("BEGIN"), {});
        plantdb::createServerSchemas(c, true);
        c.execute(QStringLiteral("INSERT INTO norva_fis.empresa VALUES (1, 'Frigorífico Boi "
                                 "Bom ltda'), (2, 'Filial')"),
                  {});
        c.execute(QStringLiteral("COMMIT"), {});
        QVERIFY(waitForStandby());

        // The library's own connection, as the settings give it: the password travels apart
        // from the connection text (trust authentication here ignores it).
        module_ = std::make_unique<TDataModule_Library>();
        module_->Database1->setParams(
            {QStringLiteral("SERVER NAME=") +
                 (onStandby() ? testStandbyDatabase() : testServerDatabase()),
             QStringLiteral("DEFAULT COMPANY=2"), QStringLiteral("PASSWORD=do-arquivo")});
        module_->Database1->connect();
        QCOMPARE(module_->Database1->engine(), NORVA_DRIVER_POSTGRES);
    }

    void sessionSetUpOnConnect() {
        QCOMPARE(BuscaEmpresaAtual().toInt(), 2);
        module_->SetEmpresa(1);
        QCOMPARE(BuscaEmpresaAtual().toInt(), 1);
        QCOMPARE(BuscaNomeEmpresa(1), QStringLiteral("FRIGORíFICO BOI BOM LTDA"));
    }

    void serverClock() {
        write("update norva.relogio_servidor set deslocamento_dias = 0.5");
        const double difference = BuscaDataHoraServidor().days() - core::DateTime::now().days();
        write("update norva.relogio_servidor set deslocamento_dias = 0");
        QVERIFY2(qAbs(difference - 0.5) < 0.001, qPrintable(QString::number(difference)));
    }

    void buscaValor() {
        QCOMPARE(BuscaValor("norva_fis.empresa", "razao_social", "codigo_empresa", "", 2),
                 db::Value("Filial"));
        // A key with quotes is compared, never run.
        QVERIFY(BuscaValor("norva_fis.empresa", "razao_social", "razao_social", "", "x' or '1'='1")
                    .isNull());
        write(
            "insert into norva_pcp.grupo (id_grupo, codigo_grupo, descricao) values "
            "(9, 10.1, 'Cortes')");
        QCOMPARE(BuscaValor("norva_pcp.grupo", "descricao", "codigo_grupo", "", 10.1),
                 db::Value("Cortes"));
    }

    // Value lists keep the type each value came with.
    void clausulaIn() {
        if (onStandby()) {
            QVERIFY(refusedOnStandby([] { InsereClausulaIn(4, 7); }));
            return;
        }
        ApagaClausulaIn(4);
        InsereClausulaIn(4, 7);
        InsereClausulaIn(4, 1.5);
        InsereClausulaIn(4, core::DateTime::fromDate(2026, 11, 3));
        InsereClausulaIn(4, QStringLiteral("texto"));
        QCOMPARE(scalar("select sum(numero) from norva.clausula_in where chave = 4").toDouble(),
                 8.5);
        QCOMPARE(scalar("select max(data) from norva.clausula_in where chave = 4").toDateTime(),
                 core::DateTime::fromDate(2026, 11, 3));
        QCOMPARE(scalar("select max(caracter) from norva.clausula_in where chave = 4").toString(),
                 QStringLiteral("texto"));
        ApagaClausulaIn(4);
        QCOMPARE(scalar("select count(*) from norva.clausula_in where chave = 4").toInt(), 0);
    }

    void sessionParameters() {
        write(
            "insert into norva.norva_session (name, c_value, n_value) values "
            "('*BDE*LANGUAGE', '2', 2), ('*BDE*DEFAULT COMPANY', '1', 1), "
            "('OUTRO', 'x', 0), ('*bde*MINUSCULO', 'y', 3)");
        // Read once: the rows are removed as they are read, which a standby refuses.
        if (onStandby()) {
            QVERIFY(refusedOnStandby([] { LeParametrosSessaoBDE(); }));
            return;
        }
        QCOMPARE(LeParametrosSessaoBDE(), QStringLiteral("DEFAULT COMPANY=1\nLANGUAGE=2\n"));
        QCOMPARE(scalar("select count(*) from norva.norva_session").toInt(), 2);
        QCOMPARE(LeParametrosSessaoBDE(), QString());
    }
};

QTEST_MAIN(TestServerBinding)
#include "tst_server_binding.moc"
