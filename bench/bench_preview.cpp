// Paging through a 200-page report in the preview's page viewer: pages rendered for the screen
// per second, each page drawn from scratch (no page is cached when it is first shown). Also
// the preview's find over all its pages, the drawing of one page thumbnail, and a click on a
// printed line of the deboning-yield report of the demo month: from the click to its rows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <memory>

#include "db/database.h"
#include "db/query.h"
#include "db/sqlite_driver.h"
#include "plantdb/demo.h"
#include "plantdb/plantdb.h"
#include "report_engine/report.h"
#include "report_windows/page_thumbnails.h"
#include "report_windows/page_view.h"
#include "report_windows/preview_find.h"
#include "reports/deboning_yield/report_run.h"
#include "reports/deboning_yield/report_trace.h"

using namespace norva::engine;

namespace {

constexpr int kRows = 200 * 66;  // 65 rows of 4 mm a page

struct Fixture {
    sqlite3* raw = nullptr;
    std::unique_ptr<norva::db::Database> database;
    norva::db::Query query;
    Document document;

    Fixture() {
        sqlite3_open(":memory:", &raw);
        database = std::make_unique<norva::db::Database>();
        sqlite3* r = raw;
        database->setConnector(
            [r](const norva::db::Database&) { return norva::db::wrapSqlite(r, false); });
        query.setSql(QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 "
                                    "from c where x < %1) select x, 'Produto ' || (x % 900) p, "
                                    "round(x * 0.37 % 50, 3) peso from c")
                         .arg(kRows));
        query.open();
        auto def = std::make_shared<ReportDefinition>();
        def->name = QStringLiteral("Report");
        def->page = PageSetup::a4Portrait(10);
        def->pipeline = &query;
        def->pageHeader = Band{QStringLiteral("PH"), BandKind::PageHeader, 12, true, {}};
        def->pageHeader.add(
            Component::label(QStringLiteral("lTitulo"), QStringLiteral("Rendimento"))
                .at(0, 0, 120, 8)
                .withFont(FontSpec::arial(14)));
        def->detail = Band{QStringLiteral("D"), BandKind::Detail, 4, true, {}};
        def->detail.add(
            Component::dataText(QStringLiteral("tX"), QStringLiteral("X")).at(0, 0, 20, 4));
        def->detail.add(
            Component::dataText(QStringLiteral("tP"), QStringLiteral("P")).at(25, 0, 80, 4));
        def->detail.add(Component::dataText(QStringLiteral("tPeso"), QStringLiteral("PESO"))
                            .at(110, 0, 40, 4)
                            .withMask(QStringLiteral("#,##0.000"))
                            .aligned(Align::Right));
        def->detail.add(Component::line(QStringLiteral("ln")).at(0, 3.9, 190, 0.1));
        def->pageFooter = Band{QStringLiteral("PF"), BandKind::PageFooter, 5, true, {}};
        def->pageFooter.add(
            Component::systemVariable(QStringLiteral("vPage"), SystemVariable::PageNofM)
                .at(100, 0, 90, 5)
                .aligned(Align::Right));
        Report report(def);
        document = report.fill();
        if (document.pageCount() < 200) {
            qFatal("fixture has %d pages", document.pageCount());
        }
    }
    ~Fixture() {
        query.close();
        database.reset();
        sqlite3_close(raw);
    }
};

