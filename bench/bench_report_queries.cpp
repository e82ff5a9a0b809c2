#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QUrl>
#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "bench_server.h"

#include "db/database.h"
#include "plantdb/demo.h"
#include "plantdb/plantdb.h"
#include "reports/deboning_yield/report_data.h"

using namespace norva;

namespace {

// The demo plant at one scale, built once under the build tree and reused by later runs: the
// scale-10 plant takes minutes to write. A stamp written after the build marks it complete.
// On a server, the same plant copied to the database norva_bench_<scale>.
struct Plant {
    double scale = 0;
    int server = 0;  // 0 the plant files, 1 the server, 2 its hot standby
    QString folder;
    QDate firstDay, lastDay;
    int mainCompany = 0;
    std::unique_ptr<db::Database> database;

    Plant(double s, int onServer) : scale(s), server(onServer) {
        folder = QDir(QStringLiteral(NORVA_BENCH_PLANTS))
                     .filePath(QStringLiteral("bench-plant-%1").arg(scale));
        QFile stamp(QDir(folder).filePath(QStringLiteral("bench-stamp.txt")));
        if (stamp.open(QIODevice::ReadOnly)) {
            QTextStream in(&stamp);
            QString first, last;
            in >> first >> last >> mainCompany;
            firstDay = QDate::fromString(first, Qt::ISODate);
            lastDay = QDate::fromString(last, Qt::ISODate);
        }
        if (!firstDay.isValid() || !plantdb::exists(folder)) {
            const plantdb::DemoSummary summary = plantdb::makeDemo(folder, {scale, 1, true});
            firstDay = summary.firstDay;
            lastDay = summary.lastDay;
            mainCompany = summary.mainCompany;
            stamp.close();
            if (stamp.open(QIODevice::WriteOnly | QIODevice::Truncate))
                QTextStream(&stamp) << firstDay.toString(Qt::ISODate) << ' '
                                    << lastDay.toString(Qt::ISODate) << ' ' << mainCompany << '\n';
        }
        QString connection = folder;
        const QString name = QStringLiteral("norva_bench_%1").arg(int(scale));
        if (server == 1)
            connection = serverPlant(name, folder);
        else if (server == 2)
            connection = standbyPlant(name, folder);
        // Opened for writing as the workstation opens it.
        database = std::make_unique<db::Database>();
        database->setParams({QStringLiteral("SERVER NAME=") + connection});
        database->connect();
    }

    deboning_yield::Filtros filtros() const {
        deboning_yield::Filtros f;
        f.empresa = mainCompany;
        f.metodoRendimentoPonderado = db::Value(0);
        f.dataInicial = core::DateTime::fromQDate(firstDay);
        f.dataFinal = core::DateTime::fromQDate(lastDay);
        return f;
    }
};

// One plant open at a time: the report's queries read the database under its one alias.
Plant& plant(double scale, int server) {
    static std::unique_ptr<Plant> current;
    if (!current || current->scale != scale || current->server != server) {
        current.reset();
        current = std::make_unique<Plant>(scale, server);
    }
    return *current;
}

// The data phase on the plant files by scale and variant, for the server's ratio to it.
std::map<std::pair<int, bool>, double>& filesMs() {
    static std::map<std::pair<int, bool>, double> ms;
    return ms;
}

double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// The yardstick: the least reading the month needs, as a plain sqlite3 shell does it with the
// plant's production, cattle and sales files attached: the month's lots counted and weighed,
// and every deboning weighing of a lot counted and weighed, each row read once.
double rawScanMs(const Plant& p) {
    static const char* const kStatements[] = {
        "select count(*), sum(l.peso) from norva_pcp.lote_entrada l "
        "join norva_pcp.tabela_pcp t on t.id_tabela_pcp = l.id_tabela_pcp "
        "join norva_ven.produto p on p.sequencial_produto = l.sequencial_produto "
        "where t.data_programacao between ?1 and ?2",
        "select count(*), sum(d.peso) from norva_pec.pesagem_desossa d "
        "join norva_pcp.lote_entrada l on l.id_lote_entrada = d.id_lote_entrada "
        "join norva_ven.produto p on p.sequencial_produto = d.sequencial_produto"};
    static const char* const kFiles[] = {"norva_pcp", "norva_pec", "norva_ven"};
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    const auto run = [db](const char* sql, const QList<QByteArray>& args, double* sink) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        for (int i = 0; i < args.size(); ++i)
            sqlite3_bind_text(st, i + 1, args[i].constData(), int(args[i].size()),
                              SQLITE_TRANSIENT);
        int rc = 0;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            if (sink)
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    *sink += sqlite3_column_double(st, c);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
    };
    for (const char* name : kFiles) {
        const QString path = QDir(p.folder).filePath(QLatin1String(name) + QStringLiteral(".db"));
        run("attach ?1 as ?2",
            {QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toUtf8() + "?mode=ro",
             QByteArray(name)},
            nullptr);
    }
    const QByteArray first = p.firstDay.toString(Qt::ISODate).toUtf8();
    const QByteArray last = p.lastDay.toString(Qt::ISODate).toUtf8() + " 23:59:59";
    QElapsedTimer timer;
    timer.start();
    double sink = 0;
    run(kStatements[0], {first, last}, &sink);
    run(kStatements[1], {}, &sink);
    const double ms = msSince(timer);
    benchmark::DoNotOptimize(sink);
    sqlite3_close(db);
    return ms;
}

