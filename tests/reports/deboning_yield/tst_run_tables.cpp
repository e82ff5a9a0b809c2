// A report run's openings of the production statements give exactly the rows the statement
// gives when it is opened alone for each raw-material group, and the run creates no table of
// its own (a read-only standby allows none).
#include <QtTest>

#include "plantdb/dialect.h"
#include "production_fixture.h"
#include "report_plant.h"
#include "reports/deboning_yield/report_data.h"
#include "shared/dialect_sql.h"

using namespace norva;
using deboning_yield::Filtros;
using deboning_yield::RelatorioDados;

namespace {

// On top of the report plant: order 104 of family 10 in operation R (the family of order 101
// in another operation), a leftover lot parameter, leftover lots of the period (order 101)
// and carried in (read by a weighing of order 104, so not raw material), lots made for a
// sales order with its contract and customer, a condemnation and a returned weight.
const char* kMais = R"(
insert into norva_pcp.parametro_lote (id_parametro_lote, numero_lote, origem, rendimento,
    sobra_producao, codigo_empresa, descricao) values (2, 200, 'P', 1, 1, 1, 'Sobra');
insert into norva_pcp.tabela_pcp (id_tabela_pcp, descricao, operacao, origem, id_familia,
    id_linha_producao, data_programacao, id_tabela_pcp_mae) values
    (104, 'OP 104', 'R', 'P', 1, 1, '2026-11-13', null);
insert into norva_pcp.ordem_producao values (4, 104, 1, null);
insert into norva_fin.cliente (codigo_cliente, razao_social) values (77, 'Importadora');
insert into norva_ven.ordem_venda (id_ordem_venda, numero_referencia_frigorifico,
    codigo_cliente) values (1, 'EXP-1', 77);
insert into norva_pcp.lote_entrada (id_lote_entrada, sequencial_produto, id_parametro_lote,
    codigo_almoxarifado, id_tabela_pcp, quantidade, peso, cancelado, data_producao,
    id_ordem_venda) values
    (201, 1001, 2, 1, 101, 1, 12.5, 0, '2026-11-10 09:00:00', null),
    (202, 1002, 2, 1, 101, 1, 7.25, 0, '2026-11-10 09:00:00', null),
    (203, 1003, 1, 1, 104, 3, 33.3, 0, '2026-11-13 09:00:00', 1),
    (204, 1003, 1, 1, 104, 3, 16.7, 0, '2026-11-13 09:00:00', null),
    (205, 1004, 1, 1, 101, 2, 21.1, 0, '2026-11-10 10:00:00', 1);
insert into norva_pec.pesagem_desossa (id_pesagem_desossa, sequencial_produto, peso,
    id_lote_entrada, id_parametro_lote, id_ordem_producao, id_registro_abate) values
    (5, 900, 250, null, 3, 4, 1), (6, 1001, 12.5, 201, 2, 4, null),
    (7, 900, 120, 203, 3, 1, null);
insert into norva_pec.entrada_desossa_retorno (id_entrada_desossa_retorno,
    id_lote_entrada_lido, peso_retorno) values (1, 203, 20);
insert into norva_pcp.movimento_condenacao (id_movimento_condenacao, sequencial_produto,
    id_tabela_pcp, data_movimento, quantidade, peso) values (1, 1005, 101, '2026-11-10', 1, 4.5);
)";

using producao::novembro;

