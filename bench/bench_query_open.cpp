// Opening a large report query: the whole result is read into memory.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "db/database.h"
#include "db/query.h"
#include "db/sqlite_driver.h"

namespace {

constexpr int kRows = 300000;

sqlite3* makeTable() {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db,
                 "create table pesagem (id integer primary key, id_produto integer,"
                 " produto varchar(60), peso numeric, data_producao date,"
                 " criado timestamp, lote varchar(20), quantidade integer);"
                 "with recursive c(x) as (select 1 union all select x + 1 from c where x < 300000)"
                 " insert into pesagem select x, x % 900, 'Produto ' || (x % 900),"
                 " round(x * 0.37 % 50, 3), date('2026-01-01', '+' || (x % 365) || ' days'),"
                 " datetime('2026-01-01 06:00:00', '+' || x || ' seconds'),"
                 " 'L' || (x % 5000), x % 12 from c;",
                 nullptr, nullptr, nullptr);
    return db;
}

void BM_QueryOpen(benchmark::State& state) {
    sqlite3* raw = makeTable();
    {
        // The Database lives in an inner scope, so it is destroyed before sqlite3_close at the end
        // of the function releases the handle its connector hands out.
        norva::db::Database database;
        database.setConnector(
            [raw](const norva::db::Database&) { return norva::db::wrapSqlite(raw, false); });
        // Each iteration builds, binds and opens a fresh query, so both the statement's
        // preparation and the reading of all rows are inside the timed loop.
        for (auto _ : state) {
            norva::db::Query q;
            q.setSql(QStringLiteral("select * from pesagem where id > :minimo"));
            q.setParam(QStringLiteral("minimo"), 0);
            q.open();
            // The CTE numbers ids from 1 to 300000 and the filter keeps id > 0, so every row must
            // come back. Any other count marks the run as failed instead of reporting a misleading
            // time.
            if (q.recordCount() != kRows)
                state.SkipWithError("wrong row count");
            benchmark::DoNotOptimize(q.value(kRows - 1, 4));
        }
        // An iteration-invariant rate multiplies kRows by the iteration count and divides by the
        // elapsed time, giving rows read per second.
        state.counters["rows/s"] =
            benchmark::Counter(double(kRows), benchmark::Counter::kIsIterationInvariantRate);
    }
    sqlite3_close(raw);
}
BENCHMARK(BM_QueryOpen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
