// Every report query on the demo plant, checked against totals that hold whatever the data.
#include <QtTest>
#include <cmath>

#include "core/format_settings.h"
#include "db/query.h"
#include "demo_session.h"
#include "reports/deboning_yield/report_data.h"

using namespace norva;
using deboning_yield::Filtros;
using deboning_yield::RelatorioDados;

namespace {

// Relative tolerance once the expected value's magnitude passes 1, absolute below that. For
// example, near(1000.0005, 1000) holds because 0.0005 <= 1e-6 * 1000 = 0.001.
bool near(double a, double b, double tolerance = 1e-6) {
    return std::fabs(a - b) <= tolerance * std::max(1.0, std::fabs(b));
}

// Sums `field` over rows [from, to) through random access by row index, not the query cursor. An
// empty `keep` counts every row, and a missing field name reaches `value` through whatever
// `fieldIndex` returns.
double sumWhere(const db::Query& q, int from, int to, const QString& field,
                const std::function<bool(int)>& keep = {}) {
    const int column = q.fieldIndex(field);
    double total = 0;
    for (int r = from; r < to; ++r)
        if (!keep || keep(r))
            total += q.value(r, column).toDouble();
    return total;
}

}  // namespace

class TestReportDemo : public QObject {
    Q_OBJECT

  private:
    DemoSession demo_;

    // Filters for the main company over the full demo period, with `metodoRendimentoPonderado` set
    // to 0. Every call builds a new value, so repeated calls give equal filters.
    Filtros filtros() const {
        Filtros f;
        f.empresa = demo_.mainCompany;
        f.metodoRendimentoPonderado = db::Value(0);
        f.dataInicial = core::DateTime::fromQDate(demo_.firstDay);
        f.dataFinal = core::DateTime::fromQDate(demo_.lastDay);
        return f;
    }

  private slots:
    void initTestCase() { QVERIFY(demo_.criar()); }

    // Raw material: the weighings counted equal a direct count, and each processing type
    // and family's shares add up to its total.
    void mainQuery() {
        RelatorioDados dados;
        dados.carregarFiltro(filtros());
        dados.abrirRelatorio(filtros());
        db::Query& main = dados.Q_Relatorio;
        // More than ten rows keeps the count and weight checks from passing on a nearly empty
        // result.
        QVERIFY(main.recordCount() > 10);

        db::Query direct;
        // Independent count and net weight of the weighings. Each weighing's weight is reduced by
        // the returns read for its entry lot, and only positive nets are kept. It is limited to
        // the company, origin 'P', lots with a number, and the scheduling date range, and it
        // leaves out entry lots whose parameter lot has `sobra_producao` = 1.
        direct.setSql(R"(
            select count(*), sum(net) from (
              select p.peso - nvl((select sum(edr.peso_retorno)
                                     from norva_pec.entrada_desossa_retorno edr
                                    where edr.id_lote_entrada_lido = p.id_lote_entrada), 0) net
                from norva_pec.pesagem_desossa p
                join norva_ven.produto mp on mp.sequencial_produto = p.sequencial_produto
                join norva_pcp.parametro_lote l on l.id_parametro_lote = p.id_parametro_lote
                join norva_pcp.ordem_producao o on o.id_ordem_producao = p.id_ordem_producao
                join norva_pcp.procedencia pr on pr.id_procedencia = o.id_procedencia
                join norva_pcp.tabela_pcp t on t.id_tabela_pcp = o.id_tabela_pcp
                join norva_pcp.familia f on f.id_familia = t.id_familia
                join norva_pcp.linha_producao lp on lp.id_linha_producao = t.id_linha_producao
               where lp.codigo_empresa = :empresa and t.origem = 'P'
                 and l.numero_lote is not null
                 and t.data_programacao between :de and :ate
                 and not exists (select 1 from norva_pcp.lote_entrada le
                                   join norva_pcp.parametro_lote l2
                                     on l2.id_parametro_lote = le.id_parametro_lote
                                  where le.id_lote_entrada = p.id_lote_entrada
                                    and l2.sobra_producao = 1))
             where net > 0)");
        direct.setParam("empresa", demo_.mainCompany);
        direct.setParam("de", filtros().dataInicial);
        direct.setParam("ate", filtros().dataFinal);
        direct.open();
        // `QUANTIDADE` is compared exactly because it sums counts; `PESO` sums doubles, so it goes
        // through `near`.
        QCOMPARE(sumWhere(main, 0, main.recordCount(), "QUANTIDADE"), direct.field(0).toDouble());
        QVERIFY(near(sumWhere(main, 0, main.recordCount(), "PESO"), direct.field(1).toDouble()));

        const int tipo = main.fieldIndex("TIPO_PROCESSO");
        const int familia = main.fieldIndex("CODIGO_FAMILIA");
        // For each row, `same` selects every row sharing its processing type and family. That
        // row's `PESO_TOTAL` must equal the selected rows' summed `PESO`.
        for (int r = 0; r < main.recordCount(); ++r) {
            const auto same = [&](int o) {
                return main.value(o, tipo) == main.value(r, tipo) &&
                       main.value(o, familia) == main.value(r, familia);
            };
            const double total = sumWhere(main, 0, main.recordCount(), "PESO", same);
            QVERIFY(near(main.value(r, main.fieldIndex("PESO_TOTAL")).toDouble(), total));
            // Each share is rounded to 3 decimals.
            const double shares = sumWhere(main, 0, main.recordCount(), "RENDIMENTO", same);
            // Each share may be off by up to 0.0005 from rounding, so the allowed drift grows with
            // the rows summed. The bound uses the whole query's row count, so 20 rows allow 0.01
            // even when a group has fewer.
            QVERIFY2(std::fabs(shares - 100) <= 0.0005 * main.recordCount(),
                     qPrintable(QString::number(shares)));
        }
    }

