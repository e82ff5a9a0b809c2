/*
 * Times building a scale-1 demo plant from scratch once and reports the rows written, in total and
 * per second.
 */
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "plantdb/demo.h"

// One month of a mid-size plant, written from scratch into a fresh folder.
static void BM_MakeDemoScale1(benchmark::State& state) {
    QTemporaryDir root;
    double rows = 0;
    int run = 0;
    for (auto _ : state) {
        const auto summary = norva::plantdb::makeDemo(
            root.filePath(QStringLiteral("plant%1").arg(run++)), {1.0, 1, false});
        for (const auto& entry : summary.rowCounts)
            rows += double(entry.second);
    }
    state.counters["rows"] = rows;
    // kIsRate divides the row total by the elapsed time.
    state.counters["rows_per_second"] = benchmark::Counter(rows, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MakeDemoScale1)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