void BM_PageThroughReport(benchmark::State& state) {
    Fixture fixture;
    norva::PageView view;
    view.resize(1000, 800);
    view.show();
    QApplication::processEvents();
    view.setDocument(&fixture.document);
    const int pages = fixture.document.pageCount();
    for (auto _ : state) {
        view.setDocument(&fixture.document);  // empties the cache
        for (int p = 1; p <= pages; ++p) {
            view.gotoPage(p);
            // grab() paints through paintEvent whether or not the window is exposed.
            benchmark::DoNotOptimize(view.viewport()->grab());
        }
    }
    state.counters["pages_per_second"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    view.setDocument(nullptr);
}
BENCHMARK(BM_PageThroughReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// One find of a product name over every page (the hits of the whole report listed).
void BM_FindAcrossPages(benchmark::State& state) {
    Fixture fixture;
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = norva::findText(fixture.document, QStringLiteral("produto 899")).size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["pages"] = fixture.document.pageCount();
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_FindAcrossPages)->Unit(benchmark::kMillisecond)->UseRealTime();

// Drawing the thumbnail of a page the list has not drawn yet.
void BM_DrawThumbnail(benchmark::State& state) {
    Fixture fixture;
    norva::PageThumbnailModel model;
    int page = 0;
    for (auto _ : state) {
        if (page == 0)
            model.setDocument(&fixture.document);  // empties the cache
        benchmark::DoNotOptimize(model.data(model.index(page, 0), Qt::DecorationRole));
        page = (page + 1) % fixture.document.pageCount();
    }
    model.setDocument(nullptr);
}
BENCHMARK(BM_DrawThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

// The demo plant at one scale, built once under the build tree and shared with
// bench_report_queries (bench-plant-1, bench-plant-10; a stamp marks one complete), and the
// report of its month filled as the preview shows it, its run left open.
struct RunAberto {
    double scale = 0;
    std::unique_ptr<norva::db::Database> database;
    std::unique_ptr<norva::deboning_yield::RelatorioDados> dados;
    std::unique_ptr<norva::deboning_yield::RelatorioRendimentoDesossa> relatorio;
    std::unique_ptr<norva::db::SessionScope> sessao;
    norva::deboning_yield::ParametrosRelatorio parametros;
    Document document;

    explicit RunAberto(double s) : scale(s) {
        const QString folder = QDir(QStringLiteral(NORVA_BENCH_PLANTS))
                                   .filePath(QStringLiteral("bench-plant-%1").arg(scale));
        QFile stamp(QDir(folder).filePath(QStringLiteral("bench-stamp.txt")));
        QString first, last;
        int company = 0;
        if (stamp.open(QIODevice::ReadOnly))
            QTextStream(&stamp) >> first >> last >> company;
        stamp.close();
        if (company == 0 || !norva::plantdb::exists(folder)) {
            const norva::plantdb::DemoSummary summary =
                norva::plantdb::makeDemo(folder, {scale, 1, true});
            first = summary.firstDay.toString(Qt::ISODate);
            last = summary.lastDay.toString(Qt::ISODate);
            company = summary.mainCompany;
            if (stamp.open(QIODevice::WriteOnly | QIODevice::Truncate))
                QTextStream(&stamp) << first << ' ' << last << ' ' << company << '\n';
        }
        database = std::make_unique<norva::db::Database>();
        database->setParams({QStringLiteral("SERVER NAME=") + folder});
        database->connect();
        auto& f = parametros.filtros;
        f.empresa = company;
        f.metodoRendimentoPonderado = norva::db::Value(0);
        f.dataInicial = norva::core::DateTime::fromQDate(QDate::fromString(first, Qt::ISODate));
        f.dataFinal = norva::core::DateTime::fromQDate(QDate::fromString(last, Qt::ISODate));
        dados = std::make_unique<norva::deboning_yield::RelatorioDados>();
        relatorio = std::make_unique<norva::deboning_yield::RelatorioRendimentoDesossa>(*dados);
        sessao = std::make_unique<norva::db::SessionScope>(database.get());
        relatorio->preparar(parametros);
        document = relatorio->gerar();
    }
    ~RunAberto() {
        relatorio->fecharConsultas();
        sessao.reset();
        relatorio.reset();
        dados.reset();
        database.reset();
    }

    // The data key of the first printed line that `escolhe` takes.
    QVariantMap chave(const std::function<bool(const QVariantMap&)>& escolhe) const {
        for (const Page& page : document.pages)
            for (const Element& e : page.elements)
                if (!e.dataKey.isEmpty() && escolhe(e.dataKey))
                    return e.dataKey;
        qFatal("no such line");
    }
};

// Closed before the application goes.
std::unique_ptr<RunAberto> current;

RunAberto& runAberto(double scale) {
    if (!current || current->scale != scale) {
        current.reset();
        current = std::make_unique<RunAberto>(scale);
    }
    return *current;
}

// A click on a product line (the first cut of the first family) or on a group line (the
// family's first group of cuts), from the click to the line's rows.
void BM_DrillDown(benchmark::State& state) {
    const double scale = double(state.range(0));
    const bool grupo = state.range(1) != 0;
    RunAberto& run = runAberto(scale);
    const QVariantMap chave = run.chave([&](const QVariantMap& k) {
        if (k.value(QStringLiteral("tipo")).toString() != QLatin1String("PRODUTO"))
            return false;
        const bool produto = !k.value(QStringLiteral("produto")).toString().isEmpty();
        return grupo ? !produto && k.contains(QStringLiteral("grupo")) : produto;
    });
    std::size_t linhas = 0;
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        linhas = norva::deboning_yield::rastrearLinha(*run.dados, run.parametros.filtros,
                                                      run.parametros.quebraContrato, chave)
                     .size();
        ms += double(timer.nsecsElapsed()) / 1e6;
    }
    state.counters["drill_down_ms"] = ms / double(state.iterations());
    state.counters["rows"] = double(linhas);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;  // ru_maxrss in KiB
    state.SetLabel((grupo ? QStringLiteral("group ") : QStringLiteral("product ")).toStdString() +
                   (grupo ? chave.value(QStringLiteral("grupo")) : chave.value("produto"))
                       .toString()
                       .toStdString());
}
// Arguments: scale, group line. Scale 10 builds its plant once, in minutes.
BENCHMARK(BM_DrillDown)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    current.reset();
    benchmark::Shutdown();
    return 0;
}
