// The yield trend: its periods, and every row against a report run over that row's period
// alone, read where the printed report reads it (the production sub-report's type header).
#include <QtTest>

#include "db/query.h"
#include "demo_session.h"
#include "report_engine/report.h"
#include "reports/deboning_yield/report_layout.h"
#include "reports/deboning_yield/report_run.h"
#include "reports/deboning_yield/trend_data.h"

using namespace norva;
using namespace norva::deboning_yield;

namespace {

core::DateTime dia(const QString& iso) {
    return core::DateTime::fromQDate(QDate::fromString(iso, Qt::ISODate));
}

// A trend row as text, figures with every bit.
QString linha(const QString& operacao, const db::Value& familia, const QString& nome,
              const QString& tipoMp, const QString& tipo, const QStringList& figuras) {
    return QStringList{operacao, familia.toString(), nome, tipoMp, tipo, figuras.join('|')}.join(
        ';');
}

QString figura(const db::Value& v) {
    return v.isNull() ? QStringLiteral("null") : QString::number(v.toDouble(), 'g', 17);
}

}  // namespace

class TestTrend : public QObject {
    Q_OBJECT

  private:
    DemoSession demo_;

    ParametrosRelatorio parametros(const QString& de, const QString& ate, bool contrato) const {
        ParametrosRelatorio p;
        p.filtros.empresa = demo_.mainCompany;
        p.filtros.dataInicial = dia(de);
        p.filtros.dataFinal = dia(ate);
        p.quebraContrato = contrato;
        return p;
    }

    // The rows a printed report over [de, ate] shows: at each type header of its production
    // sub-report, the main row's group and the sub-report's first row of that type.
    QStringList relatorio(ParametrosRelatorio p) {
        completarParametros(p);
        RelatorioDados dados;
        RelatorioRendimentoDesossa r(dados);
        QStringList linhas, chaves;
        const QString cabecalho = r.componentes(p.quebraContrato).cabecalhoTipo;
        r.ppRelatorio().onBeforePrint(cabecalho, [&](engine::Report&) {
            const db::Query& main = dados.Q_Relatorio;
            const db::Query& sub =
                p.quebraContrato ? dados.Q_SubRelatorioContrato : dados.Q_SubRelatorio;
            QStringList figuras;
            for (int f = PesoEntrada; f <= Quebra; ++f)
                figuras << figura(sub.fieldByName(origemFigura(Figura(f))));
            const QString l = linha(
                main.fieldByName("TIPO_PROCESSO").toString(), main.fieldByName("CODIGO_FAMILIA"),
                main.fieldByName("NOME_FAMILIA").toString(), main.fieldByName("TIPO").toString(),
                sub.fieldByName("TIPO").toString(), figuras);
            // The first header of a type in a run shows its first row; later ones (printed
            // again on a following page, a family met again with another origin, the type
            // met again further down) do not count.
            const QString chave = l.section(';', 0, 4);
            if (!chaves.contains(chave)) {
                chaves << chave;
                linhas << l;
            }
        });
        r.executar(p);
        return linhas;
    }

  private slots:
    void initTestCase() {
        QVERIFY(demo_.criar());
        demo_.empresaDaSessao();
    }

    void periods_data() {
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("ate");
        QTest::addColumn<bool>("mensal");
        QTest::addColumn<QStringList>("esperado");
        // 2026-11-01 is a Sunday: it ends the week that began on the Monday before.
        QTest::newRow("weeks cut at both ends")
            << "2026-11-01"
            << "2026-11-17" << false
            << QStringList{"2026-11-01/2026-11-01", "2026-11-02/2026-11-08",
                           "2026-11-09/2026-11-15", "2026-11-16/2026-11-17"};
        QTest::newRow("one day") << "2026-11-04"
                                 << "2026-11-04" << false << QStringList{"2026-11-04/2026-11-04"};
        QTest::newRow("week across a year")
            << "2026-12-30"
            << "2027-01-04" << false
            << QStringList{"2026-12-30/2027-01-03", "2027-01-04/2027-01-04"};
        QTest::newRow("months, February of a leap year")
            << "2028-01-15"
            << "2028-03-01" << true
            << QStringList{"2028-01-15/2028-01-31", "2028-02-01/2028-02-29",
                           "2028-03-01/2028-03-01"};
        QTest::newRow("reversed range") << "2026-11-10"
                                        << "2026-11-09" << false << QStringList{};
    }
    void periods() {
        QFETCH(QString, de);
        QFETCH(QString, ate);
        QFETCH(bool, mensal);
        QFETCH(QStringList, esperado);
        QStringList obtido;
        for (const Periodo& p : periodosTendencia(
                 dia(de), dia(ate), mensal ? Periodicidade::Mes : Periodicidade::Semana))
            obtido << p.inicio.toIsoDate() + '/' + p.fim.toIsoDate();
        QCOMPARE(obtido, esperado);
    }

