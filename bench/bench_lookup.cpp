// Opening a lookup over a large table: from the call to the first screen painted.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "db/database.h"
#include "db/sqlite_driver.h"
#include "lookup/U_PesquisaGlobal5.h"
#include "lookup/U_PesquisaGlobal5Report.h"

namespace {

constexpr int kRows = 100000;

// Builds a private in-memory SQLite database with one table, lote, of 100000 rows made by a
// recursive CTE: ativo alternates 0 and 1, and data_producao cycles through 365 days. The caller
// owns the handle and must close it.
sqlite3* makeTable() {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db,
                 "create table lote (id integer primary key, descricao varchar(60),"
                 " data_producao date, ativo integer);"
                 "with recursive c(x) as (select 1 union all select x + 1 from c where x < 100000)"
                 " insert into lote select x, 'Lote ' || x || ' desossa',"
                 " date('2026-01-01', '+' || (x % 365) || ' days'), x % 2 from c;",
                 nullptr, nullptr, nullptr);
    return db;
}

// Closes the dialog once it has painted its first screen.
void closeWhenPainted(QDialog* dialog) {
    // A zero-delay single shot runs only when an event loop next handles events. The dialog is its
    // context, so it is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, dialog, [dialog] {
        // repaint() paints at once, so the first screen is drawn before reject() ends the dialog.
        dialog->repaint();
        dialog->reject();
    });
}

void BM_PesquisaGlobal5Open(benchmark::State& state) {
    sqlite3* raw = makeTable();
    {
        norva::db::Database database;
        database.setConnector(
            [raw](const norva::db::Database&) { return norva::db::wrapSqlite(raw, false); });
        norva::TF_PesquisaGlobal5 form;
        for (auto _ : state) {
            // Armed anew each iteration because a single shot fires only once.
            closeWhenPainted(&form);
            form.Open(QStringLiteral("select id as \"Lote\", descricao as \"Descrição\", "
                                     "data_producao as \"Data\" from lote"),
                      1, 2, 3, norva::pgWordSearch, QString());
        }
    }
    // The inner scope ends first, so the form and the Database that wraps the handle are gone
    // before it is closed.
    sqlite3_close(raw);
}
BENCHMARK(BM_PesquisaGlobal5Open)->Unit(benchmark::kMillisecond);

void BM_PesquisaGlobal5ReportOpen(benchmark::State& state) {
    sqlite3* raw = makeTable();
    {
        norva::db::Database database;
        database.setConnector(
            [raw](const norva::db::Database&) { return norva::db::wrapSqlite(raw, false); });
        norva::TF_PesquisaGlobal5Report form;
        for (auto _ : state) {
            form.parametrosPesquisa.Sql = QStringLiteral(
                "select id as \"Lote\", descricao as \"Descrição\", data_producao as \"Data\","
                " ativo from lote");
            // Sql is set again and the timer re-armed before every Open, so each iteration opens
            // the same query.
            closeWhenPainted(&form);
            form.Open();
        }
    }
    sqlite3_close(raw);
}
BENCHMARK(BM_PesquisaGlobal5ReportOpen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Always forced, even if already set, so the dialogs paint without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