// Every row of the open result, one line each, numbers to the last bit.
QStringList linhas(const db::Query& q) {
    QStringList out;
    const db::Result& r = q.result();
    for (qsizetype row = 0; row < r.rowCount; ++row) {
        QStringList cells;
        for (qsizetype c = 0; c < r.columns.size(); ++c) {
            const db::Value& v = r.cells[size_t(row * r.columns.size() + c)];
            cells << (v.type() == db::Type::Double ? QString::number(v.toDouble(), 'g', 17)
                                                   : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The production statement opened alone, bound by the run's own binding for the current main
// row (family 0, no operation and weight 0 when the main query is empty).
QStringList sozinha(bool contrato, const Filtros& f, RelatorioDados& dados) {
    db::Query q;
    q.setSql(deboning_yield::statement(contrato ? QStringLiteral("Q_SubRelatorioContrato")
                                                : QStringLiteral("Q_SubRelatorio")));
    dados.vincularProducao(q, f);
    q.open();
    return linhas(q);
}

// The session's temporary tables, less the session tables every plant connection has.
QStringList temporarias() {
    db::Query q;
    q.setSql(shared::engine() == plantdb::Engine::Postgres
                 ? QStringLiteral("SELECT relname FROM pg_class WHERE relpersistence = 't' AND "
                                  "relkind = 'r' AND pg_table_is_visible(oid) ORDER BY 1")
                 : QStringLiteral("SELECT name FROM temp.sqlite_master WHERE type = 'table' "
                                  "ORDER BY 1"));
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.field(0).toString();
    return out;
}

}  // namespace

class TestRunTables : public QObject {
    Q_OBJECT
    std::unique_ptr<PlantFixture> plant_;

  private slots:
    void initTestCase() {
        plant_ = std::make_unique<PlantFixture>();
        plant_->exec(planta() + QString::fromUtf8(kMais));
        sessionCompany(1);
    }
    void cleanupTestCase() { plant_.reset(); }

    void groupsAsAlone_data() {
        QTest::addColumn<bool>("contrato");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("ordens");
        for (bool contrato : {false, true}) {
            const char* v = contrato ? "contract, " : "production, ";
            QTest::addRow("%speriod's orders", v) << contrato << QString() << 0.0 << QString();
            QTest::addRow("%sfamily 10", v) << contrato << "familia" << 10.0 << QString();
            QTest::addRow("%slot 100", v) << contrato << "lote" << 100.0 << QString();
            QTest::addRow("%sleftover lot 200", v) << contrato << "lote" << 200.0 << QString();
            QTest::addRow("%sline 2", v) << contrato << "linha" << 2.0 << QString();
            QTest::addRow("%smother 5", v) << contrato << "opMae" << 5.0 << QString();
            QTest::addRow("%sall companies", v) << contrato << "empresa" << 0.0 << QString();
            QTest::addRow("%sweighting by parent", v) << contrato << "metodo" << 1.0 << QString();
            QTest::addRow("%styped orders", v) << contrato << QString() << 0.0 << "104\n101";
        }
        QTest::addRow("production, by description") << false << "R" << 0.0 << QString();
    }

    // Each raw-material group of a run, opened from the run's tables, equals the statement
    // opened alone for that group, to the last bit of every number.
    void groupsAsAlone() {
        QFETCH(bool, contrato);
        QFETCH(QString, campo);
        QFETCH(double, valor);
        QFETCH(QString, ordens);
        Filtros f = novembro();
        if (campo == u"familia")
            f.familia = valor;
        else if (campo == u"lote")
            f.lote = valor;
        else if (campo == u"linha")
            f.linha = valor;
        else if (campo == u"opMae")
            f.opMae = valor;
        else if (campo == u"empresa")
            f.empresa = valor;
        else if (campo == u"metodo")
            f.metodoRendimentoPonderado = db::Value(valor);
        else if (campo == u"R")
            f.ordenaPor = QLatin1Char('R');

        RelatorioDados dados;
        f.ordens = deboning_yield::lerOrdens(ordens);
        dados.carregarFiltro(f);
        dados.abrirRelatorio(f);
        db::Query& principal = dados.Q_Relatorio;
        QStringList daExecucao = linhas(dados.abrirProducao(f, contrato));
        QCOMPARE(daExecucao, sozinha(contrato, f, dados));
        qsizetype vistas = daExecucao.size();
        for (principal.next(); !principal.eof(); principal.next()) {
            daExecucao = linhas(dados.reabrirProducao(contrato));
            QCOMPARE(daExecucao, sozinha(contrato, f, dados));
            vistas += daExecucao.size();
        }
        // Something was compared wherever the main query has rows.
        QVERIFY(principal.isEmpty() || vistas > 0);
        dados.fecharConsultas();
    }

    // The run reads without a table of its own, whole or left half-way.
    void noTableForTheRun() {
        const QStringList antes = temporarias();
        const Filtros f = novembro();
        {
            RelatorioDados dados;
            dados.carregarFiltro(f);
            dados.abrirRelatorio(f);
            dados.abrirProducao(f, false);
            QCOMPARE(temporarias(), antes);
            dados.fecharConsultas();
            dados.abrirRelatorio(f);
            dados.abrirProducao(f, true);
            QCOMPARE(temporarias(), antes);
        }
        QCOMPARE(temporarias(), antes);
    }
};

QTEST_GUILESS_MAIN(TestRunTables)
#include "tst_run_tables.moc"
