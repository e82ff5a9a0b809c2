// What a report run leaves on the connection: no temporary table or index outlives the run,
// and another session never sees the run's production orders.
#include <sqlite3.h>

#include <QtTest>

#include "plantdb/dialect.h"
#include "plantdb/plantdb.h"
#include "report_fixture.h"
#include "report_plant.h"
#include "reports/deboning_yield/report_data.h"

using namespace norva;
using deboning_yield::Filtros;
using deboning_yield::RelatorioDados;

namespace {

// The temporary objects of the adopted connection, by type and name.
QStringList temporarios() {
    db::Query q;
    q.setSql(QStringLiteral("SELECT type || ' ' || name FROM temp.sqlite_master ORDER BY 1"));
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.field(0).toString();
    return out;
}

int linhasChave1(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM norva.clausula_in WHERE chave = 1", -1, &st,
                       nullptr);
    const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    return n;
}

}  // namespace

class TestRunScope : public QObject {
    Q_OBJECT
    std::unique_ptr<PlantFixture> plant_;

    static Filtros novembro() {
        Filtros f;
        f.empresa = 1;
        f.metodoRendimentoPonderado = db::Value(0);
        f.dataInicial = core::DateTime::fromDate(2026, 11, 1);
        f.dataFinal = core::DateTime::fromDate(2026, 11, 30);
        return f;
    }

  private slots:
    void initTestCase() {
        plant_ = std::make_unique<PlantFixture>();
        plant_->exec(planta());
        sessionCompany(1);
    }
    void cleanupTestCase() { plant_.reset(); }

    void run_data() {
        QTest::addColumn<bool>("contrato");
        QTest::addColumn<QString>("ordens");
        QTest::newRow("period's orders") << false << QString();
        QTest::newRow("period's orders, by contract") << true << QString();
        QTest::newRow("typed list") << false << QStringLiteral("101\n102\n103");
    }

    // A whole run, every raw-material group re-opened: the connection's temporary objects
    // afterwards are the ones it had before, and a second session on the plant sees none of
    // the run's orders while it runs.
    void run() {
        QFETCH(bool, contrato);
        QFETCH(QString, ordens);
        const QStringList antes = temporarios();
        sqlite3* outra = plantdb::open(plant_->folder());
        Filtros f = novembro();
        f.ordens = deboning_yield::lerOrdens(ordens);
        {
            RelatorioDados dados;
            dados.carregarFiltro(f);
            dados.abrirRelatorio(f);
            QVERIFY(dados.Q_Relatorio.recordCount() >= 3);
            dados.abrirProducao(f, contrato);
            int grupos = 1;
            for (dados.Q_Relatorio.next(); !dados.Q_Relatorio.eof(); dados.Q_Relatorio.next()) {
                dados.reabrirProducao(contrato);
                ++grupos;
            }
            QVERIFY(grupos >= 3);
            QCOMPARE(linhasChave1(outra), 0);
            dados.fecharConsultas();
        }
        QCOMPARE(temporarios(), antes);
        QCOMPARE(linhasChave1(outra), 0);
        sqlite3_close(outra);
    }
};

QTEST_GUILESS_MAIN(TestRunScope)
#include "tst_run_scope.moc"
