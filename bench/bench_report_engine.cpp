// Filling and rendering a 500-page banded report: pages filled per second and pages written
// to PDF per second.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QBuffer>
#include <QGuiApplication>
#include <memory>

#include "db/database.h"
#include "db/query.h"
#include "db/sqlite_driver.h"
#include "report_engine/render.h"
#include "report_engine/report.h"

using namespace norva::engine;

namespace {

// 40 rows of 3.2 mm a page plus a subtotal every 20 rows: about 500 landscape pages.
constexpr int kRows = 20000;

// The fixture holds an in-memory SQLite table of 20000 rows, a Database whose connector wraps that
// handle, and one opened query. It also holds a report definition whose pipeline points at that
// query, so the query must stay alive as long as the definition is used.
struct Fixture {
    sqlite3* raw = nullptr;
    std::unique_ptr<norva::db::Database> database;
    std::unique_ptr<norva::db::Query> query;
    std::shared_ptr<ReportDefinition> definition;

    Fixture() {
        sqlite3_open(":memory:", &raw);
        // familia is x / 4000, so it takes the values 0 to 5 over x = 1 to 20000. grupo is x / 20,
        // so it changes every 20 rows. That change is what produces the subtotal every 20 rows.
        sqlite3_exec(
            raw,
            "create table pesagem (familia integer, grupo integer, codigo integer,"
            " produto varchar(60), caixas integer, peso numeric, medio numeric);"
            "with recursive c(x) as (select 1 union all select x + 1 from c where x < 20000)"
            " insert into pesagem select x / 4000, x / 20, x % 900, 'Produto ' || (x % 900),"
            " x % 12, round(x * 0.37 % 50, 3), round(x * 0.11 % 7, 3) from c;",
            nullptr, nullptr, nullptr);
        database = std::make_unique<norva::db::Database>();
        sqlite3* r = raw;
        database->setConnector(
            [r](const norva::db::Database&) { return norva::db::wrapSqlite(r, false); });
        query = std::make_unique<norva::db::Query>();
        // Sorting by familia and then grupo keeps each group's rows contiguous, as the group
        // breaks require. rowid keeps the insertion order within a group, so repeated fills see
        // the same sequence.
        query->setSql(QStringLiteral("select * from pesagem order by familia, grupo, rowid"));
        query->open();
        // qFatal aborts the process, so a fixture whose table was not filled never reaches a
        // benchmark.
        if (query->recordCount() != kRows) {
            qFatal("fixture has %d rows", query->recordCount());
        }
        definition = makeDefinition(query.get());
    }
    // Teardown runs in reverse dependency order: the query first, then the Database that uses the
    // wrapped handle, and only then the raw handle itself.
    ~Fixture() {
        query.reset();
        database.reset();
        sqlite3_close(raw);
    }

