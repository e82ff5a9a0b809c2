// The whole deboning-yield report of the scale-1 demo month, company 1, phase by phase: data
// (order filter, main query, first production query), fill (pages, with the production query
// re-opened for every raw-material group), those re-opens alone, and the PDF. Every
// benchmark reports the process's peak resident set so far. The data, fill and whole-report
// benchmarks run on the plant files and, when NORVA_TEST_PG names a server, on the same
// plant copied there (argument "server" 1) and, when NORVA_TEST_PG_STANDBY names its hot
// standby, read there (2), with x_files the ratio to the plant files.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>
#include <map>
#include <memory>

#include "bench_server.h"
#include "db/database.h"
#include "db/query.h"
#include "plantdb/demo.h"
#include "plantdb/dialect.h"
#include "report_engine/render.h"
#include "reports/deboning_yield/report_run.h"

using namespace norva;
using deboning_yield::ParametrosRelatorio;
using deboning_yield::RelatorioDados;
using deboning_yield::RelatorioRendimentoDesossa;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The demo plant at scale 1, built once, with the session's company set as the command-line
// tool sets it. A child process builds it so that its memory stays out of the peak measured
// here; plant() is first called before any thread exists.
struct Plant {
    QTemporaryDir dir;
    QString folder;
    plantdb::DemoSummary summary;
    std::unique_ptr<db::Database> database;
    int onServer = -1;
    ParametrosRelatorio parametros;

    Plant() {
        folder = dir.filePath(QStringLiteral("plant"));
        // The child sends back "first day|last day|company".
        int channel[2];
        if (pipe(channel) != 0)
            qFatal("pipe failed");
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            int code = 1;
            try {
                const plantdb::DemoSummary s = plantdb::makeDemo(folder, {1.0, 1, false});
                const QByteArray line = s.firstDay.toString(Qt::ISODate).toLatin1() + '|' +
                                        s.lastDay.toString(Qt::ISODate).toLatin1() + '|' +
                                        QByteArray::number(s.mainCompany);
                code =
                    write(channel[1], line.constData(), size_t(line.size())) == line.size() ? 0 : 1;
            } catch (...) {
            }
            _exit(code);
        }
        close(channel[1]);
        char buffer[128] = {};
        const ssize_t got = child > 0 ? read(channel[0], buffer, sizeof buffer - 1) : -1;
        close(channel[0]);
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0 || got <= 0)
            qFatal("could not build the demo plant in %s", qPrintable(folder));
        const QList<QByteArray> fields = QByteArray(buffer, int(got)).split('|');
        summary.firstDay = QDate::fromString(QString::fromLatin1(fields.value(0)), Qt::ISODate);
        summary.lastDay = QDate::fromString(QString::fromLatin1(fields.value(1)), Qt::ISODate);
        summary.mainCompany = fields.value(2).toInt();

        connect(0);
        parametros.filtros.empresa = summary.mainCompany;
        parametros.filtros.dataInicial = core::DateTime::fromQDate(summary.firstDay);
        parametros.filtros.dataFinal = core::DateTime::fromQDate(summary.lastDay);
        deboning_yield::completarParametros(parametros);
    }

    // The plant files (0) or their copy on the server (1) or its standby (2), with the
    // session's company set.
    void connect(int where) {
        if (database && onServer == where)
            return;
        database.reset();
        database = std::make_unique<db::Database>();
        const QString name = QStringLiteral("norva_bench_report");
        database->setParams(
            {QStringLiteral("SERVER NAME=") + (where == 2   ? standbyPlant(name, folder)
                                               : where == 1 ? serverPlant(name, folder)
                                                            : folder)});
        database->connect();
        onServer = where;
        db::Query session;
        session.setSql(plantdb::dialectSql(plantdb::Stmt::SetEmpresa,
                                           plantdb::engineOf(database->connection().kind())));
        session.setParam(QStringLiteral("empresa"), summary.mainCompany);
        session.execSQL();
    }
};

Plant& plant() {
    static Plant p;
    return p;
}

// Picks the engine of the benchmark's "server" argument; false when it is to be skipped.
bool engine(benchmark::State& state) {
    const int where = int(state.range(0));
    if (where != 0 && benchServer().isEmpty()) {
        state.SkipWithError("no server: NORVA_TEST_PG is empty (scripts/with-postgres)");
        return false;
    }
    if (where == 2 && qEnvironmentVariableIsEmpty("NORVA_TEST_PG_STANDBY")) {
        state.SkipWithError("no standby: NORVA_TEST_PG_STANDBY is empty (with-postgres --standby)");
        return false;
    }
    plant().connect(where);
    return true;
}

// Seconds per iteration on the plant files, by benchmark, for the server's ratio to them.
void ratioToFiles(benchmark::State& state, const char* name, double total) {
    static std::map<QString, double> files;
    const double perIteration = total / double(state.iterations());
    if (state.range(0) == 0)
        files[QString::fromLatin1(name)] = perIteration;
    else if (files.count(QString::fromLatin1(name)))
        state.counters["x_files"] = perIteration / files[QString::fromLatin1(name)];
}

