// Paging through a 200-page report in the preview's page viewer: pages rendered for the screen
// per second, each page drawn from scratch (no page is cached when it is first shown). Also
// the preview's find over all its pages and the drawing of one page thumbnail.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <memory>

#include "db/database.h"
#include "db/query.h"
#include "db/sqlite_driver.h"
#include "report_engine/report.h"
#include "report_windows/page_thumbnails.h"
#include "report_windows/page_view.h"
#include "report_windows/preview_find.h"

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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