    static std::shared_ptr<ReportDefinition> makeDefinition(norva::db::Query* q) {
        auto def = std::make_shared<ReportDefinition>();
        def->name = QStringLiteral("Report");
        def->page = PageSetup::a4Landscape(12.7);
        def->pipeline = q;
        const FontSpec italic = FontSpec::arial(8, false, true);
        def->pageHeader =
            Band{QStringLiteral("ppHeaderBand1"), BandKind::PageHeader, 34.1, true, {}};
        def->pageHeader.add(
            Component::label(QStringLiteral("lTitulo"), QStringLiteral("Rendimento Desossa"))
                .at(215.4, 2.6, 53.9, 6)
                .withFont(FontSpec::arial(14, true))
                .aligned(Align::Right));
        def->pageHeader.add(Component::line(QStringLiteral("lnTopo")).at(0, 8.7, 271.6, 0));
        // The eight labels form a two-column grid. Even i sits at x = 10 and odd i at x = 180.
        // Rows step 4 apart, so i = 0 and 1 land at y = 11.4, while i = 6 and 7 land at y = 23.4.
        for (int i = 0; i < 8; ++i) {
            def->pageHeader.add(
                Component::label(QStringLiteral("lCab%1").arg(i), QStringLiteral("Empresa:"))
                    .at(i % 2 ? 180 : 10, 11.4 + 4 * (i / 2), 30, 4)
                    .withFont(italic)
                    .aligned(Align::Right));
        }
        def->pageHeader.add(Component::checkBox(QStringLiteral("chk")).at(204.3, 23.8, 4.8, 5.0));
        def->pageHeader.add(Component::line(QStringLiteral("lnBase")).at(0, 33.3, 271.6, 0));
        def->pageFooter =
            Band{QStringLiteral("ppFooterBand1"), BandKind::PageFooter, 4.2, true, {}};
        def->pageFooter.add(Component::line(QStringLiteral("lnRodape")).at(0, 0, 271.6, 0));
        def->pageFooter.add(
            Component::label(QStringLiteral("lSoft"), QStringLiteral("BREVANT Software"))
                .at(2.9, 0.3, 40, 3.5));
        def->pageFooter.add(
            Component::systemVariable(QStringLiteral("vEmissao"), SystemVariable::PrintDateTime)
                .at(185.2, 0.3, 30, 3.5));
        def->pageFooter.add(
            Component::systemVariable(QStringLiteral("vPagina"), SystemVariable::PageNofM)
                .at(219.3, 0.3, 40, 3.5)
                .aligned(Align::Right));

        Group familia{QStringLiteral("gFamilia"),
                      QStringLiteral("FAMILIA"),
                      Band{QStringLiteral("hFamilia"), BandKind::GroupHeader, 4.8, true, {}},
                      Band{},
                      true,
                      false,
                      false};
        familia.header.add(
            Component::dataText(QStringLiteral("tFamilia"), QStringLiteral("FAMILIA"))
                .at(26.2, 0, 241, 4.5)
                .withFont(FontSpec::arial(9, true, true))
                .aligned(Align::Right));
        // The grupo group has only a footer. It is printed at each GRUPO change, every 20 rows,
        // with sums of CAIXAS and PESO under the detail columns of the same x.
        Group grupo{QStringLiteral("gGrupo"), QStringLiteral("GRUPO"), Band{},
                    Band{QStringLiteral("fGrupo"), BandKind::GroupFooter, 6.3, true, {}}};
        grupo.footer.add(Component::line(QStringLiteral("lnGrupo")).at(188.6, 0.3, 83.9, 0));
        const FontSpec bold = FontSpec::arial(7, true);
        grupo.footer.add(Component::sum(QStringLiteral("sCaixas"), QStringLiteral("CAIXAS"))
                             .at(187.9, 1.1, 14, 3.5)
                             .withFont(bold)
                             .withMask(QStringLiteral("0,;-0,"))
                             .aligned(Align::Right));
        grupo.footer.add(Component::sum(QStringLiteral("sPeso"), QStringLiteral("PESO"))
                             .at(217.5, 1.1, 22, 3.5)
                             .withFont(bold)
                             .withMask(QStringLiteral("#,0.000;-#,0.000"))
                             .aligned(Align::Right));
        // The group order, familia outer and grupo inner, matches the sort order of the query.
        def->groups = {familia, grupo};

        // At 3.2 per detail row, about 40 rows fit on a page. 20000 rows then give about 500
        // pages, as the header comment states.
        def->detail = Band{QStringLiteral("ppDetailBand1"), BandKind::Detail, 3.2, true, {}};
        const FontSpec small = FontSpec::arial(7);
        def->detail.add(Component::dataText(QStringLiteral("tCodigo"), QStringLiteral("CODIGO"))
                            .at(36.2, 0, 10, 3.2)
                            .withFont(small)
                            .aligned(Align::Right));
        def->detail.add(Component::dataText(QStringLiteral("tProduto"), QStringLiteral("PRODUTO"))
                            .at(47.9, 0, 60, 3.2)
                            .withFont(small));
        def->detail.add(Component::dataText(QStringLiteral("tCaixas"), QStringLiteral("CAIXAS"))
                            .at(193.9, 0, 12, 3.2)
                            .withFont(small)
                            .withMask(QStringLiteral("#.###.###,#;-#.###.###,#"))
                            .aligned(Align::Right));
        def->detail.add(Component::dataText(QStringLiteral("tPeso"), QStringLiteral("PESO"))
                            .at(217.5, 0, 22, 3.2)
                            .withFont(small)
                            .withMask(QStringLiteral("#,0.000;-#,0.000"))
                            .aligned(Align::Right));
        def->detail.add(Component::dataText(QStringLiteral("tMedio"), QStringLiteral("MEDIO"))
                            .at(241.8, 0, 16, 3.2)
                            .withFont(small)
                            .withMask(QStringLiteral("#,0.000;-#,0.000"))
                            .blankZero()
                            .aligned(Align::Right));
        return def;
    }
};

// The function-local static builds the fixture once, on first use, and both benchmarks share it.
// The call comes before each timing loop, so building the table is never timed.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Each iteration fills a complete document from the already open query. pages keeps the count from
// the last fill for the counters.
void BM_FillPages(benchmark::State& state) {
    Report report(fixture().definition);
    int pages = 0;
    for (auto _ : state) {
        const Document doc = report.fill();
        pages = doc.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    state.counters["pages/s"] =
        benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FillPages)->Unit(benchmark::kMillisecond)->UseRealTime();

// The document is filled once, before the loop, so only PDF writing is timed. Each iteration
// writes into a fresh in-memory QBuffer, so no disk access is measured.
void BM_RenderPdf(benchmark::State& state) {
    Report report(fixture().definition);
    const Document doc = report.fill();
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        writePdf(doc, buffer);
        benchmark::DoNotOptimize(buffer.size());
    }
    state.counters["pages"] = doc.pageCount();
    state.counters["pages/s"] =
        benchmark::Counter(double(doc.pageCount()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RenderPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets QGuiApplication start without a display. It is set only when the
    // variable is empty, so a platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Constructed before benchmark::Initialize, so Qt takes its own command-line options out of
    // argc and argv before the benchmark library parses the rest.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
