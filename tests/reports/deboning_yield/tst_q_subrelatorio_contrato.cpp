// The production query split by export sales contract and customer, on small hand-built
// plants: contract lines, the sources it adds or changes, and kilograms of each line's own
// weight.
#include <QtTest>

#include "core/format_settings.h"
#include "production_fixture.h"

using namespace norva;

namespace {

using deboning_yield::Filtros;
using producao::campo;
using producao::campos;
using producao::comFiltro;
using producao::comGrupo;
using producao::Execucao;
using producao::linha;
using producao::linhas;

// The production plant (producao::kPlanta) with order 2 (operation R, family 10, programmed
// 2026-11-10, order line 2) also in the production-order filter. Sales orders: 1 "EXP-001"
// and 2 "EXP-002" of two customers, 3 "EXP-003" without one. Groups 10.1 and 10.2 (products,
// parent 10) and 15 (by-products). Product 100 "Picanha" of group 10.1 with target 50.
const QString kBase = QString::fromUtf8(producao::kPlanta) + QStringLiteral(R"(
insert into norva_pcp.tabela_pcp (id_tabela_pcp, descricao, operacao, origem, id_familia,
    id_linha_producao, data_programacao, id_tabela_pcp_mae) values
    (2, 'OP 2', 'R', 'P', 1, 1, '2026-11-10', null);
insert into norva_pcp.ordem_producao values (2, 2, 1, null);
insert into norva.clausula_in (chave, numero) values (1, 2);
insert into norva_fin.cliente values (5, 'Importadora Ásia'), (7, 'Euro Foods');
insert into norva_ven.ordem_venda values (1, 'EXP-001', 5), (2, 'EXP-002', 7),
    (3, 'EXP-003', null);
insert into norva_pcp.grupo (id_grupo, codigo_grupo, descricao, tipo_grupo,
    apuracao_rendimento, rendimento_padrao, id_familia) values
    (10, 10, 'Carnes do Dianteiro', 'P', 'P', 60, 1),
    (11, 10.1, 'Cortes Exportação', 'P', 'P', 40, 1),
    (12, 10.2, 'Cortes Mercado Interno', 'P', 'P', 20, 1),
    (13, 15, 'Ossos', 'S', 'P', 10, 1);
insert into norva_ven.produto (sequencial_produto, codigo_produto, descricao, id_grupo,
    rendimento_padrao, rendimento_reprocesso) values
    (900, 9000, 'Quarto Dianteiro', null, 0, 0), (100, 1001, 'Picanha', 11, 50, 35);
)");

// A lot of product 100 made by order `tabela` for sales order `venda` ("null": none).
QString lote(int id, double peso, int pecas, const QString& venda, int parametro = 1,
             int tabela = 1) {
    return producao::lote(id, 100, peso, pecas, parametro, tabela, venda);
}

// A weighing of raw material 900 on order line `ordem`, reading input lot `loteLido`.
QString pesagem(int id, double peso, const QString& loteLido = "null", int ordem = 1) {
    return producao::pesagem(id, 900, peso, loteLido, ordem);
}

// Opens the contract query for family 10, operation P, November 2026, company 1, or the
// run `execucao` changes. Only the contract query's own parameters are bound.
void abrir(db::Query& q, const Execucao& execucao = {}) {
    producao::abrir(q, true, execucao);
}

}  // namespace

