#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>

#include "db/database.h"
#include "plantdb/demo.h"
#include "reports/deboning_yield/report_data.h"

using namespace norva;

namespace {

// The demo plant at scale 1, built once for every benchmark of this program.
struct Plant {
    QTemporaryDir dir;
    plantdb::DemoSummary summary;
    std::unique_ptr<db::Database> database;

    Plant() {
        summary = plantdb::makeDemo(dir.filePath(QStringLiteral("plant")), {1.0, 1, false});
        database = std::make_unique<db::Database>();
        database->setParams(
            {QStringLiteral("SERVER NAME=") + dir.filePath(QStringLiteral("plant"))});
        database->connect();
    }

    deboning_yield::Filtros filtros() const {
        deboning_yield::Filtros f;
        f.empresa = summary.mainCompany;
        f.metodoRendimentoPonderado = db::Value(0);
        f.dataInicial = core::DateTime::fromQDate(summary.firstDay);
        f.dataFinal = core::DateTime::fromQDate(summary.lastDay);
        return f;
    }
};

Plant& plant() {
    static Plant p;
    return p;
}

// The whole report's data for the demo's month: the order filter, the main query and the
// production query once per raw-material group, as a report run reads them.
void reportData(benchmark::State& state, bool contrato) {
    const deboning_yield::Filtros f = plant().filtros();
    double lines = 0;
    for (auto _ : state) {
        deboning_yield::RelatorioDados dados;
        dados.carregarFiltro(f, QString());
        dados.abrirRelatorio(f);
        db::Query& main = dados.Q_Relatorio;
        db::Query& producao = dados.abrirProducao(f, contrato);
        lines += producao.recordCount();
        QList<db::Value> previous;
        int runs = 0;
        for (main.first(); !main.eof(); main.next()) {
            const QList<db::Value> key = {main.fieldByName(QStringLiteral("TIPO_PROCESSO")),
                                          main.fieldByName(QStringLiteral("CODIGO_FAMILIA"))};
            if (runs++ > 0 && key != previous)
                lines += dados.reabrirProducao(contrato).recordCount();
            previous = key;
        }
    }
    state.counters["production_lines"] = lines / double(state.iterations());
}

void BM_ReportData(benchmark::State& state) {
    reportData(state, false);
}
void BM_ReportDataByContract(benchmark::State& state) {
    reportData(state, true);
}

}  // namespace

BENCHMARK(BM_ReportData)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportDataByContract)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
