// The yield trend of a quarter (13 weeks, 2026-10-12 to 2027-01-10, the scale-1 demo's month
// in the middle), company 1, by week: the data (every week read as a report run over it
// alone), the pages (chart and table), the PDF, and the whole of it as the trend command does
// it. Goal: the whole in under 5 s; "goal_met" is 1 when the mean run is.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>

#include "db/database.h"
#include "db/query.h"
#include "plantdb/demo.h"
#include "plantdb/dialect.h"
#include "report_engine/render.h"
#include "reports/deboning_yield/trend_report.h"

using namespace norva;
using namespace norva::deboning_yield;

namespace {

constexpr double kGoalSeconds = 5.0;

struct Plant {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> database;
    ParametrosRelatorio parametros;

    Plant() {
        const QString folder = dir.filePath(QStringLiteral("plant"));
        const plantdb::DemoSummary s = plantdb::makeDemo(folder, {1.0, 1, false});
        database = std::make_unique<db::Database>();
        database->setParams({QStringLiteral("SERVER NAME=") + folder});
        database->connect();
        db::Query session;
        session.setSql(plantdb::dialectSql(plantdb::Stmt::SetEmpresa,
                                           plantdb::engineOf(database->connection().kind())));
        session.setParam(QStringLiteral("empresa"), s.mainCompany);
        session.execSQL();
        parametros.filtros.empresa = s.mainCompany;
        parametros.filtros.dataInicial = core::DateTime::fromDate(2026, 10, 12);
        parametros.filtros.dataFinal = core::DateTime::fromDate(2027, 1, 10);
    }
};

Plant& plant() {
    static Plant p;
    return p;
}

void goal(benchmark::State& state, double total) {
    const double mean = total / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["goal_s"] = kGoalSeconds;
    state.counters["goal_met"] = mean < kGoalSeconds ? 1 : 0;
}

void BM_TrendData(benchmark::State& state) {
    Plant& p = plant();
    size_t rows = 0;
    for (auto _ : state)
        rows = lerTendencia(p.parametros, Periodicidade::Semana).linhas.size();
    state.counters["rows"] = double(rows);
}

void BM_TrendPages(benchmark::State& state) {
    Plant& p = plant();
    const Tendencia t = lerTendencia(p.parametros, Periodicidade::Semana);
    int pages = 0;
    for (auto _ : state)
        pages = documentoTendencia(t).pageCount();
    state.counters["pages"] = pages;
}

void BM_TrendPdf(benchmark::State& state) {
    Plant& p = plant();
    const engine::Document d =
        documentoTendencia(lerTendencia(p.parametros, Periodicidade::Semana));
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        engine::writePdf(d, buffer);
        benchmark::DoNotOptimize(buffer.size());
    }
}

// What `norva-desossa trend --format pdf` does after opening the plant.
void BM_TrendWhole(benchmark::State& state) {
    Plant& p = plant();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        engine::writePdf(documentoTendencia(lerTendencia(p.parametros, Periodicidade::Semana)),
                         buffer);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    goal(state, total);
}

BENCHMARK(BM_TrendData)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TrendPages)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TrendPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TrendWhole)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    plant();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
