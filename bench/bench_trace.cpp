// The trace of the scale-10 demo month against the render of that month, and the drill-down
// of the preview's heaviest group line. BM_Trace runs first, so its peak resident set is the
// trace's own (the rows go to a sink that counts them); BM_Render prints trace_x_render, the
// trace's time over the render's. The plant is NORVA_BENCH_PLANT when set (a folder holding the
// demo's month, November 2026, company 1, only read), else the demo plant at scale 10 built once
// under the build tree.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <chrono>
#include <memory>

#include "db/database.h"
#include "db/query.h"
#include "plantdb/demo.h"
#include "plantdb/dialect.h"
#include "plantdb/plantdb.h"
#include "reports/deboning_yield/report_run.h"
#include "reports/deboning_yield/report_trace.h"

using namespace norva;
using deboning_yield::ParametrosRelatorio;
using deboning_yield::RelatorioDados;
using deboning_yield::RelatorioRendimentoDesossa;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void peakRss(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;
}

struct Plant {
    QString folder;
    std::unique_ptr<db::Database> database;
    ParametrosRelatorio parametros;

    Plant() {
        folder = qEnvironmentVariable("NORVA_BENCH_PLANT");
        QDate first(2026, 11, 1), last(2026, 11, 30);
        int company = 1;
        if (folder.isEmpty()) {
            folder =
                QDir(QStringLiteral(NORVA_BENCH_PLANTS)).filePath(QStringLiteral("bench-plant-10"));
            QFile stamp(QDir(folder).filePath(QStringLiteral("bench-stamp.txt")));
            QString a, b;
            if (stamp.open(QIODevice::ReadOnly))
                QTextStream(&stamp) >> a >> b >> company;
            first = QDate::fromString(a, Qt::ISODate);
            last = QDate::fromString(b, Qt::ISODate);
            if (!first.isValid() || !plantdb::exists(folder)) {
                const plantdb::DemoSummary s = plantdb::makeDemo(folder, {10.0, 1, true});
                first = s.firstDay;
                last = s.lastDay;
                company = s.mainCompany;
                stamp.close();
                if (stamp.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    QTextStream(&stamp) << first.toString(Qt::ISODate) << ' '
                                        << last.toString(Qt::ISODate) << ' ' << company << '\n';
            }
        }
        database = std::make_unique<db::Database>();
        database->setParams({QStringLiteral("SERVER NAME=") + folder});
        database->connect();
        db::Query session;
        session.setSql(plantdb::dialectSql(plantdb::Stmt::SetEmpresa,
                                           plantdb::engineOf(database->connection().kind())));
        session.setParam(QStringLiteral("empresa"), company);
        session.execSQL();
        parametros.filtros.empresa = company;
        parametros.filtros.dataInicial = core::DateTime::fromQDate(first);
        parametros.filtros.dataFinal = core::DateTime::fromQDate(last);
        deboning_yield::completarParametros(parametros);
    }
};

Plant& plant() {
    static Plant p;
    return p;
}

// Counts the rows and makes each one's cells, as a writer would (the CSV text is the tool's:
// time `norva-desossa trace` for the whole process).
class Contagem : public deboning_yield::DestinoRastreio {
  public:
    void linha(const deboning_yield::LinhaRastreio& l) override {
        celulas_.clear();
        deboning_yield::celulasRastreio(l, false, celulas_);
        ++linhas;
    }
    void recomecar() override { linhas = 0; }
    qint64 linhas = 0;

  private:
    std::vector<db::Value> celulas_;
};

double traceSeconds = 0;

void BM_Trace(benchmark::State& state) {
    qint64 linhas = 0;
    double total = 0;
    for (auto _ : state) {
        Contagem destino;
        const auto start = Clock::now();
        deboning_yield::rastrear(plant().parametros, {}, destino);
        state.SetIterationTime(seconds(start));
        total += seconds(start);
        linhas = destino.linhas;
    }
    traceSeconds = total / double(state.iterations());
    state.counters["rows"] = double(linhas);
    peakRss(state);
}

void BM_Render(benchmark::State& state) {
    double total = 0;
    int pages = 0;
    for (auto _ : state) {
        RelatorioDados dados;
        RelatorioRendimentoDesossa relatorio(dados);
        const auto start = Clock::now();
        pages = relatorio.executar(plant().parametros).pageCount();
        state.SetIterationTime(seconds(start));
        total += seconds(start);
    }
    state.counters["pages"] = pages;
    if (traceSeconds > 0)
        state.counters["trace_x_render"] = traceSeconds / (total / double(state.iterations()));
    peakRss(state);
}

// The preview's run left open, then the rows behind its heaviest group line (by the weight
// it prints), as a click reads them.
void BM_DrillDownGroupLine(benchmark::State& state) {
    RelatorioDados dados;
    RelatorioRendimentoDesossa relatorio(dados);
    relatorio.preparar(plant().parametros);
    const engine::Document document = relatorio.gerar();
    QVariantMap chave;
    double maior = -1;
    for (int p = 0; p < document.pageCount(); ++p)
        for (const engine::Element& e : document.pages[size_t(p)].elements)
            if (e.band == QLatin1String("ppGroupFooterBand7") && !e.dataKey.isEmpty() &&
                e.component == QLatin1String("ppDBCalcPesoProdGrupo") &&
                e.value.toDouble() > maior) {
                maior = e.value.toDouble();
                chave = e.dataKey;
            }
    if (chave.isEmpty()) {
        state.SkipWithError("no group line in the preview");
        return;
    }
    size_t linhas = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // Into the list the window holds.
        deboning_yield::LinhasRastreio lidas;
        deboning_yield::ListaRastreio lista(lidas);
        deboning_yield::RecorteRastreio recorte;
        recorte.linha = &chave;
        deboning_yield::rastrear(dados, plant().parametros.filtros, false, recorte, lista);
        linhas = lidas.size();
        state.SetIterationTime(seconds(start));
    }
    relatorio.fecharConsultas();
    state.counters["rows"] = double(linhas);
    state.counters["group_kg"] = maior;
    peakRss(state);
}

}  // namespace

BENCHMARK(BM_Trace)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrillDownGroupLine)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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