class TestQSubRelatorioContrato : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { core::formatSettings() = core::FormatSettings(); }

    void columnsInOrder() {
        PlantFixture plant;
        plant.exec(kBase);
        db::Query q;
        abrir(q);
        QStringList names;
        for (int c = 0; c < q.fieldCount(); ++c)
            names << q.fieldName(c);
        QCOMPARE(
            names.join(','),
            QStringLiteral(
                "TIPO,CODIGO_EMPRESA,ID_LINHA_PRODUCAO,NUMERO_LOTE,ORDENA_GRUPO,GRUPO_PAI,"
                "APURACAO_RENDIMENTO,CODIGO_FAMILIA,NOME_FAMILIA,ID_GRUPO,CODIGO_GRUPO,"
                "NUMERO_REFERENCIA_FRIGORIFICO,CLIENTE,GRUPO,"
                "CODIGO_PRODUTO,SEQUENCIAL_PRODUTO,DESCRICAO_PRODUTO,RENDIMENTO_PADRAO_PRODUTO,"
                "CAIXAS,PECAS,CAIXAS_PRODUZIDAS,PECAS_PRODUZIDAS,PESO_PRODUZIDAS,"
                "CAIXAS_SOBRA_PERIODO,PECAS_SOBRA_PERIODO,PESO_SOBRA_PERIODO,"
                "CAIXAS_SOBRA_ANTERIOR,PECAS_SOBRA_ANTERIOR,PESO_SOBRA_ANTERIOR,"
                "CAIXAS_CONDENACAO,PECAS_CONDENACAO,PESO_CONDENACAO,QUANTIDADE_ENT_GP,"
                "QUANTIDADE_ENT_GP_PAI,QUANTIDADE_ENT_TIPO_GP,QUANTIDADE_TOTAL_ENT,"
                "PESO_TOTAL_ENT,PESO_GP_ENT,PESO,RENDIMENTO_PADRAO_GRUPO,PESO_MEDIO_PC_ENT,"
                "PESO_MEDIO_PC,PESO_MEDIO_CX,RENDIMENTO_CORTE,RENDIMENTO_TOTAL,"
                "PESO_TOTAL_PRODUCAO,DESCRICAO_GRUPO_PAI,QTDE_GRUPOS,PESO_TOTAL_GRUPO,"
                "PESO_TOTAL_GRUPO_PAI,PESO_TOTAL_TIPO,RENDIMENTO,TIPO_LABEL,"
                "RENDIMENTO_PONDERADO_PRODUTO,PESO_MEDIO_PC_GRUPO,PESO_MEDIO_PC_GRUPO_PAI,"
                "PESO_MEDIO_PC_TIPO,PESO_MEDIO_PC_GERAL,PESO_MEDIO_PC_ENT_GRUPO,"
                "PESO_MEDIO_PC_ENT_GRUPO_PAI,REPETICAO_GRUPO_PAI,PESO_MEDIO_PC_ENT_GERAL,"
                "PESO_MEDIO_CX_GRUPO,PESO_MEDIO_CX_GRUPO_PAI,PESO_MEDIO_CX_TIPO,"
                "PESO_MEDIO_CX_GERAL,RENDIMENTO_GRUPO,RENDIMENTO_GRUPO_PAI,"
                "RENDIMENTO_TIPO_TOTAL,RENDIMENTO_PONDERADO_GRUPO,"
                "RENDIMENTO_PONDERADO_GRUPO_PAI,RENDIMENTO_PONDERADO_TIPO,"
                "VARIACAO_PRODUTO_PERCENTUAL,VARIACAO_GRUPO_PERCENTUAL,"
                "VARIACAO_GRUPO_PAI_PERCENTUAL,VARIACAO_TIPO_PERCENTUAL,"
                "PESO_MEDIO_PC_ENT_TIPO,QUEBRA_TIPO_TOTAL,VARIACAO_PRODUTO_KG,"
                "VARIACAO_GRUPO_KG,VARIACAO_GRUPO_PAI_KG,VARIACAO_TIPO_KG,CAIXAS_PROD_COND,"
                "PECAS_PROD_COND,PESO_PROD_COND,PESO_PROD_COND_TOTAL_ENT"));
        QCOMPARE(q.recordCount(), 0);
    }

    // Picanha (target 50) made for two contracts, for a sales order without a customer and
    // for no sales order, 500 kg in all against 800 kg of raw material feeding its group.
    // Each contract and customer is a line of its own weight, yield and variation; the
    // group's figures cover them all. A condemnation has no contract.
    void linesPerContract() {
        PlantFixture plant;
        plant.exec(kBase);
        plant.exec("insert into norva_pcp.grupo_materia_prima values (900, 11);");
        plant.exec(pesagem(1, 400) + pesagem(2, 400));
        plant.exec(lote(1, 100, 4, "1") + lote(2, 200, 6, "1") + lote(3, 100, 5, "2") +
                   lote(4, 60, 3, "null") + lote(5, 40, 2, "3"));
        plant.exec(R"(insert into norva_pcp.movimento_condenacao (id_movimento_condenacao,
            sequencial_produto, id_tabela_pcp, data_movimento, quantidade, peso) values
            (1, 100, 1, '2026-11-12', 1, 15);)");
        db::Query q;
        abrir(q);
        // Yield: weight / 800; weighted target: 50 x weight / 500; variation in kg of the
        // line's own weight.
        QCOMPARE(linhas(q, {"NUMERO_REFERENCIA_FRIGORIFICO", "CLIENTE", "CAIXAS", "PECAS", "PESO",
                            "RENDIMENTO", "RENDIMENTO_PONDERADO_PRODUTO",
                            "VARIACAO_PRODUTO_PERCENTUAL", "VARIACAO_PRODUTO_KG", "PESO_CONDENACAO",
                            "PESO_PROD_COND", "PESO_PROD_COND_TOTAL_ENT", "REPETICAO_GRUPO_PAI"}),
                 QStringList({"EXP-001|5-Importadora Ásia|2|10|300|37.5|30|7.5|22.5|0|300|800|1",
                              "EXP-002|7-Euro Foods|1|5|100|12.5|10|2.5|2.5|0|100|800|2",
                              "EXP-003||1|2|40|5|4|1|0.4|0|40|800|3",
                              "||1|3|60|7.5|6|1.5|0.9|15|75|815|4"}));
        for (q.first(); !q.eof(); q.next()) {
            QCOMPARE(campo(q, "PESO_TOTAL_GRUPO"), 500.0);
            QCOMPARE(campo(q, "PESO_TOTAL_PRODUCAO"), 500.0);
            QCOMPARE(campo(q, "RENDIMENTO_GRUPO"), 62.5);
            QCOMPARE(campo(q, "RENDIMENTO_PONDERADO_GRUPO"), 50.0);
            QCOMPARE(campo(q, "VARIACAO_GRUPO_PERCENTUAL"), 12.5);
            QCOMPARE(campo(q, "VARIACAO_GRUPO_KG"), 62.5);
            QCOMPARE(campo(q, "PESO_TOTAL_ENT"), 800.0);
            QCOMPARE(campo(q, "PESO_GP_ENT"), 800.0);
            QCOMPARE(campo(q, "QUANTIDADE_ENT_GP"), 2.0);
            QCOMPARE(campo(q, "PESO_MEDIO_PC_GRUPO"), 25.0);  // 500 kg over 20 pieces
            QCOMPARE(q.fieldByName("CODIGO_PRODUTO").toInt(), 1001);
        }
    }

    // Leftovers of the period belong to no contract yet; a leftover carried in is taken
    // off the contract it had been made for.
    void leftovers() {
        PlantFixture plant;
        plant.exec(kBase);
        plant.exec(R"(
            insert into norva_pcp.tabela_pcp (id_tabela_pcp, operacao, origem, id_familia,
                id_linha_producao, data_programacao) values (9, 'P', 'P', 1, 1, '2026-10-20');
            insert into norva_pcp.grupo_materia_prima values (900, 11);)");
        plant.exec(pesagem(1, 1000) + pesagem(2, 30, "3"));
        plant.exec(lote(1, 100, 10, "1") + lote(2, 20, 2, "2", 2) + lote(3, 30, 3, "1", 2, 9));
        db::Query q;
        abrir(q);
        QCOMPARE(linhas(q, {"NUMERO_REFERENCIA_FRIGORIFICO", "CLIENTE", "CAIXAS", "PESO",
                            "PESO_PRODUZIDAS", "PESO_SOBRA_PERIODO", "PESO_SOBRA_ANTERIOR",
                            "RENDIMENTO"}),
                 QStringList({"EXP-001|5-Importadora Ásia|0|70|100|0|30|7", "||1|20|0|20|0|2"}));
    }

    // Which lots count: any cancellation drops a lot, the warehouse does not matter.
    void lotsThatCount_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<double>("peso");  // -1: no line
        const auto cancelado = [](const char* flag, const char* cancelamento) {
            return QStringLiteral(
                       "insert into norva_pcp.lote_entrada (id_lote_entrada, "
                       "sequencial_produto, id_parametro_lote, codigo_almoxarifado, "
                       "id_tabela_pcp, quantidade, peso, cancelado, data_cancelamento, "
                       "data_producao, id_ordem_venda) values (1, 100, 1, 1, 1, 1, 25, %1, %2, "
                       "'2026-11-10 08:00:00', 1);")
                .arg(QLatin1String(flag), QLatin1String(cancelamento));
        };
        const QString normal = lote(1, 25, 1, "1");
        QTest::newRow("counted") << normal << 25.0;
        QTest::newRow("cancelled the same day") << cancelado("1", "'2026-11-10 09:00:00'") << -1.0;
        QTest::newRow("cancelled 10 days after") << cancelado("1", "'2026-11-20 08:00:00'") << -1.0;
        QTest::newRow("cancellation flag null") << cancelado("null", "null") << -1.0;
        QTest::newRow("warehouse of another company")
            << QString(normal).replace("values (1, 100, 1, 1,", "values (1, 100, 1, 2,") << 25.0;
        QTest::newRow("no warehouse")
            << QString(normal).replace("values (1, 100, 1, 1,", "values (1, 100, 1, null,") << 25.0;
        // A leftover carried in of 5 kg read by order 1: taken off unless cancelled.
        const QString sobra =
            "insert into norva_pcp.lote_entrada (id_lote_entrada, sequencial_produto, "
            "id_parametro_lote, codigo_almoxarifado, id_tabela_pcp, quantidade, peso, "
            "cancelado, data_cancelamento, data_producao, id_ordem_venda) values (2, 100, 2, 2, "
            "8, 1, 5, %1, '2026-11-20', '2026-11-01', 1);" +
            pesagem(1, 5, "2");
        QTest::newRow("leftover carried in")
            << normal + QString(sobra).arg(QLatin1String("0")) << 20.0;
        QTest::newRow("leftover carried in, cancelled")
            << normal + QString(sobra).arg(QLatin1String("1")) << 25.0;
    }
    void lotsThatCount() {
        QFETCH(QString, sql);
        QFETCH(double, peso);
        PlantFixture plant;
        plant.exec(kBase);
        plant.exec(sql);
        db::Query q;
        abrir(q);
        if (peso < 0) {
            QCOMPARE(q.recordCount(), 0);
        } else {
            QCOMPARE(q.recordCount(), 1);
            QCOMPARE(campo(q, "PESO"), peso);
            QCOMPARE(q.fieldByName("NUMERO_REFERENCIA_FRIGORIFICO").toString(),
                     QStringLiteral("EXP-001"));
        }
    }

    // Products weighed directly in the period, 25 kg in 5 pieces on line 1: they carry no
    // order, so every operation's run lists them, with the product's own target.
    void productWeighings_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<Execucao>("filtros");
        QTest::addColumn<double>("peso");  // -1: no line
        const QString pesagem =
            "insert into norva_pcp.pesagem_produto (id_pesagem_produto, sequencial_produto, "
            "id_parametro_lote, id_linha_producao, codigo_empresa, data_movimento, "
            "quantidade_pecas, peso) values (1, 100, 1, 1, 1, '2026-11-30 18:00:00', 5, 25);";
        const auto com = [&](const char* de, const char* para) {
            return QString(pesagem).replace(QLatin1String(de), QLatin1String(para));
        };
        QTest::newRow("operation P") << pesagem << Execucao() << 25.0;
        QTest::newRow("operation R") << pesagem << comGrupo({{"OPERACAO", db::Value("R")}}) << 25.0;
        QTest::newRow("any mother order") << pesagem << comFiltro(&Filtros::opMae, 7) << 25.0;
        QTest::newRow("lot filter matches") << pesagem << comFiltro(&Filtros::lote, 100) << 25.0;
        QTest::newRow("lot filter differs") << pesagem << comFiltro(&Filtros::lote, 101) << -1.0;
        QTest::newRow("first day at midnight")
            << com("'2026-11-30 18:00:00'", "'2026-11-01'") << Execucao() << 25.0;
        QTest::newRow("after the period")
            << com("'2026-11-30 18:00:00'", "'2026-12-01'") << Execucao() << -1.0;
        QTest::newRow("leftover lot") << com("(1, 100, 1,", "(1, 100, 2,") << Execucao() << -1.0;
        QTest::newRow("lot not for yield")
            << com("(1, 100, 1,", "(1, 100, 3,") << Execucao() << -1.0;
        QTest::newRow("another company")
            << com(", 1, 1, '2026", ", 1, 2, '2026") << Execucao() << -1.0;
        QTest::newRow("all companies")
            << com(", 1, 1, '2026", ", 1, 2, '2026") << comFiltro(&Filtros::empresa, 0) << 25.0;
        QTest::newRow("another line") << pesagem << comFiltro(&Filtros::linha, 2) << -1.0;
        QTest::newRow("product of another family")
            << pesagem + "update norva_pcp.grupo set id_familia = 2 where id_grupo = 11;"
            << Execucao() << -1.0;
    }
    void productWeighings() {
        QFETCH(QString, sql);
        QFETCH(Execucao, filtros);
        QFETCH(double, peso);
        PlantFixture plant;
        plant.exec(kBase);
        plant.exec(sql);
        db::Query q;
        abrir(q, filtros);
        if (peso < 0) {
            QCOMPARE(q.recordCount(), 0);
            return;
        }
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(campos(q, {"CODIGO_PRODUTO", "NUMERO_REFERENCIA_FRIGORIFICO", "CLIENTE", "CAIXAS",
                            "PECAS", "PESO", "PESO_PRODUZIDAS", "CODIGO_EMPRESA",
                            "ID_LINHA_PRODUCAO", "NUMERO_LOTE", "RENDIMENTO_PADRAO_PRODUTO"}),
                 QStringLiteral("1001|||1|5|%1|%1|1|1|100|50").arg(peso));
    }

    // Line A (group 10.1, target 48) of 500 kg and line B (group 10.2, target 10) of 100 kg,
    // 1000 kg of raw material feeding both groups: A yields 50, 2 points over its target,
    // which is 10 kg of its 500 kg. Group, parent and type variations are in kilograms of
    // their own weights.
    void variationInKilograms() {
        PlantFixture plant;
        plant.exec(kBase);
        plant.exec(R"(
            insert into norva_pcp.grupo_materia_prima values (900, 11), (900, 12);
            insert into norva_ven.produto (sequencial_produto, codigo_produto, descricao,
                id_grupo, rendimento_padrao) values
                (101, 1002, 'A', 11, 48), (102, 1003, 'B', 12, 10);
            insert into norva_pcp.lote_entrada (id_lote_entrada, sequencial_produto,
                id_parametro_lote, codigo_almoxarifado, id_tabela_pcp, quantidade, peso,
                cancelado, data_producao, id_ordem_venda) values
                (1, 101, 1, 1, 1, 10, 500, 0, '2026-11-10', 2),
                (2, 102, 1, 1, 1, 10, 100, 0, '2026-11-10', 2);)");
        plant.exec(pesagem(1, 1000));
        db::Query q;
        abrir(q);
        QCOMPARE(linhas(q, {"CODIGO_PRODUTO", "PESO", "RENDIMENTO", "VARIACAO_PRODUTO_PERCENTUAL",
                            "VARIACAO_PRODUTO_KG", "VARIACAO_GRUPO_KG", "VARIACAO_GRUPO_PAI_KG",
                            "VARIACAO_TIPO_KG"}),
                 QStringList({"1002|500|50|2|10|10|12|12", "1003|100|10|0|0|0|12|12"}));
    }

    // Stock entries of group 25 (by-products measured by stock, movement type 501). Source
    // entries tied to the run's orders count by their stock date and the product's family,
    // closing entries included; entries of CSO products with the group's movement type
    // count too, once, tied to no order.
    void stockEntries() {
        PlantFixture plant;
        plant.exec(kBase);
        plant.exec(R"(
            insert into norva_pcp.grupo (id_grupo, codigo_grupo, descricao, tipo_grupo,
                apuracao_rendimento, rendimento_padrao, id_familia, codigo_tipo_movimentacao)
                values (25, 25, 'Ossos e Sebo', 'S', 'M', 20, 1, 501);
            insert into norva_ven.produto (sequencial_produto, codigo_produto, descricao,
                id_grupo, codigo_material, rendimento_padrao, rendimento_reprocesso,
                tipo_classificacao) values
                (50, 2501, 'Osso', 25, 7001, 12, 6, 'CSO'),
                (51, 2502, 'Sebo', 25, 7002, 12, 6, null),
                (52, 2503, 'Farinha', 25, 7003, 12, 6, 'CSO'),
                (53, 2504, 'Apara A', 25, 7004, 12, 6, 'CSO'),
                (54, 2505, 'Apara B', 25, 7004, 12, 6, 'CSO');
            -- Order 3 of family 20, in the filter.
            insert into norva_pcp.tabela_pcp (id_tabela_pcp, operacao, origem, id_familia,
                id_linha_producao, data_programacao) values (3, 'P', 'P', 2, 1, '2026-11-10');
            insert into norva.clausula_in (chave, numero) values (1, 3);
            insert into norva_mat.conta_corrente_estoque (sequencial_material, codigo_material,
                codigo_empresa, operacao, quantidade, quantidade2, data_saldo,
                codigo_tipo_movimentacao) values
                (1, 7001, 1, 'E', 100, 10, '2026-11-10', 501),
                (2, 7001, 1, 'E', 40, 4, '2026-11-12', 501),
                (3, 7001, 1, 'E', 30, 3, '2026-11-12', 510),
                (4, 7002, 1, 'E', 20, 2, '2026-11-12', 501),
                (5, 7003, 1, 'E', 25, 2, '2026-11-30', 501),
                (6, 7003, 1, 'E', 11, 1, '2026-12-01', 501),
                (7, 7002, 1, 'E', 15, 1, '2026-10-31', 501),
                (8, 7002, 1, 'E', 12, 1, '2026-11-20', 999),
                (9, 7003, 1, 'S', 9, 1, '2026-11-15', 501),
                (10, 7003, 2, 'E', 7, 1, '2026-11-15', 501),
                (11, 7003, 1, 'E', 5, 1, '2026-11-15', 501),
                (12, 7002, 1, 'E', 8, 1, '2026-11-20', 999),
                (13, 7004, 1, 'E', 9, 1, '2026-11-15', 501),
                (14, 7004, 1, 'E', 6, 1, '2026-11-15', 501);
            insert into norva_ven.conta_corrente_produto values
                (1, 1, 1, 50), (7, 7, 1, 51), (8, 8, 1, 51), (11, 11, 2, 52), (12, 12, 3, 51),
                (14, 14, 99, 54);
            -- Entry 8 was posted when order 1 was closed.
            insert into norva_pcp.tabela_pcp_rendimento values (1, 1, 8);
        )");
        db::Query q;
        abrir(q);
        // Osso: 100 (order 1) + 40 (CSO), entry 1 not counted again as CSO; entry 3 of
        // another movement type. Sebo: 12 (closing entry) + 8 (order of family 20); entry 7
        // is stocked before the period, entry 4 is no CSO product. Farinha: 25 + 5 (order 2
        // is of another operation, so the CSO source takes it); entry 6 after the period, 9
        // an exit, 10 of company 2. Aparas: one product per entry, the linked one else the
        // lowest.
        QCOMPARE(
            linhas(q, {"CODIGO_PRODUTO", "CAIXAS", "PECAS", "PESO", "RENDIMENTO_PADRAO_PRODUTO"}),
            QStringList({"2504|1|1|9|12", "2505|1|1|6|12", "2503|2|3|30|12", "2501|2|14|140|12",
                         "2502|2|2|20|12"}));
        QCOMPARE(linhas(q, {"APURACAO_RENDIMENTO", "NUMERO_REFERENCIA_FRIGORIFICO", "CLIENTE"}),
                 QStringList(5, QStringLiteral("M||")));
        // All companies: entry 10 joins Farinha.
        abrir(q, comFiltro(&Filtros::empresa, 0));
        QVERIFY(linha(q, 2503));
        QCOMPARE(campo(q, "PESO"), 37.0);
        // The reprocessing run: entry 11 now counts through its order, with the product's
        // reprocessing target, and not again as CSO; entry 1, whose order is not in this
        // run, counts as a CSO entry; Sebo has no entry here.
        abrir(q, comGrupo({{"OPERACAO", db::Value("R")}}));
        QCOMPARE(linhas(q, {"CODIGO_PRODUTO", "PESO", "RENDIMENTO_PADRAO_PRODUTO"}),
                 QStringList({"2504|9|12", "2505|6|12", "2503|5|6", "2503|25|12", "2501|140|12"}));
    }

    // Standard and complementary groups give one weightless line each, without a product
    // even when the group names one.
    void standardGroupsWithoutProduct() {
        PlantFixture plant;
        plant.exec(kBase);
        plant.exec(R"(
            insert into norva_pcp.grupo (id_grupo, codigo_grupo, descricao, tipo_grupo,
                apuracao_rendimento, rendimento_padrao, id_familia, sequencial_produto) values
                (16, 14, 'Sebo - Rendimento Padrão', 'S', 'R', 5.5, 1, 100),
                (17, 13, 'Quebra', 'S', 'D', 4, 1, null);)");
        db::Query q;
        abrir(q);
        QCOMPARE(linhas(q, {"ID_GRUPO", "CODIGO_PRODUTO", "SEQUENCIAL_PRODUTO", "DESCRICAO_PRODUTO",
                            "PESO", "RENDIMENTO", "ORDENA_GRUPO"}),
                 QStringList({"16||||0|5.5|1", "17||||0|0|2"}));
    }
};

QTEST_GUILESS_MAIN(TestQSubRelatorioContrato)
#include "tst_q_subrelatorio_contrato.moc"
