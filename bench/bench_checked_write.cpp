// What checking every write costs a render: the report of a demo month (scale 0.2), filled
// once, written as its element dump and as PDF through QSaveFile with unchecked writes (as the
// tool wrote before) and through core::OutputFile (every write, the flush to disk and the
// rename checked). The fill's own time is the yardstick: the difference between the two
// writers is to be read against it.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTemporaryDir>
#include <memory>

#include "core/output_file.h"
#include "db/database.h"
#include "db/query.h"
#include "plantdb/demo.h"
#include "plantdb/dialect.h"
#include "report_engine/render.h"
#include "reports/deboning_yield/report_run.h"

using namespace norva;

namespace {

struct Report {
    QTemporaryDir dir;
    db::Database database;
    deboning_yield::ParametrosRelatorio parametros;
    std::unique_ptr<deboning_yield::RelatorioDados> dados;  // made once connected
    std::unique_ptr<deboning_yield::RelatorioRendimentoDesossa> relatorio;
    engine::Document document;
    QByteArray dump;
    QByteArray pdf;

    Report() {
        const QString folder = dir.filePath(QStringLiteral("plant"));
        const plantdb::DemoSummary summary = plantdb::makeDemo(folder, {0.2, 1, false});
        database.setParams({QStringLiteral("SERVER NAME=") + folder});
        database.connect();
        db::Query session;
        session.setSql(plantdb::dialectSql(plantdb::Stmt::SetEmpresa,
                                           plantdb::engineOf(database.connection().kind())));
        session.setParam(QStringLiteral("empresa"), summary.mainCompany);
        session.execSQL();
        parametros.filtros.empresa = summary.mainCompany;
        parametros.filtros.dataInicial = core::DateTime::fromQDate(summary.firstDay);
        parametros.filtros.dataFinal = core::DateTime::fromQDate(summary.lastDay);
        deboning_yield::completarParametros(parametros);
        dados = std::make_unique<deboning_yield::RelatorioDados>();
        relatorio = std::make_unique<deboning_yield::RelatorioRendimentoDesossa>(*dados);
        document = relatorio->executar(parametros, {});
        dump = document.serializePrinted().join(QLatin1Char('\n')).toUtf8();
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        engine::writePdf(document, buffer);
    }
};

Report& report() {
    static Report r;
    return r;
}

const QByteArray& payload(benchmark::State& state) {
    return state.range(0) == 0 ? report().dump : report().pdf;
}

void BM_Fill(benchmark::State& state) {
    for (auto _ : state) {
        const engine::Document document = report().relatorio->executar(report().parametros, {});
        benchmark::DoNotOptimize(document.pageCount());
    }
    state.counters["pages"] = report().document.pageCount();
}

void BM_WriteUnchecked(benchmark::State& state) {
    const QByteArray& bytes = payload(state);
    const QString path = report().dir.filePath(QStringLiteral("unchecked.out"));
    for (auto _ : state) {
        QSaveFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.commit();
    }
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
}

void BM_WriteChecked(benchmark::State& state) {
    const QByteArray& bytes = payload(state);
    const QString path = report().dir.filePath(QStringLiteral("checked.out"));
    for (auto _ : state) {
        core::OutputFile file(path);
        file.write(bytes);
        file.commit();
    }
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
}

}  // namespace

BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond);
// Argument 0: the element dump; 1: the PDF.
BENCHMARK(BM_WriteUnchecked)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteChecked)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    report();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
