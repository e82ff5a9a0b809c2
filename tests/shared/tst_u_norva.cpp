/*
 * Checks the shared lookup routines from U_NORVA against a SQLite plant created once in a
 * temporary folder. Before each test, init opens that plant, wraps the raw sqlite3 pointer in a
 * driver handle and has a db::Database named "data_base" adopt it. It then empties three tables
 * and seeds two company rows. The exec and scalar helpers build db::Query with no connection
 * named, so they and the routines under test rely on that adopted database. cleanup releases the
 * pieces in the reverse order of init.
 */
#include <sqlite3.h>

#include <QTemporaryDir>
#include <QtTest>

#include "core/error.h"
#include "core/format_settings.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/query.h"
#include "plantdb/dialect.h"
#include "plantdb/plantdb.h"
#include "shared/U_NORVA.h"

// Registers db::Value with the meta-type system so it can be a QTest data column, as in
// insereClausulaInRefusesType_data.
Q_DECLARE_METATYPE(norva::db::Value)

using namespace norva;

// Each test runs on a fresh plant adopted from a "host" connection, as the library sees it.
class TestUNorva : public QObject {
    Q_OBJECT

  private:
    // The plant is created here once and reopened by every init, so rows outlive a test unless
    // init deletes them.
    QTemporaryDir dir_;
    sqlite3* host_ = nullptr;
    // The handle wraps host_ and is adopted by database_; cleanup must drop database_ before
    // releasing the handle, and release the handle before closing host_.
    NorvaDbHandle* handle_ = nullptr;
    std::unique_ptr<db::Database> database_;

