// A report run stopped from its progress callback: the queries are closed and the same
// report object runs again as a fresh one does.
#include <QtTest>

#include "db/query.h"
#include "demo_session.h"
#include "reports/deboning_yield/report_run.h"

using namespace norva;
using deboning_yield::ParametrosRelatorio;
using deboning_yield::RelatorioDados;
using deboning_yield::RelatorioRendimentoDesossa;

class TestRenderCancel : public QObject {
    Q_OBJECT

  private:
    DemoSession demo_;

    // Builds the parameters for the demo company over the whole demo period. `contrato` switches
    // on the contract break, and `completarParametros` fills in the rest, so both runs in the test
    // get identical parameters.
    ParametrosRelatorio parametros(bool contrato) const {
        ParametrosRelatorio p;
        p.filtros.empresa = demo_.mainCompany;
        p.filtros.dataInicial = core::DateTime::fromQDate(demo_.firstDay);
        p.filtros.dataFinal = core::DateTime::fromQDate(demo_.lastDay);
        p.quebraContrato = contrato;
        deboning_yield::completarParametros(p);
        return p;
    }

    // Pins the printed date and time so that two fills of the same data can serialize to identical
    // documents; a live clock could make the printed timestamp differ between runs.
    static engine::FillOptions fixedClock() {
        engine::FillOptions options;
        options.printDateTime =
            core::DateTime::fromQDateTime(QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
        return options;
    }

    // True while any of the three report queries is still active. Used to check that a finished
    // run leaves none of them open.
    static bool anyOpen(const RelatorioDados& d) {
        return d.Q_Relatorio.active() || d.Q_SubRelatorio.active() ||
               d.Q_SubRelatorioContrato.active();
    }

  private slots:
    void initTestCase() {
        QVERIFY(demo_.criar());
        demo_.empresaDaSessao();
    }

    void cancelAfterFirstPage_data() {
        QTest::addColumn<bool>("contrato");
        QTest::newRow("production") << false;
        QTest::newRow("contract") << true;
    }
    void cancelAfterFirstPage() {
        QFETCH(bool, contrato);
        const ParametrosRelatorio p = parametros(contrato);
        RelatorioDados dados;
        RelatorioRendimentoDesossa relatorio(dados);

        engine::FillOptions options = fixedClock();
        QList<int> calls;
        bool openDuringFill = false;
        // Records every page count it is given and checks, during the fill, that the main query
        // and the sub-report query for the chosen mode are open. It returns false from page 1 on,
        // and that stops the fill.
        options.progress = [&](int pages) {
            calls << pages;
            const db::Query& producao =
                contrato ? dados.Q_SubRelatorioContrato : dados.Q_SubRelatorio;
            openDuringFill = dados.Q_Relatorio.active() && producao.active();
            return pages < 1;
        };
        // Exactly one progress call must happen before `FillCancelled` escapes `executar`.
        // Afterwards all three queries must be closed, even though the callback saw them open.
        QVERIFY_THROWS_EXCEPTION(engine::FillCancelled, relatorio.executar(p, options));
        QCOMPARE(calls, QList<int>{1});
        QVERIFY(openDuringFill);
        QVERIFY(!dados.Q_Relatorio.active());
        QVERIFY(!dados.Q_SubRelatorio.active());
        QVERIFY(!dados.Q_SubRelatorioContrato.active());

        // Nothing of the stopped run shows in the next one.
        const engine::Document again = relatorio.executar(p, fixedClock());
        QVERIFY(!anyOpen(dados));
        // A separate data object and report give a reference run that carries no state from the
        // cancelled one.
        RelatorioDados freshDados;
        RelatorioRendimentoDesossa fresh(freshDados);
        const engine::Document expected = fresh.executar(p, fixedClock());
        // Needing more than one page proves the cancelled run really stopped early. Without it,
        // the rerun and the reference could both be single-page documents and the test would prove
        // nothing.
        QVERIFY(expected.pageCount() > 1);
        QCOMPARE(again.pageCount(), expected.pageCount());
        QVERIFY(again.serialize() == expected.serialize());
    }
};

QTEST_MAIN(TestRenderCancel)
#include "tst_render_cancel.moc"
