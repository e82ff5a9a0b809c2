// A report run reads one state of the plant: weighings and lots that another session writes
// while the run is under way are not in its pages, and the run after it shows them. The run
// ends its own transaction whatever happens, and reads inside a host's open one without
// ending it.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QtTest>

#include "core/format_settings.h"
#include "db/errors.h"
#include "report_fixture.h"
#include "report_plant.h"
#include "reports/deboning_yield/report_run.h"
#include "shared/dialect_sql.h"

using namespace norva;
using deboning_yield::ParametrosRelatorio;
using deboning_yield::RelatorioDados;
using deboning_yield::RelatorioRendimentoDesossa;

namespace {

// Family 10 gets a quarter more raw material and one more lot of a cut: the main table and
// the production sub-report both change.
const char* const kChegada = R"(
insert into norva_pec.pesagem_desossa (id_pesagem_desossa, sequencial_produto, peso,
    id_lote_entrada, id_parametro_lote, id_ordem_producao, id_registro_abate) values
    (50, 900, 250, null, 3, 1, 1);
insert into norva_pcp.lote_entrada (id_lote_entrada, sequencial_produto, id_parametro_lote,
    codigo_almoxarifado, id_tabela_pcp, quantidade, peso, cancelado, data_producao) values
    (500, 1001, 1, 1, 101, 3, 60, 0, '2026-11-10 09:00:00'))";

ParametrosRelatorio novembro() {
    ParametrosRelatorio p;
    p.filtros.empresa = 1;
    p.filtros.metodoRendimentoPonderado = db::Value(0);
    p.filtros.dataInicial = core::DateTime::fromDate(2026, 11, 1);
    p.filtros.dataFinal = core::DateTime::fromDate(2026, 11, 30);
    return p;
}

engine::FillOptions opcoes() {
    engine::FillOptions o;
    o.formatSettings = core::FormatSettings::brazilian();
    o.printDateTime = core::DateTime::fromDate(2026, 12, 1, 10, 0);
    return o;
}

bool emTransacao() {
    return shared::dataBase()->connection().inTransaction();
}

}  // namespace

class TestRunSnapshot : public QObject {
    Q_OBJECT
    std::unique_ptr<PlantFixture> plant_;

    // A script of statements from a second session of the plant, committed at once.
    void deOutraSessao(const QString& script) {
        const QByteArray sql = ("BEGIN;" + script + ";COMMIT;").toUtf8();
        if (plant_->onServer()) {
            PGconn* c = PQconnectdb(testServerDatabase().toUtf8().constData());
            PGresult* r = PQexec(c, sql.constData());
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            const QByteArray erro = PQresultErrorMessage(r);
            PQclear(r);
            PQfinish(c);
            QVERIFY2(ok, erro.constData());
            QVERIFY(waitForStandby());
            return;
        }
        sqlite3* outra = plantdb::open(plant_->folder());
        char* erro = nullptr;
        const int rc = sqlite3_exec(outra, sql.constData(), nullptr, nullptr, &erro);
        const QByteArray mensagem = erro ? erro : "";
        sqlite3_free(erro);
        sqlite3_close(outra);
        QVERIFY2(rc == SQLITE_OK, mensagem.constData());
    }

    // The pages of a run; `aposPrincipal` runs once its main query is open, before the first
    // production opening.
    QStringList paginas(const std::function<void()>& aposPrincipal = {},
                        const ParametrosRelatorio& p = novembro()) {
        RelatorioDados dados;
        dados.aposPrincipal = aposPrincipal;
        RelatorioRendimentoDesossa relatorio(dados);
        return relatorio.executar(p, opcoes()).serializePrinted();
    }

  private slots:
    void init() {
        plant_ = std::make_unique<PlantFixture>();
        plant_->exec(planta());
        sessionCompany(1);
    }
    void cleanup() { plant_.reset(); }

    void writesDuringTheRunAreNotRead() {
        const QStringList antes = paginas();
        int chegadas = 0;
        const QStringList durante = paginas([&] {
            ++chegadas;
            deOutraSessao(QString::fromLatin1(kChegada));
        });
        QCOMPARE(chegadas, 1);
        QCOMPARE(durante, antes);
        QVERIFY(!emTransacao());
        // The next run reads the new weighing: 1 250 kg of the raw material.
        const QStringList depois = paginas();
        QVERIFY(depois != antes);
        QVERIFY2(depois.join('\n').contains(QStringLiteral("1.250,000")),
                 qPrintable(depois.join('\n')));
    }

    // A run that fails or is cancelled ends its transaction too.
    void failedRunEndsItsTransaction() {
        QVERIFY_THROWS_EXCEPTION(core::Error,
                                 paginas([] { throw core::Error(QStringLiteral("falhou")); }));
        QVERIFY(!emTransacao());
        QVERIFY_THROWS_EXCEPTION(db::Interrupted, paginas([] { throw db::Interrupted(); }));
        QVERIFY(!emTransacao());
        QCOMPARE(paginas(), paginas());
    }

    // On a server the run's statements read with the planner's compiler off and room to sort
    // in memory, and the session has its own settings back once the run ends.
    void serverSettingsLastTheRun() {
        if (!plant_->onServer())
            QSKIP("settings of a server's session");
        db::Connection& c = shared::dataBase()->connection();
        const auto settings = [&c] {
            const db::Result r =
                c.execute(QStringLiteral("SELECT current_setting('work_mem') || ' ' || "
                                         "current_setting('jit')"),
                          {});
            return r.cells.at(0).toString();
        };
        const QString before = settings();
        QString during;
        paginas([&] { during = settings(); });
        QCOMPARE(during, QStringLiteral("64MB off"));
        QCOMPARE(settings(), before);
    }

    // Inside the host's transaction the run reads what the host wrote there, and the
    // transaction stays the host's to end.
    void readsInTheHostsTransaction() {
        if (plant_->onStandby())
            QSKIP("the host writes nothing on a standby");
        const QStringList antes = paginas();
        db::Connection& host = shared::dataBase()->connection();
        host.execute(QStringLiteral("BEGIN"), {});
        for (const QString& sql : QString::fromLatin1(kChegada).split(';'))
            host.execute(sql, {});
        const QStringList comChegada = paginas();
        QVERIFY(comChegada != antes);
        QVERIFY(emTransacao());
        host.execute(QStringLiteral("ROLLBACK"), {});
        QCOMPARE(paginas(), antes);
    }
};

QTEST_MAIN(TestRunSnapshot)
#include "tst_run_snapshot.moc"