void peakRss(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

void BM_Data(benchmark::State& state) {
    if (!engine(state))
        return;
    RelatorioDados dados;
    RelatorioRendimentoDesossa relatorio(dados);
    const deboning_yield::Filtros& f = plant().parametros.filtros;
    double filtro = 0, principal = 0, producao = 0, total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        relatorio.preparar(plant().parametros);
        total += seconds(start);
        state.SetIterationTime(seconds(start));
        relatorio.fecharConsultas();

        // The same steps one by one, outside the measured time.
        auto step = Clock::now();
        dados.carregarFiltro(plant().parametros.filtros);
        filtro += seconds(step);
        step = Clock::now();
        dados.abrirRelatorio(f);
        principal += seconds(step);
        step = Clock::now();
        dados.abrirProducao(f, plant().parametros.quebraContrato);
        producao += seconds(step);
        dados.fecharConsultas();
    }
    const double n = double(state.iterations()) / 1000.0;
    state.counters["order_filter_ms"] = filtro / n;
    state.counters["main_query_ms"] = principal / n;
    state.counters["first_production_ms"] = producao / n;
    ratioToFiles(state, "data", total);
    peakRss(state);
}

void BM_Fill(benchmark::State& state) {
    if (!engine(state))
        return;
    RelatorioDados dados;
    RelatorioRendimentoDesossa relatorio(dados);
    int headers = 0;
    relatorio.ppRelatorio().onBeforePrint(QStringLiteral("ppGroupHeaderBand4"),
                                          [&](engine::Report&) { ++headers; });
    int pages = 0;
    double total = 0;
    for (auto _ : state) {
        relatorio.preparar(plant().parametros);
        headers = 0;
        const auto start = Clock::now();
        const engine::Document document = relatorio.gerar();
        total += seconds(start);
        state.SetIterationTime(seconds(start));
        pages = document.pageCount();
        relatorio.fecharConsultas();
    }
    state.counters["pages"] = pages;
    state.counters["group_headers"] = headers;  // each re-binds the production query
    ratioToFiles(state, "fill", total);
    peakRss(state);
}

// The re-opens the fill does, alone: one per raw-material group header (process type, family
// and type of the main query), the first one finding the query preparar opened.
void BM_FillRequeries(benchmark::State& state) {
    plant().connect(0);
    RelatorioDados dados;
    RelatorioRendimentoDesossa relatorio(dados);
    const bool contrato = plant().parametros.quebraContrato;
    const QStringList chaves = {QStringLiteral("TIPO_PROCESSO"), QStringLiteral("CODIGO_FAMILIA"),
                                QStringLiteral("TIPO")};
    int groups = 0;
    double lines = 0;
    for (auto _ : state) {
        relatorio.preparar(plant().parametros);
        db::Query& main = dados.Q_Relatorio;
        groups = 0;
        lines = 0;
        QList<db::Value> anterior;
        const auto start = Clock::now();
        for (main.first(); !main.eof(); main.next()) {
            QList<db::Value> chave;
            for (const QString& campo : chaves)
                chave << main.fieldByName(campo);
            if (groups > 0 && chave == anterior)
                continue;
            ++groups;
            lines += dados.reabrirProducao(contrato).recordCount();
            anterior = chave;
        }
        state.SetIterationTime(seconds(start));
        relatorio.fecharConsultas();
    }
    state.counters["groups"] = groups;
    state.counters["production_lines"] = lines;
    peakRss(state);
}

void BM_Pdf(benchmark::State& state) {
    plant().connect(0);
    RelatorioDados dados;
    RelatorioRendimentoDesossa relatorio(dados);
    const engine::Document document = relatorio.executar(plant().parametros);
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        const auto start = Clock::now();
        engine::writePdf(document, path);
        state.SetIterationTime(seconds(start));
    }
    state.counters["pages"] = document.pageCount();
    state.counters["pdf_KiB"] = double(QFileInfo(path).size()) / 1024.0;
    peakRss(state);
}

// What one `render --format pdf` does after connecting.
void BM_Whole(benchmark::State& state) {
    if (!engine(state))
        return;
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("report.pdf"));
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        RelatorioDados dados;
        RelatorioRendimentoDesossa relatorio(dados);
        engine::writePdf(relatorio.executar(plant().parametros), path);
        total += seconds(start);
        state.SetIterationTime(seconds(start));
    }
    ratioToFiles(state, "whole", total);
    peakRss(state);
}

}  // namespace

// Argument "server": 0 the plant files, 1 the same plant on the server, 2 on its hot standby
// (each after the files).
BENCHMARK(BM_Data)->ArgName("server")->DenseRange(0, 2)->Iterations(5)->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_Fill)->ArgName("server")->DenseRange(0, 2)->Iterations(3)->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_FillRequeries)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pdf)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Whole)->ArgName("server")->DenseRange(0, 2)->Iterations(3)->UseManualTime()->Unit(
    benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Filling measures text with real fonts but needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    plant();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