    // Production per raw-material group: the split figures make up the yield weight and the
    // group, type and family totals are the sums of their lines.
    void productionQuery_data() {
        QTest::addColumn<bool>("contrato");
        QTest::newRow("production") << false;
        QTest::newRow("contract") << true;
    }
    void productionQuery() {
        QFETCH(bool, contrato);
        RelatorioDados dados;
        dados.carregarFiltro(filtros());
        dados.abrirRelatorio(filtros());
        db::Query& main = dados.Q_Relatorio;
        // The loop keeps reading through `q` after `reabrirProducao`, so it relies on the reopen
        // refilling this same query object.
        db::Query& q = dados.abrirProducao(filtros(), contrato);
        int runs = 0;
        int lines = 0;
        QList<db::Value> previous;
        // Walks the main query by cursor and skips rows whose type and family equal the previous
        // row's. The production query is therefore checked once per run of equal keys. A key that
        // comes back after a different one starts a new run.
        for (main.first(); !main.eof(); main.next()) {
            const QList<db::Value> key = {main.fieldByName("TIPO_PROCESSO"),
                                          main.fieldByName("CODIGO_FAMILIA")};
            if (runs > 0 && key == previous)
                continue;
            // Post-increment: the first run uses the query as opened and sets `runs` to 1; every
            // later run reopens it first.
            if (runs++ > 0)
                dados.reabrirProducao(contrato);
            previous = key;
            const int n = q.recordCount();
            lines += n;
            // `family` is the total `PESO` over every line of this opening, which each line's
            // `PESO_TOTAL_PRODUCAO` must match.
            const double family = sumWhere(q, 0, n, "PESO");
            for (int r = 0; r < n; ++r) {
                const auto v = [&](const char* field) {
                    return q.value(r, q.fieldIndex(field)).toDouble();
                };
                // Yield weight equals what was produced plus this period's leftover, minus the
                // leftover carried in from before.
                QVERIFY(near(v("PESO"), v("PESO_PRODUZIDAS") + v("PESO_SOBRA_PERIODO") -
                                            v("PESO_SOBRA_ANTERIOR")));
                QVERIFY(near(v("PESO_PROD_COND"), v("PESO") + v("PESO_CONDENACAO")));
                QVERIFY(near(v("PESO_TOTAL_PRODUCAO"), family));
                // Returns a predicate matching rows whose value in `field` equals row r's. `c` and
                // `r` are captured by value because `c` is local to `sameAs` and would not outlive
                // it by reference.
                const auto sameAs = [&](const char* field) {
                    const int c = q.fieldIndex(field);
                    return [&q, c, r](int o) { return q.value(o, c) == q.value(r, c); };
                };
                QVERIFY(
                    near(v("PESO_TOTAL_GRUPO"), sumWhere(q, 0, n, "PESO", sameAs("CODIGO_GRUPO"))));
                QVERIFY(near(v("PESO_TOTAL_TIPO"), sumWhere(q, 0, n, "PESO", sameAs("TIPO"))));
                const QString metodo = q.value(r, q.fieldIndex("APURACAO_RENDIMENTO")).toString();
                // Method "R" and zero entry or weight skip the check, and the zero cases avoid
                // dividing by zero. The tolerance allows half a unit in the fourth decimal plus a
                // small floating margin.
                if (metodo != "R" && v("PESO_TOTAL_ENT") != 0 && v("PESO") != 0)
                    QVERIFY(std::fabs(v("RENDIMENTO_TOTAL") -
                                      v("PESO") * 100 / v("PESO_TOTAL_ENT")) <= 0.00005 + 1e-9);
            }
        }
        // At least two runs make sure the reopen path is exercised, and at least one line makes
        // sure the per-line checks ran.
        QVERIFY(runs > 1);
        QVERIFY(lines > 0);
    }
};

QTEST_GUILESS_MAIN(TestReportDemo)
#include "tst_report_demo.moc"