    void exec(const QString& sql) {
        db::Query q;
        q.setSql(sql);
        q.execSQL();
    }
    // Returns the first column of the first row, or a null Value when the query yields no row, so
    // a test can tell "no row" from a stored value.
    db::Value scalar(const QString& sql) {
        db::Query q;
        q.setSql(sql);
        q.open();
        return q.eof() ? db::Value() : q.field(0);
    }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        plantdb::create(dir_.path());
        core::formatSettings() = core::FormatSettings::brazilian();
    }

    void init() {
        host_ = plantdb::open(dir_.path());
        handle_ = db::makeHandle(NORVA_DRIVER_SQLITE, host_);
        database_ = std::make_unique<db::Database>(QStringLiteral("data_base"));
        database_->adopt(handle_);
        // Only these three tables are emptied; rows that a test inserts elsewhere, such as in
        // norva_pcp.grupo, stay for the rest of the run.
        exec("delete from norva_fis.empresa");
        exec("delete from norva.clausula_in");
        exec("delete from norva.norva_session");
        // Company 2 has a null name so that the "null name" row of buscaNomeEmpresa can read it.
        exec("insert into norva_fis.empresa values (1, 'Frigorífico Boi Bom ltda'), (2, null)");
    }

    void cleanup() {
        database_.reset();
        db::releaseHandle(handle_);
        sqlite3_close(host_);
    }

    void buscaNomeEmpresa_data() {
        QTest::addColumn<double>("codigo");
        QTest::addColumn<QString>("nome");
        // Codes of zero or below give "<Todas>", whatever the table holds.
        QTest::newRow("zero") << 0.0 << "<Todas>";
        QTest::newRow("negative") << -3.0 << "<Todas>";
        // Only ASCII letters are upper-cased: "í" stays lower case, giving "FRIGORíFICO BOI BOM
        // LTDA".
        QTest::newRow("ascii letters only in capitals") << 1.0 << "FRIGORíFICO BOI BOM LTDA";
        // A null name and a missing company both come back as empty text.
        QTest::newRow("null name") << 2.0 << "";
        QTest::newRow("no company") << 99.0 << "";
    }
    void buscaNomeEmpresa() {
        QFETCH(double, codigo);
        QFETCH(QString, nome);
        QCOMPARE(BuscaNomeEmpresa(codigo), nome);
    }

    void buscaEmpresaAtual() {
        // Before any set-up statement has run, the current company reads as 0.
        QCOMPARE(BuscaEmpresaAtual(), db::Value(0));
        db::Query q;
        // The statement text comes from plantdb's SQLite dialect, and the company is bound as the
        // double 2.0; the checks that follow require it to read back typed as Integer.
        q.setSql(plantdb::dialectSql(plantdb::Stmt::SetEmpresa, plantdb::Engine::Sqlite));
        q.setParam("empresa", 2.0);
        q.execSQL();
        const db::Value empresa = BuscaEmpresaAtual();
        QCOMPARE(empresa.type(), db::Type::Integer);
        QCOMPARE(empresa.toInt(), 2);
    }

    void buscaDataHoraServidor() {
        // An offset of 0.5 days puts the server clock half a day ahead; the tolerance of 0.001
        // days allows about 86 seconds between the two clock reads.
        exec("update norva.relogio_servidor set deslocamento_dias = 0.5");
        const double difference = BuscaDataHoraServidor().days() - core::DateTime::now().days();
        QVERIFY2(qAbs(difference - 0.5) < 0.001, qPrintable(QString::number(difference)));
    }

    void buscaValor() {
        QCOMPARE(BuscaValor("norva_fis.empresa", "razao_social", "codigo_empresa", "", 1),
                 db::Value("Frigorífico Boi Bom ltda"));
        // The extra condition is joined to the key match, and row 1's name does not start with X,
        // so the lookup yields a null Value.
        QCOMPARE(BuscaValor("norva_fis.empresa", "razao_social", "codigo_empresa",
                            "razao_social like 'X%'", 1),
                 db::Value());
        QVERIFY(BuscaValor("norva_fis.empresa", "razao_social", "codigo_empresa", "", 7).isNull());
        // A key with quotes is compared, never run.
        QVERIFY(BuscaValor("norva_fis.empresa", "razao_social", "razao_social", "", "x' or '1'='1")
                    .isNull());

        exec(
            "insert into norva_pcp.tabela_pcp_mae (id_tabela_pcp_mae, descricao, "
            "data_programacao) values (5, 'Mãe', '2026-11-03')");
        // The date is stored as the text '2026-11-03', but the lookup must return it typed as
        // DateTime.
        const db::Value data = BuscaValor("norva_pcp.tabela_pcp_mae", "data_programacao",
                                          "id_tabela_pcp_mae", "", 5.0);
        QCOMPARE(data.type(), db::Type::DateTime);
        QCOMPARE(data.toDateTime(), core::DateTime::fromDate(2026, 11, 3));
    }

    // A key with decimals finds its row on a workstation that writes "1,5".
    void decimalKeysOnACommaWorkstation() {
        // The scope guard restores the previous settings even when a QCOMPARE returns early.
        const core::FormatSettings saved = core::formatSettings();
        core::formatSettings() = core::FormatSettings::brazilian();
        const auto restore = qScopeGuard([&] { core::formatSettings() = saved; });
        exec(
            "insert into norva_pcp.grupo (id_grupo, codigo_grupo, descricao) values "
            "(9, 10.1, 'Cortes')");
        // Under the comma settings 10.1 prints as "10,1"; the key still has to match the stored
        // number 10.1.
        QCOMPARE(BuscaValor("norva_pcp.grupo", "descricao", "codigo_grupo", "", 10.1),
                 db::Value("Cortes"));
        InsereClausulaIn(3, 1.5);
        // typeof shows that 1.5 is stored as a real, not as the text "1,5".
        QCOMPARE(scalar("select typeof(numero) || ':' || numero from norva.clausula_in "
                        "where chave = 3")
                     .toString(),
                 QStringLiteral("real:1.5"));
    }

    void buscaValorMalformed() {
        try {
            // An unknown column is not swallowed: the SQLite error reaches the caller as a
            // db::DbError.
            BuscaValor("norva_fis.empresa", "no_such_column", "codigo_empresa", "", 1);
            QFAIL("expected an error");
        } catch (const db::DbError& e) {
            QVERIFY2(e.message().contains("no such column"), qPrintable(e.message()));
        }
    }

    void clausulaIn() {
        // 12345.0 is stored as an integer, so the list reads "7;12345" with no ".0", and the
        // typeof check below finds "integer".
        InsereClausulaIn(1, 12345.0);
        InsereClausulaIn(1, 7);
        // Text and date values go to the caracter and data columns under key 2; each row fills
        // only its own column, hence the "is not null" filters.
        InsereClausulaIn(2, QStringLiteral("abc"));
        InsereClausulaIn(2, core::DateTime::fromDate(2026, 11, 30));
        QCOMPARE(scalar("select group_concat(numero, ';') from (select numero from "
                        "norva.clausula_in where chave = 1 order by numero)")
                     .toString(),
                 QStringLiteral("7;12345"));
        QCOMPARE(
            scalar("select typeof(numero) from norva.clausula_in where numero = 12345").toString(),
            QStringLiteral("integer"));
        QCOMPARE(scalar("select caracter from norva.clausula_in where chave = 2 and "
                        "caracter is not null")
                     .toString(),
                 QStringLiteral("abc"));
        QCOMPARE(scalar("select data from norva.clausula_in where chave = 2 and data is not null")
                     .toDateTime(),
                 core::DateTime::fromDate(2026, 11, 30));

        // Deleting key 1 leaves both rows of key 2.
        ApagaClausulaIn(1);
        QCOMPARE(scalar("select count(*) from norva.clausula_in where chave = 1").toInt(), 0);
        QCOMPARE(scalar("select count(*) from norva.clausula_in where chave = 2").toInt(), 2);
    }

    void insereClausulaInRefusesType_data() {
        QTest::addColumn<db::Value>("valor");
        // Booleans and null values are refused with a core::Error before any row is written, so
        // the count stays 0.
        QTest::newRow("boolean") << db::Value(true);
        QTest::newRow("null") << db::Value();
    }
    void insereClausulaInRefusesType() {
        QFETCH(db::Value, valor);
        try {
            InsereClausulaIn(1, valor);
            QFAIL("expected an error");
        } catch (const core::Error& e) {
            QCOMPARE(e.message(), QStringLiteral("Tipo de dado inválido!"));
        }
        QCOMPARE(scalar("select count(*) from norva.clausula_in").toInt(), 0);
    }

    void leParametrosSessaoBDE() {
        // Only names with the upper-case "*BDE*" prefix are read: the prefix is stripped and the
        // lines come back as name=c_value in name order. The matching rows are deleted, while
        // "OUTRO" and "*bde*MINUSCULO" remain.
        exec(
            "insert into norva.norva_session (name, c_value, n_value) values "
            "('*BDE*LANGUAGE', '2', 2), ('*BDE*DEFAULT COMPANY', '1', 1), "
            "('OUTRO', 'x', 0), ('*bde*MINUSCULO', 'y', 3)");
        QCOMPARE(LeParametrosSessaoBDE(), QStringLiteral("DEFAULT COMPANY=1\nLANGUAGE=2\n"));
        QCOMPARE(scalar("select group_concat(name, ';') from (select name from "
                        "norva.norva_session order by name)")
                     .toString(),
                 QStringLiteral("*bde*MINUSCULO;OUTRO"));
        // Nothing marked left: empty text, nothing else deleted.
        QCOMPARE(LeParametrosSessaoBDE(), QString());
        QCOMPARE(scalar("select count(*) from norva.norva_session").toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(TestUNorva)
#include "tst_u_norva.moc"