    void rowsEqualReportOfTheirPeriod_data() {
        QTest::addColumn<bool>("mensal");
        QTest::addColumn<bool>("contrato");
        QTest::newRow("weeks") << false << false;
        QTest::newRow("weeks, contract") << false << true;
        QTest::newRow("months") << true << false;
    }
    void rowsEqualReportOfTheirPeriod() {
        QFETCH(bool, mensal);
        QFETCH(bool, contrato);
        // From the month before the demo's to the first days after it: empty periods too.
        const ParametrosRelatorio p = parametros("2026-10-20", "2026-12-03", contrato);
        const Tendencia t = lerTendencia(p, mensal ? Periodicidade::Mes : Periodicidade::Semana);
        QCOMPARE(int(t.periodos.size()), mensal ? 3 : 7);

        int comLinhas = 0;
        for (int i = 0; i < int(t.periodos.size()); ++i) {
            QStringList tendencia;
            for (const LinhaTendencia& l : t.linhas) {
                if (l.periodo != i)
                    continue;
                QStringList figuras;
                for (const db::Value& v : l.figuras)
                    figuras << figura(v);
                tendencia << linha(l.operacao, l.codigoFamilia, l.nomeFamilia, l.tipoMateriaPrima,
                                   l.tipo, figuras);
            }
            const Periodo& periodo = t.periodos[size_t(i)];
            const QStringList esperado = relatorio(
                parametros(periodo.inicio.toIsoDate(), periodo.fim.toIsoDate(), contrato));
            QCOMPARE(tendencia, esperado);
            comLinhas += tendencia.isEmpty() ? 0 : 1;
        }
        // The range holds weeks with production and weeks without.
        QVERIFY(comLinhas >= 2);
        QVERIFY(comLinhas < int(t.periodos.size()));
        QVERIFY(!t.empresa.isNull());
    }

    void tableColumns() {
        const Tendencia t =
            lerTendencia(parametros("2026-11-02", "2026-11-08", false), Periodicidade::Semana);
        QVERIFY(!t.linhas.empty());
        const db::Result r = tabelaTendencia(t);
        QCOMPARE(
            r.columns,
            QStringList({"OPERACAO", "CODIGO_FAMILIA", "NOME_FAMILIA", "TIPO_MATERIA_PRIMA", "TIPO",
                         "INICIO", "FIM", "PESO_ENTRADA", "PESO_RENDIMENTO", "RENDIMENTO_REAL",
                         "RENDIMENTO_PONDERADO", "VARIACAO_PERCENTUAL", "VARIACAO_KG", "QUEBRA"}));
        QCOMPARE(qsizetype(r.rowCount), qsizetype(t.linhas.size()));
        QCOMPARE(r.cells.at(5).toDateTime().toIsoDate(), QString("2026-11-02"));
        QCOMPARE(r.cells.at(6).toDateTime().toIsoDate(), QString("2026-11-08"));
    }

    void cancelStopsAndCloses() {
        int chamadas = 0;
        QVERIFY_THROWS_EXCEPTION(engine::FillCancelled,
                                 lerTendencia(parametros("2026-11-01", "2026-11-30", false),
                                              Periodicidade::Semana, [&](int feitos, int total) {
                                                  ++chamadas;
                                                  return feitos < 2 && total == 6;
                                              }));
        QCOMPARE(chamadas, 3);
        // The session is free for the next reading.
        const Tendencia t =
            lerTendencia(parametros("2026-11-02", "2026-11-08", false), Periodicidade::Semana);
        QVERIFY(!t.linhas.empty());
    }
};

QTEST_MAIN(TestTrend)
#include "tst_trend.moc"