// Resets the process's peak resident size, so the next reading covers what follows only.
void resetPeakMemory() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double peakMemoryMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The report's data phase for the demo's month, as a run reads it: the order filter, the
// main query, and the production query (or its contract variant) once per raw-material
// group, in one snapshot with the run's settings. Each phase is timed; the raw scan of the
// plant files is timed in the same iteration, so the ratio holds on a busy machine. On a server,
// x_files is the ratio to the same phase on the plant files, run before it.
void reportData(benchmark::State& state) {
    const double scale = double(state.range(0));
    const bool contrato = state.range(1) != 0;
    const int server = int(state.range(2));
    if (server != 0 && benchServer().isEmpty()) {
        state.SkipWithError("no server: NORVA_TEST_PG is empty (scripts/with-postgres)");
        return;
    }
    if (server == 2 && qEnvironmentVariableIsEmpty("NORVA_TEST_PG_STANDBY")) {
        state.SkipWithError("no standby: NORVA_TEST_PG_STANDBY is empty (with-postgres --standby)");
        return;
    }
    Plant& p = plant(scale, server);
    const deboning_yield::Filtros f = p.filtros();
    double raw = 0, filter = 0, main = 0, production = 0, peak = 0;
    double lines = 0, openings = 0;
    for (auto _ : state) {
        raw += rawScanMs(p);
        resetPeakMemory();
        QElapsedTimer timer;
        timer.start();
        double tFilter = 0, tMain = 0;
        db::runInSnapshot(p.database.get(), [&](db::Snapshot&) {
            deboning_yield::RelatorioDados dados;
            dados.carregarFiltro(f);
            tFilter = msSince(timer);
            dados.abrirRelatorio(f);
            tMain = msSince(timer);
            db::Query& q = dados.Q_Relatorio;
            lines += dados.abrirProducao(f, contrato).recordCount();
            ++openings;
            QList<db::Value> previous;
            int rows = 0;
            for (q.first(); !q.eof(); q.next()) {
                const QList<db::Value> key = {q.fieldByName(QStringLiteral("TIPO_PROCESSO")),
                                              q.fieldByName(QStringLiteral("CODIGO_FAMILIA"))};
                if (rows++ > 0 && key != previous) {
                    lines += dados.reabrirProducao(contrato).recordCount();
                    ++openings;
                }
                previous = key;
            }
            dados.fecharConsultas();
        });
        const double total = msSince(timer);
        peak = std::max(peak, peakMemoryMb());
        filter += tFilter;
        main += tMain - tFilter;
        production += total - tMain;
        state.SetIterationTime(total / 1000.0);
    }
    const double n = double(state.iterations());
    // The ratio of the sums: one slow raw scan does not tip it.
    state.counters["raw_ms"] = raw / n;
    state.counters["filter_ms"] = filter / n;
    state.counters["main_ms"] = main / n;
    state.counters["production_ms"] = production / n;
    state.counters["x_raw"] = (filter + main + production) / raw;
    const std::pair<int, bool> key{int(scale), contrato};
    if (!server)
        filesMs()[key] = (filter + main + production) / n;
    else if (filesMs().count(key))
        state.counters["x_files"] = (filter + main + production) / n / filesMs()[key];
    state.counters["peak_MB"] = peak;
    state.counters["openings"] = openings / n;
    state.counters["lines"] = lines / n;
}

}  // namespace

// Arguments: scale, contract variant, server (0 the plant files, 1 the server, 2 its hot
// standby). Scale 10 is slow before the plant exists, and on a server before its copy exists.
// Each server run follows its plant-files run.
BENCHMARK(reportData)
    ->Name("ReportData")
    ->ArgNames({"scale", "contract", "server"})
    ->ArgsProduct({{1}, {0, 1}, {0, 1, 2}})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(reportData)
    ->Name("ReportData")
    ->ArgNames({"scale", "contract", "server"})
    ->ArgsProduct({{10}, {0, 1}, {0, 1, 2}})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
