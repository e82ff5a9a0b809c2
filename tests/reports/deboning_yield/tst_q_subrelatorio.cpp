// The production query: what came out of deboning for one family and operation, with its
// yields, weighted targets and variations, on small hand-built plants.
#include <QtTest>

#include "core/format_settings.h"
#include "production_fixture.h"

using namespace norva;

namespace {

using deboning_yield::Filtros;
using producao::campo;
using producao::campos;
using producao::coluna;
using producao::comFiltro;
using producao::comGrupo;
using producao::Execucao;
using producao::linha;
using producao::lote;
using producao::num;
using producao::pesagem;

// The production plant (producao::kPlanta) with lot parameters 4 production not for yield
// and 5 production of another origin, and raw materials 900 and 901.
const QString kBase = QString::fromUtf8(producao::kPlanta) + QStringLiteral(R"(
insert into norva_pcp.parametro_lote (id_parametro_lote, numero_lote, origem, rendimento,
    sobra_producao, codigo_empresa) values (4, 400, 'P', 0, 0, 1), (5, 500, 'C', 1, 0, 1);
insert into norva_ven.produto (sequencial_produto, codigo_produto, descricao) values
    (900, 9000, 'Quarto Dianteiro'), (901, 9001, 'Quarto Traseiro');
)");

// Parent group 10 with groups 10.1 and 10.2 (products), group 15 (by-products), all of
// family 10 and measured from produced lots.
const char* kGrupos = R"(
insert into norva_pcp.grupo (id_grupo, codigo_grupo, descricao, tipo_grupo,
    apuracao_rendimento, rendimento_padrao, id_familia) values
    (10, 10, 'Carnes do Dianteiro', 'P', 'P', 60, 1),
    (11, 10.1, 'Cortes Exportação', 'P', 'P', 40, 1),
    (12, 10.2, 'Cortes Mercado Interno', 'P', null, 20, 1),
    (13, 15, 'Ossos', 'S', 'P', 10, 1);
)";

// Builds the insert for one product of group `grupo` with its own target `meta` and a reprocessing
// target fixed at 35, the value productTarget expects for operations R and C. A group id with no
// norva_pcp.grupo row, like the 0 used in ordering, leaves the product without a group.
QString produto(int seq, int codigo, const QString& descricao, int grupo, double meta = 0) {
    return QStringLiteral(
               "insert into norva_ven.produto (sequencial_produto, codigo_produto, "
               "descricao, id_grupo, rendimento_padrao, rendimento_reprocesso) "
               "values (%1, %2, '%3', %4, %5, 35);\n")
        .arg(seq)
        .arg(codigo)
        .arg(descricao)
        .arg(grupo)
        .arg(num(meta));
}

// Opens the production query for family 10, operation P, November 2026, company 1, or the
// run `execucao` changes.
void abrir(db::Query& q, const Execucao& execucao = {}) {
    // Every test in this class opens the production query through here; the default run is the one
    // the comment above describes, and a test passes an Execucao only to change part of it.
    producao::abrir(q, false, execucao);
}

}  // namespace

// Registers db::Value as a Qt meta type so it can be a QTest data column, as in
// weightedTargets_data, and be read back with QFETCH.
Q_DECLARE_METATYPE(norva::db::Value)

class TestQSubRelatorio : public QObject {
    Q_OBJECT

  private slots:
    // Resets the shared format settings, so the number text that coluna and campos compare does
    // not depend on settings left by other code.
    void initTestCase() { core::formatSettings() = core::FormatSettings(); }

    // With no produced lots the query returns zero rows but still exposes all its columns, in this
    // order.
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
                "APURACAO_RENDIMENTO,CODIGO_FAMILIA,NOME_FAMILIA,ID_GRUPO,CODIGO_GRUPO,GRUPO,"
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
                "PECAS_PROD_COND,PESO_PROD_COND"));
        QCOMPARE(q.recordCount(), 0);
    }

    // Raw material per group, parent group, type and family: returns subtracted, a net
    // weight below zero kept, leftover lots and other orders left out, and a raw material
    // feeding several groups counted once where the groups share a total.
    void inputs() {
        PlantFixture plant;
        plant.exec(kBase);
        plant.exec(kGrupos);
        // Lot entries 501 to 503 use lot parameter 3 and 504 uses parameter 2, which the weighing
        // comments below call a leftover lot. Returns total 30 kg on entry 501 and 40 + 20 = 60 kg
        // on entry 503. Order 2 is in the period but not in key 1; order 3 is in key 1 but has
        // operation R, while the run uses P.
        plant.exec(R"(
            insert into norva_pcp.grupo (id_grupo, codigo_grupo, descricao, tipo_grupo,
                apuracao_rendimento, id_familia) values (14, 16, 'Sebo', 'S', 'P', 1);
            -- 900 feeds 10.1 and 10.2 (one parent); 901 feeds 10.1 (listed twice) and 15.
            insert into norva_pcp.grupo_materia_prima values
                (900, 11), (900, 12), (901, 11), (901, 11), (901, 13);
            insert into norva_pcp.lote_entrada (id_lote_entrada, id_parametro_lote) values
                (501, 3), (502, 3), (503, 3), (504, 2);
            insert into norva_pec.entrada_desossa_retorno values
                (1, 501, 30), (2, 503, 40), (3, 503, 20);
            insert into norva_pcp.tabela_pcp (id_tabela_pcp, operacao, origem, id_familia,
                id_linha_producao, data_programacao) values
                (2, 'P', 'P', 1, 1, '2026-11-10'), (3, 'R', 'P', 1, 1, '2026-11-10');
            insert into norva_pcp.ordem_producao values (2, 2, 1, null), (3, 3, 1, null);
            insert into norva.clausula_in (chave, numero) values (1, 3);
        )");
        // Weighing 5 drops out for its lot, weighing 6 for its order and weighing 7 for its
        // operation. The four that remain make up the family's 390 kg.
        plant.exec(pesagem(1, 900, 100, "501") + pesagem(2, 900, 200) +
                   pesagem(3, 901, 130, "502") + pesagem(4, 901, 50, "503") +
                   pesagem(5, 900, 40, "504") +       // a leftover lot: not raw material
                   pesagem(6, 900, 999, "null", 2) +  // order outside the filter
                   pesagem(7, 900, 77, "null", 3));   // another operation
        plant.exec(produto(100, 1001, "Picanha", 11) + produto(101, 1002, "Acém", 12) +
                   produto(102, 1003, "Osso", 13) + produto(103, 1004, "Sebo", 14));
        plant.exec(lote(1, 100, 39) + lote(2, 101, 10) + lote(3, 102, 10) + lote(4, 103, 10));
        db::Query q;
        abrir(q);
        // 900: 70 + 200 in 2 weighings; 901: 130 + (50 - 60) in 2 weighings. Group 10.1 is
        // fed by both, 10.2 by 900, 15 by 901, 16 by none.
        const QStringList nomes = {"QUANTIDADE_ENT_GP",     "PESO_GP_ENT",
                                   "QUANTIDADE_ENT_GP_PAI", "QUANTIDADE_ENT_TIPO_GP",
                                   "QUANTIDADE_TOTAL_ENT",  "PESO_TOTAL_ENT"};
        QStringList entradas;
        for (const int codigo : {1001, 1002, 1003, 1004}) {
            QVERIFY(linha(q, codigo));
            entradas << campos(q, nomes);
        }
        // 10.1 is fed by both raw materials: 4 weighings and 270 + 120 = 390 kg, with 901's double
        // mapping counted once. 10.2 gets 900's 2 weighings and 270 kg. Parent 10 counts 4,
        // because 900 feeds both its groups but is counted once. Group 15's 2 weighings are also
        // its parent's and its type's count. Group 16, fed by nothing, gets nulls in its group,
        // parent and type columns but still carries the family totals.
        QCOMPARE(entradas, QStringList({"4|390|4|4|4|390", "2|270|4|4|4|390", "2|120|2|2|4|390",
                                        "||||4|390"}));
        QVERIFY(linha(q, 1001));
        // 9.75 is product 1001's 39 kg lot over the 4 input weighings of its group.
        QCOMPARE(campo(q, "PESO_MEDIO_PC_ENT"), 9.75);
    }

    // 1000 kg of raw material in the family, 400 kg of it feeding the line's group: a
    // product's yield is against its group's input, a by-product's against the family's.
    // With no raw material mapped to any group, both fall back to the family's input.
    void yields_data() {
        // Raw material 900 gives 400 kg and 901 gives 600 kg, 1000 kg in all, and each product has
        // one 100 kg lot. Mapping 900 to groups 11 and 13 feeds 10.1 and 15 with 400 kg each: 100
        // / 400 = 25 % against the group, 100 / 1000 = 10 % against the family.
        QTest::addColumn<QString>("mapa");
        QTest::addColumn<double>("corteProduto");
        QTest::addColumn<double>("corteSubproduto");
        QTest::newRow("group fed by 400 kg")
            << "insert into norva_pcp.grupo_materia_prima values (900, 11), (900, 13);" << 25.0
            << 25.0;
        QTest::newRow("no group fed") << "" << 10.0 << 10.0;
    }
    void yields() {
        QFETCH(QString, mapa);
        QFETCH(double, corteProduto);
        QFETCH(double, corteSubproduto);
        PlantFixture plant;
        plant.exec(kBase);
        plant.exec(kGrupos);
        if (!mapa.isEmpty())
            plant.exec(mapa);
        plant.exec(pesagem(1, 900, 400) + pesagem(2, 901, 600));
        plant.exec(produto(100, 1001, "Picanha", 11) + produto(102, 1003, "Osso", 13));
        plant.exec(lote(1, 100, 100) + lote(2, 102, 100));
        db::Query q;
        abrir(q);
        QVERIFY(linha(q, 1001));
        // TIPO follows the group's tipo_grupo, P giving PRODUTO and S giving SUB-PRODUTO. Here
        // only the product row carries a TIPO_LABEL.
        QCOMPARE(q.fieldByName("TIPO").toString(), QStringLiteral("PRODUTO"));
        QCOMPARE(q.fieldByName("TIPO_LABEL").toString(), QStringLiteral("PRODUTO"));
        QCOMPARE(campo(q, "PESO_TOTAL_ENT"), 1000.0);
        QCOMPARE(campo(q, "RENDIMENTO_CORTE"), corteProduto);
        QCOMPARE(campo(q, "RENDIMENTO_TOTAL"), 10.0);
        // RENDIMENTO takes the cut yield on a product row and the total yield on a by-product row.
        QCOMPARE(campo(q, "RENDIMENTO"), corteProduto);
        QVERIFY(linha(q, 1003));
        QCOMPARE(q.fieldByName("TIPO").toString(), QStringLiteral("SUB-PRODUTO"));
        QVERIFY(q.fieldByName("TIPO_LABEL").isNull());
        QCOMPARE(campo(q, "RENDIMENTO_CORTE"), corteSubproduto);
        QCOMPARE(campo(q, "RENDIMENTO_TOTAL"), 10.0);
        QCOMPARE(campo(q, "RENDIMENTO"), 10.0);
        // PESO_TOTAL_PRODUCAO adds both 100 kg lots. The by-product type's 100 of 1000 kg gives
        // RENDIMENTO_TIPO_TOTAL 10, and QUEBRA_TIPO_TOTAL is the remaining 100 − 10 = 90.
        QCOMPARE(campo(q, "PESO_TOTAL_PRODUCAO"), 200.0);
        QCOMPARE(campo(q, "RENDIMENTO_TIPO_TOTAL"), 10.0);
        QCOMPARE(campo(q, "QUEBRA_TIPO_TOTAL"), 90.0);
    }

    // 53.294 kg of 160 kg is 33.30875 %: a decimal half, which a binary double holds as
    // 33.308749999…; the yield rounds up as a calculator does.
    void roundsAsACalculator() {
        PlantFixture plant;
        plant.exec(kBase);
        plant.exec(kGrupos);
        plant.exec("insert into norva_pcp.grupo_materia_prima values (900, 11);");
        plant.exec(pesagem(1, 900, 160) + produto(100, 1001, "Picanha", 11) + lote(1, 100, 53.294));
        db::Query q;
        abrir(q);
        QVERIFY(linha(q, 1001));
        // The cut yield keeps four decimals, so 33.30875 becomes 33.3088.
        QCOMPARE(campo(q, "RENDIMENTO_CORTE"), 33.3088);
    }

    // Production 80 kg in two lots, the period's leftover 10 kg, 20 kg of leftover made
    // earlier and read now, 5 kg condemned: the yield weighs 70 kg; condemnations show only
    // in their own columns. A line without leftovers or condemnations shows zeros.
    void productionSplit() {
        PlantFixture plant;
        plant.exec(kBase);
        plant.exec(kGrupos);
        plant.exec(R"(
            insert into norva_pcp.tabela_pcp (id_tabela_pcp, operacao, origem, id_familia,
                id_linha_producao, data_programacao) values (9, 'P', 'P', 1, 1, '2026-10-20');
            -- The second condemnation falls outside the period.
            insert into norva_pcp.movimento_condenacao values
                (1, 100, 1, '2026-11-12', 1, 5), (2, 100, 1, '2026-12-01', 1, 7);
        )");
        plant.exec(produto(100, 1001, "Picanha", 11) + produto(101, 1002, "Acém", 12));
        // Lots 1 and 2 are the 80 kg produced. Lot 3 is the period's 10 kg leftover (lot parameter
        // 2), and lot 4 is the 20 kg leftover programmed under October's tabela_pcp row 9. Lot 5
        // belongs to product 1002.
        plant.exec(lote(1, 100, 50, 10) + lote(2, 100, 30, 6) + lote(3, 100, 10, 2, 2) +
                   lote(4, 100, 20, 4, 2, 9) + lote(5, 101, 40, 8));
        // Raw material 200 kg; the weighing of leftover lot 4 is not raw material.
        plant.exec(pesagem(1, 900, 200) + pesagem(2, 100, 20, "4"));
        db::Query q;
        abrir(q);
        QVERIFY(linha(q, 1001));
        const QStringList nomes = {"CAIXAS",
                                   "PECAS",
                                   "PESO",
                                   "CAIXAS_PRODUZIDAS",
                                   "PECAS_PRODUZIDAS",
                                   "PESO_PRODUZIDAS",
                                   "CAIXAS_SOBRA_PERIODO",
                                   "PECAS_SOBRA_PERIODO",
                                   "PESO_SOBRA_PERIODO",
                                   "CAIXAS_SOBRA_ANTERIOR",
                                   "PECAS_SOBRA_ANTERIOR",
                                   "PESO_SOBRA_ANTERIOR",
                                   "CAIXAS_CONDENACAO",
                                   "PECAS_CONDENACAO",
                                   "PESO_CONDENACAO",
                                   "CAIXAS_PROD_COND",
                                   "PECAS_PROD_COND",
                                   "PESO_PROD_COND"};
        // The yield columns 2|14|70 are production plus the period's leftover minus the leftover
        // carried in: 2 + 1 − 1 boxes, 16 + 2 − 4 pieces, 80 + 10 − 20 kg. The last three columns
        // add the November condemnation to them, giving 3 boxes, 15 pieces and 75 kg.
        QCOMPARE(campos(q, nomes), QStringLiteral("2|14|70|2|16|80|1|2|10|1|4|20|1|1|5|3|15|75"));
        QCOMPARE(campo(q, "NUMERO_LOTE"), 200.0);
        QCOMPARE(campo(q, "CODIGO_EMPRESA"), 1.0);
        QCOMPARE(campo(q, "ID_LINHA_PRODUCAO"), 1.0);
        QCOMPARE(campo(q, "PESO_TOTAL_ENT"), 200.0);
        QCOMPARE(campo(q, "PESO_MEDIO_PC"), 4.375);  // 70 kg over 16 pieces produced
        // 70 kg over 2 boxes.
        QCOMPARE(campo(q, "PESO_MEDIO_CX"), 35.0);
        QVERIFY(linha(q, 1002));
        // Product 1002 has only lot 5, so its yield and produced columns agree, and the leftover
        // and condemnation columns hold zeros rather than nulls.
        QCOMPARE(campos(q, nomes), QStringLiteral("1|8|40|1|8|40|0|0|0|0|0|0|0|0|0|1|8|40"));
        QCOMPARE(campo(q, "NUMERO_LOTE"), 100.0);
    }

    // Leftovers carried in are the leftover lots the run's own weighings read: a weighing of
    // the same lot by an order outside the run, or of a lot that is no leftover, adds nothing.
    void leftoversCarriedIn() {
        PlantFixture plant;
        plant.exec(kBase);
        plant.exec(kGrupos);
        plant.exec(R"(
            insert into norva_pcp.tabela_pcp (id_tabela_pcp, operacao, origem, id_familia,
                id_linha_producao, data_programacao) values (9, 'P', 'P', 1, 1, '2026-10-20');
            insert into norva_pcp.ordem_producao values (2, 9, 1, null);
        )");
        plant.exec(produto(100, 1001, "Picanha", 11));
        // Lot 4 is a leftover (parameter 2) and lot 6 is not (parameter 1); both come from
        // October's tabela_pcp row 9, which production order 2 points at and key 1 does not list.
        plant.exec(lote(1, 100, 50, 10) + lote(4, 100, 20, 4, 2, 9) + lote(6, 100, 30, 5, 1, 9));
        plant.exec(pesagem(1, 900, 200) + pesagem(2, 100, 20, "4") + pesagem(3, 100, 20, "4", 2) +
                   pesagem(4, 100, 30, "6"));
        db::Query q;
        abrir(q);
        QVERIFY(linha(q, 1001));
        // Weighings 2 and 3 both read lot 4, but weighing 3 names order 2, outside the run, so 20
        // kg is counted once rather than 40. Weighing 4 reads lot 6, which adds nothing.
        QCOMPARE(
            campos(q, {"CAIXAS_SOBRA_ANTERIOR", "PECAS_SOBRA_ANTERIOR", "PESO_SOBRA_ANTERIOR"}),
            QStringLiteral("1|4|20"));
    }

    // Which produced lots count, and the run's filters on them.
    void lotsThatCount_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<Execucao>("filtros");
        QTest::addColumn<double>("peso");  // -1: no line for the product
        // The tabela_pcp rows for the order cases: 2 is in the period but outside key 1, 3 has
        // operation R, 4 is programmed on December 1, and 5 names mother order 7. Key 1 lists 3, 4
        // and 5, so the list is not what excludes them.
        const QString ordens = R"(
            insert into norva_pcp.tabela_pcp (id_tabela_pcp, operacao, origem, id_familia,
                id_linha_producao, data_programacao, id_tabela_pcp_mae) values
                (2, 'P', 'P', 1, 1, '2026-11-10', null), (3, 'R', 'P', 1, 1, '2026-11-10', null),
                (4, 'P', 'P', 1, 1, '2026-12-01', null), (5, 'P', 'P', 1, 1, '2026-11-10', 7);
            insert into norva.clausula_in (chave, numero) values (1, 3), (1, 4), (1, 5);)";
        // The cancelled lot has cancelado 1, production at 08:00 on the 10th and the given
        // cancellation time. 20:00 on the 13th is 3.5 days later and drops the lot; 08:00 on the
        // 14th is 4 days later and keeps it.
        const auto cancelado = [](const char* cancelamento) {
            return QStringLiteral(
                       "insert into norva_pcp.lote_entrada (id_lote_entrada, sequencial_produto, "
                       "id_parametro_lote, codigo_almoxarifado, id_tabela_pcp, quantidade, "
                       "peso, cancelado, data_cancelamento, data_producao) values (1, 100, 1, "
                       "1, 1, 1, 25, 1, '%1', '2026-11-10 08:00:00');")
                .arg(QLatin1String(cancelamento));
        };
        const QString normal = lote(1, 100, 25);
        QTest::newRow("counted") << normal << Execucao() << 25.0;
        QTest::newRow("cancelled 3.5 days after")
            << cancelado("2026-11-13 20:00:00") << Execucao() << -1.0;
        QTest::newRow("cancelled 4 days after")
            << cancelado("2026-11-14 08:00:00") << Execucao() << 25.0;
        // This row and the next edit lote()'s SQL text by plain string replacement, so they depend
        // on its exact column order and spacing. A replacement that matches nothing leaves a
        // normal, counted lot, and the row then fails.
        QTest::newRow("cancellation flag null")
            << QString(normal).replace(", 0, '2026", ", null, '2026") << Execucao() << -1.0;
        QTest::newRow("warehouse of another company")
            << QString(normal).replace("values (1, 100, 1, 1,", "values (1, 100, 1, 2,")
            << Execucao() << -1.0;
        QTest::newRow("lot not for yield") << lote(1, 100, 25, 1, 4) << Execucao() << -1.0;
        QTest::newRow("lot of another origin") << lote(1, 100, 25, 1, 5) << Execucao() << -1.0;
        QTest::newRow("order outside the filter")
            << ordens + lote(1, 100, 25, 1, 1, 2) << Execucao() << -1.0;
        // Order 1 gets a second key-1 row, and the lot still counts once, at 25 kg.
        QTest::newRow("order listed twice in the filter")
            << normal + "insert into norva.clausula_in (chave, numero) values (1, 1);" << Execucao()
            << 25.0;
        QTest::newRow("order of another operation")
            << ordens + lote(1, 100, 25, 1, 1, 3) << Execucao() << -1.0;
        // With the run's OPERACAO set to R, order 3 takes part and its lot counts.
        QTest::newRow("order of the other operation's run")
            << ordens + lote(1, 100, 25, 1, 1, 3) << comGrupo({{"OPERACAO", db::Value("R")}})
            << 25.0;
        QTest::newRow("programmed after the period")
            << ordens + lote(1, 100, 25, 1, 1, 4) << Execucao() << -1.0;
        QTest::newRow("lot filter matches") << normal << comFiltro(&Filtros::lote, 100) << 25.0;
        QTest::newRow("lot filter differs") << normal << comFiltro(&Filtros::lote, 101) << -1.0;
        QTest::newRow("mother order matches")
            << ordens + lote(1, 100, 25, 1, 1, 5) << comFiltro(&Filtros::opMae, 7) << 25.0;
        QTest::newRow("mother order differs") << normal << comFiltro(&Filtros::opMae, 7) << -1.0;
        QTest::newRow("another line") << normal << comFiltro(&Filtros::linha, 2) << -1.0;
        QTest::newRow("another company") << normal << comFiltro(&Filtros::empresa, 2) << -1.0;
        QTest::newRow("all companies") << normal << comFiltro(&Filtros::empresa, 0) << 25.0;
        QTest::newRow("another family")
            << normal << comGrupo({{"CODIGO_FAMILIA", db::Value(20)}}) << -1.0;
        // Switching group 11 to stock measurement ('M') takes its product's produced lots out,
        // which stockEntries also relies on.
        QTest::newRow("group measured by stock")
            << normal + "update norva_pcp.grupo set apuracao_rendimento = 'M' where id_grupo = 11;"
            << Execucao() << -1.0;
    }
    void lotsThatCount() {
        QFETCH(QString, sql);
        QFETCH(Execucao, filtros);
        QFETCH(double, peso);
        PlantFixture plant;
        plant.exec(kBase);
        plant.exec(kGrupos);
        plant.exec(produto(100, 1001, "Picanha", 11));
        plant.exec(sql);
        db::Query q;
        abrir(q, filtros);
        // A lot that does not count leaves no row for product 1001 at all, rather than a row with
        // zero weight; each counted lot makes one box.
        if (peso < 0) {
            QVERIFY(!linha(q, 1001));
        } else {
            QVERIFY(linha(q, 1001));
            QCOMPARE(campo(q, "PESO"), peso);
            QCOMPARE(campo(q, "CAIXAS"), 1.0);
        }
    }

    // A product's target: the group's weighted target when the function has a value for
    // it, else the product's own (the reprocessing one for operations R and C).
    void productTarget_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<double>("metaProduto");
        QTest::addColumn<double>("metaGrupo");
        // Product 1001 has its own target of 50 and a reprocessing target of 35. Its group 10.1
        // has standard 40, which stays as RENDIMENTO_PADRAO_GRUPO unless the weighted-target row
        // for group 11 has a value.
        QTest::newRow("own target") << ""
                                    << "P" << 50.0 << 40.0;
        QTest::newRow("weighted target")
            << "insert into norva_pcp.ppl_meta_redimento_ponderada values (11, 45);"
            << "P" << 45.0 << 45.0;
        QTest::newRow("weighted target without a value")
            << "insert into norva_pcp.ppl_meta_redimento_ponderada values (11, null);"
            << "P" << 50.0 << 40.0;
        QTest::newRow("reprocessing") << ""
                                      << "R" << 35.0 << 40.0;
        QTest::newRow("reclassification C") << ""
                                            << "C" << 35.0 << 40.0;
        QTest::newRow("other reclassification") << ""
                                                << "X" << 50.0 << 40.0;
    }
    void productTarget() {
        QFETCH(QString, sql);
        QFETCH(QString, operacao);
        QFETCH(double, metaProduto);
        QFETCH(double, metaGrupo);
        PlantFixture plant;
        plant.exec(kBase);
        plant.exec(kGrupos);
        // Every tabela_pcp row takes the row's operation, and the run below opens with the same
        // OPERACAO, so the lot is counted whatever the operation.
        plant.exec(
            QStringLiteral("update norva_pcp.tabela_pcp set operacao = '%1';").arg(operacao));
        plant.exec(produto(100, 1001, "Picanha", 11, 50) + lote(1, 100, 25));
        if (!sql.isEmpty())
            plant.exec(sql);
        db::Query q;
        abrir(q, comGrupo({{"OPERACAO", db::Value(operacao)}}));
        QVERIFY(linha(q, 1001));
        QCOMPARE(campo(q, "RENDIMENTO_PADRAO_PRODUTO"), metaProduto);
        QCOMPARE(campo(q, "RENDIMENTO_PADRAO_GRUPO"), metaGrupo);
    }

    // Group 10.1: 60 kg with target 50 and 40 kg with target 30; group 10.2 under the same
    // parent: 100 kg with target 20; 1000 kg of raw material feeds both. Method 0 weights a
    // target by the product's share of its group, any other method (null too) by its share
    // of the parent group. Variations in kg are of the main row's raw-material weight.
    void weightedTargets_data() {
        QTest::addColumn<db::Value>("metodo");
        // Per product 1001, 1002, 1003: weighted target, variation; then group 10.1, group
        // 10.2, parent and type weighted targets and variations.
        QTest::addColumn<QList<double>>("produtos");
        QTest::addColumn<QList<double>>("grupos");
        // Method 0 weights by share of the group. For 1001, 60 of 10.1's 100 kg gives 0.6 × 50 =
        // 30, and a yield of 60 / 1000 = 6 % gives −24. For 1002, 0.4 × 30 = 12 and 4 − 12 = −8.
        // 1003 is all of 10.2, so its target is 20 against a yield of 10, giving −10. The groups
        // add up their products: 42 against 10 is −32. Parent and type are 42 + 20 = 62 against
        // 20, giving −42.
        QTest::newRow("method 0") << db::Value(0) << QList<double>{30, -24, 12, -8, 20, -10}
                                  << QList<double>{42, -32, 20, -10, 62, -42, 62, -42};
        // Method 1 weights by share of the parent's 200 kg: 60/200 × 50 = 15, 40/200 × 30 = 6 and
        // 100/200 × 20 = 10, giving −9, −2 and 0. 10.1 is 21 (−11), 10.2 is 10 (0), and parent and
        // type are 31 against 20 (−11). A null method gives the same figures.
        QTest::newRow("method 1") << db::Value(1) << QList<double>{15, -9, 6, -2, 10, 0}
                                  << QList<double>{21, -11, 10, 0, 31, -11, 31, -11};
        QTest::newRow("method null") << db::Value() << QList<double>{15, -9, 6, -2, 10, 0}
                                     << QList<double>{21, -11, 10, 0, 31, -11, 31, -11};
    }
    void weightedTargets() {
        QFETCH(db::Value, metodo);
        QFETCH(QList<double>, produtos);
        QFETCH(QList<double>, grupos);
        PlantFixture plant;
        plantaPonderada(plant);
        db::Query q;
        // The run's PESO_TOTAL of 500 kg is the base for the kg variations: 1 % of 500 is 5 kg, so
        // each kg column is its percentage times 5.
        abrir(q, {comFiltro(&Filtros::metodoRendimentoPonderado, metodo).filtros,
                  {{"PESO_TOTAL", db::Value(500.0)}}});
        const QList<int> codigos = {1001, 1002, 1003};
        for (int i = 0; i < codigos.size(); ++i) {
            QVERIFY(linha(q, codigos[i]));
            QCOMPARE(campo(q, "RENDIMENTO_PONDERADO_PRODUTO"), produtos[2 * i]);
            QCOMPARE(campo(q, "VARIACAO_PRODUTO_PERCENTUAL"), produtos[2 * i + 1]);
            QCOMPARE(campo(q, "VARIACAO_PRODUTO_KG"), produtos[2 * i + 1] * 5);
            // Products 1001 and 1002 share group 10.1's figures at index 0; 1003 uses 10.2's at
            // index 2.
            const int g = i < 2 ? 0 : 2;
            QCOMPARE(campo(q, "RENDIMENTO_PONDERADO_GRUPO"), grupos[g]);
            QCOMPARE(campo(q, "VARIACAO_GRUPO_PERCENTUAL"), grupos[g + 1]);
            QCOMPARE(campo(q, "VARIACAO_GRUPO_KG"), grupos[g + 1] * 5);
            QCOMPARE(campo(q, "RENDIMENTO_PONDERADO_GRUPO_PAI"), grupos[4]);
            QCOMPARE(campo(q, "VARIACAO_GRUPO_PAI_PERCENTUAL"), grupos[5]);
            QCOMPARE(campo(q, "VARIACAO_GRUPO_PAI_KG"), grupos[5] * 5);
            QCOMPARE(campo(q, "RENDIMENTO_PONDERADO_TIPO"), grupos[6]);
            QCOMPARE(campo(q, "VARIACAO_TIPO_PERCENTUAL"), grupos[7]);
            QCOMPARE(campo(q, "VARIACAO_TIPO_KG"), grupos[7] * 5);
        }
    }

    // The same plant: totals, averages and yields of group, parent group and type.
    void groupFigures() {
        PlantFixture plant;
        plantaPonderada(plant);
        // A group with the parent's code in another family, with a lower id.
        plant.exec(R"(insert into norva_pcp.grupo (id_grupo, codigo_grupo, descricao, tipo_grupo,
            id_familia) values (5, 10, 'Carnes Suínas', 'P', 2);)");
        db::Query q;
        abrir(q);
        QCOMPARE(coluna(q, "CODIGO_PRODUTO"), QStringList({"1001", "1002", "1003"}));
        // Group codes come padded to six characters. Parent 10's description comes from family 1's
        // group, although group 5 in family 2 has the same code and a lower id.
        QCOMPARE(coluna(q, "CODIGO_GRUPO"), QStringList({"  10.1", "  10.1", "  10.2"}));
        QCOMPARE(coluna(q, "GRUPO_PAI"), QStringList({"10", "10", "10"}));
        QCOMPARE(coluna(q, "DESCRICAO_GRUPO_PAI"),
                 QStringList(3, QStringLiteral("Carnes do Dianteiro")));
        QCOMPARE(coluna(q, "QTDE_GRUPOS"), QStringList({"2", "2", "2"}));
        // REPETICAO_GRUPO_PAI counts the rows seen so far under the parent, 1 to 3, while
        // QTDE_GRUPOS counts its 2 distinct groups.
        QCOMPARE(coluna(q, "REPETICAO_GRUPO_PAI"), QStringList({"1", "2", "3"}));
        // These are the yields of 60, 40 and 100 kg against 1000 kg; both rows of 10.1 show the
        // group's 10.
        QCOMPARE(coluna(q, "RENDIMENTO"), QStringList({"6", "4", "10"}));
        QCOMPARE(coluna(q, "RENDIMENTO_GRUPO"), QStringList({"10", "10", "10"}));
        QCOMPARE(coluna(q, "PESO_TOTAL_GRUPO"), QStringList({"100", "100", "100"}));
        // 100 kg over 20 and 25 produced pieces, 200 kg over 45; 4 input weighings.
        QCOMPARE(coluna(q, "PESO_MEDIO_PC_GRUPO"), QStringList({"5", "5", "4"}));
        // Each group has 2 lots, so 100 / 2 = 50 kg per box; 25 is 100 kg over the 4 input
        // weighings.
        QCOMPARE(coluna(q, "PESO_MEDIO_CX_GRUPO"), QStringList({"50", "50", "50"}));
        QCOMPARE(coluna(q, "PESO_MEDIO_PC_ENT_GRUPO"), QStringList({"25", "25", "25"}));
        QVERIFY(linha(q, 1003));
        QCOMPARE(campo(q, "PESO_TOTAL_GRUPO_PAI"), 200.0);
        QCOMPARE(campo(q, "PESO_TOTAL_TIPO"), 200.0);
        QCOMPARE(campo(q, "PESO_TOTAL_PRODUCAO"), 200.0);
        // 200 of 1000 kg is 20 %, and QUEBRA_TIPO_TOTAL is 100 − 20.
        QCOMPARE(campo(q, "RENDIMENTO_GRUPO_PAI"), 20.0);
        QCOMPARE(campo(q, "RENDIMENTO_TIPO_TOTAL"), 20.0);
        QCOMPARE(campo(q, "QUEBRA_TIPO_TOTAL"), 80.0);
        // 200 kg over 45 pieces shows here as 4.444, three decimals, while PESO_MEDIO_PC_ENT_GERAL
        // is compared with the full quotient. The parent's and type's entry averages of 50 are 200
        // kg over the 4 weighings.
        QCOMPARE(campo(q, "PESO_MEDIO_PC_GRUPO_PAI"), 4.444);
        QCOMPARE(campo(q, "PESO_MEDIO_PC_TIPO"), 4.444);
        QCOMPARE(campo(q, "PESO_MEDIO_PC_GERAL"), 50.0);  // over the input weighings
        QCOMPARE(campo(q, "PESO_MEDIO_PC_ENT_GERAL"), 200.0 / 45);
        QCOMPARE(campo(q, "PESO_MEDIO_CX_GRUPO_PAI"), 50.0);
        QCOMPARE(campo(q, "PESO_MEDIO_CX_TIPO"), 50.0);
        QCOMPARE(campo(q, "PESO_MEDIO_CX_GERAL"), 50.0);
        QCOMPARE(campo(q, "PESO_MEDIO_PC_ENT_GRUPO_PAI"), 50.0);
        QCOMPARE(campo(q, "PESO_MEDIO_PC_ENT_TIPO"), 50.0);
    }

    // A product without a target has no variation of its own, but its whole yield enters
    // the group's variation.
    void zeroTarget() {
        PlantFixture plant;
        plant.exec(kBase);
        plant.exec(kGrupos);
        plant.exec("insert into norva_pcp.grupo_materia_prima values (900, 11);");
        // Group 10.1 holds 60 kg with target 50 and 40 kg with target 0, and 1000 kg of raw
        // material feeds it.
        plant.exec(pesagem(1, 900, 1000) + produto(100, 1001, "Picanha", 11, 50) +
                   produto(101, 1002, "Aparas", 11, 0) + lote(1, 100, 60) + lote(2, 101, 40));
        db::Query q;
        abrir(q);
        QVERIFY(linha(q, 1002));
        QCOMPARE(campo(q, "RENDIMENTO"), 4.0);
        // 1002's weighted target is 0.4 × 0 = 0. Its own variation columns are null, yet the group
        // still adds its 4 − 0 to the group variation.
        QCOMPARE(campo(q, "RENDIMENTO_PONDERADO_PRODUTO"), 0.0);
        QVERIFY(q.fieldByName("VARIACAO_PRODUTO_PERCENTUAL").isNull());
        QVERIFY(q.fieldByName("VARIACAO_PRODUTO_KG").isNull());
        QCOMPARE(campo(q, "VARIACAO_GRUPO_PERCENTUAL"), -20.0);  // (6 - 30) + (4 - 0)
        QVERIFY(linha(q, 1001));
        QCOMPARE(campo(q, "VARIACAO_PRODUTO_PERCENTUAL"), -24.0);
        QCOMPARE(campo(q, "VARIACAO_GRUPO_PERCENTUAL"), -20.0);
    }

    // A standard-yield group (R) carries its standard as its yield and nothing else; a
    // complementary group (D) carries zeros; both come after the measured groups of their
    // type whatever their codes, and the standard still enters the type's yield.
    void standardAndComplementaryGroups() {
        PlantFixture plant;
        plant.exec(kBase);
        plant.exec(kGrupos);
        // Group 16 (R, standard 5.5) names product 110 and has no lot. Group 17 (D) has no product
        // or lot. Group 18 belongs to family 2 and does not show.
        plant.exec(R"(
            insert into norva_ven.produto (sequencial_produto, codigo_produto, descricao)
                values (110, 1101, 'Sebo Padrão');
            insert into norva_pcp.grupo (id_grupo, codigo_grupo, descricao, tipo_grupo,
                apuracao_rendimento, rendimento_padrao, id_familia, sequencial_produto) values
                (16, 14, 'Sebo - Rendimento Padrão', 'S', 'R', 5.5, 1, 110),
                (17, 13, 'Quebra', 'S', 'D', 4, 1, null),
                (18, 14.5, 'Sebo Suíno', 'S', 'R', 3, 2, null);
        )");
        plant.exec(pesagem(1, 900, 1000) + produto(102, 1003, "Osso", 13, 10) + lote(1, 102, 30));
        db::Query q;
        abrir(q);
        // The measured group 13 (code 15) comes first, then 16 (code 14) and 17 (code 13), against
        // the order of their codes; ORDENA_GRUPO holds that rank.
        QCOMPARE(coluna(q, "ID_GRUPO"), QStringList({"13", "16", "17"}));
        QCOMPARE(coluna(q, "ORDENA_GRUPO"), QStringList({"0", "1", "2"}));
        // Osso's 30 kg of 1000 is 3 %. The standard group shows its 5.5 in all three yield columns
        // with no weight, and the complementary group shows 0.
        QCOMPARE(coluna(q, "RENDIMENTO"), QStringList({"3", "5.5", "0"}));
        QCOMPARE(coluna(q, "RENDIMENTO_CORTE"), QStringList({"3", "5.5", "0"}));
        QCOMPARE(coluna(q, "RENDIMENTO_TOTAL"), QStringList({"3", "5.5", "0"}));
        QCOMPARE(coluna(q, "PESO"), QStringList({"30", "0", "0"}));
        QCOMPARE(coluna(q, "CAIXAS"), QStringList({"1", "0", "0"}));
        QCOMPARE(coluna(q, "RENDIMENTO_PADRAO_PRODUTO"), QStringList({"10", "0", "0"}));
        QCOMPARE(coluna(q, "RENDIMENTO_PADRAO_GRUPO"), QStringList({"10", "5.5", "4"}));
        QCOMPARE(coluna(q, "RENDIMENTO_PONDERADO_PRODUTO"), QStringList({"10", "0", "0"}));
        QCOMPARE(coluna(q, "RENDIMENTO_PONDERADO_TIPO"), QStringList({"10", "0", "0"}));
        QCOMPARE(coluna(q, "VARIACAO_PRODUTO_PERCENTUAL"), QStringList({"-7", "0", "0"}));
        QCOMPARE(coluna(q, "VARIACAO_GRUPO_PERCENTUAL"), QStringList({"-7", "0", "0"}));
        // (3 - 10) + (5.5 - 0) + (0 - 0) on the measured line; zero on the others.
        QCOMPARE(coluna(q, "VARIACAO_TIPO_PERCENTUAL"), QStringList({"-1.5", "0", "0"}));
        // −1.5 % of the 1000 kg of raw material is −15 kg.
        QCOMPARE(coluna(q, "VARIACAO_TIPO_KG"), QStringList({"-15", "0", "0"}));
        // 3 + 5.5 + 0 = 8.5 appears on every row of the type.
        QCOMPARE(coluna(q, "RENDIMENTO_TIPO_TOTAL"), QStringList(3, QStringLiteral("8.5")));
        // Group 16's row takes product 1101 from the group's sequencial_produto 110; group 17 has
        // no product, so its code is empty.
        QCOMPARE(coluna(q, "CODIGO_PRODUTO"), QStringList({"1003", "1101", ""}));
        QCOMPARE(coluna(q, "APURACAO_RENDIMENTO"), QStringList({"P", "R", "D"}));
    }

    // Stock entries of a group measured by stock: entries of the run's orders, counted once
    // each, for the product the ledger link names when it qualifies, else the lowest.
    void stockEntries() {
        PlantFixture plant;
        plant.exec(kBase);
        plant.exec(R"(
            insert into norva_pcp.grupo (id_grupo, codigo_grupo, descricao, tipo_grupo,
                apuracao_rendimento, rendimento_padrao, id_familia, codigo_tipo_movimentacao)
                values (25, 25, 'Ossos e Sebo', 'S', 'M', 20, 1, 501);
            insert into norva_ven.produto (sequencial_produto, codigo_produto, descricao,
                id_grupo, codigo_material) values
                (50, 2501, 'Osso A', 25, 7001), (51, 2502, 'Osso B', 25, 7001),
                (52, 2503, 'Sebo', 25, 7002);
            -- Programmed late on the period's last day: stock entries take whole days.
            insert into norva_pcp.tabela_pcp (id_tabela_pcp, operacao, origem, id_familia,
                id_linha_producao, data_programacao) values
                (5, 'P', 'P', 1, 1, '2026-11-30 14:00:00');
            insert into norva.clausula_in (chave, numero) values (1, 5);
            insert into norva_mat.conta_corrente_estoque (sequencial_material, codigo_material,
                codigo_empresa, operacao, quantidade, quantidade2, data_saldo,
                codigo_tipo_movimentacao) values
                (1, 7001, 1, 'E', 100, 10, '2026-11-10', 501),
                (2, 7001, 1, 'E', 60, 6, '2026-11-10', 501),
                (3, 7002, 1, 'E', 40, 4, '2026-11-10', 510),
                (4, 7002, 1, 'S', 30, 3, '2026-11-10', 501),
                (5, 7002, 1, 'E', 25, 2, '2026-11-30', 501),
                (6, 7002, 2, 'E', 11, 1, '2026-11-10', 501),
                (7, 7002, 1, 'E', 8, 1, '2026-11-10', 501);
            insert into norva_ven.conta_corrente_produto values
                (1, 1, 1, 51), (2, 2, 1, 999), (3, 3, 1, 52), (4, 4, 1, 52), (5, 5, 5, 52),
                (6, 6, 1, 52), (7, 7, 1, 52), (8, 7, 5, 52);
            -- Entry 3 was posted when order 1 was closed.
            insert into norva_pcp.tabela_pcp_rendimento values (1, 1, 3), (2, 1, null);
        )");
        // A produced lot of a product measured by stock does not count.
        plant.exec(lote(1, 50, 70));
        db::Query q;
        abrir(q);
        // Ledger entry 2 links product 999, which is not in the group, so its 60 kg goes to 2501,
        // the lowest product of material 7001. Entry 1 goes to 2502 as linked. 2503's 33 kg is
        // entry 5 (25 kg, linked with order 5, on the 30th) plus entry 7 (8 kg, linked twice,
        // counted once). Entry 3 (type 510), entry 4 (operation S), entry 6 (company 2) and lot
        // 1's 70 kg add nothing.
        QCOMPARE(coluna(q, "CODIGO_PRODUTO"), QStringList({"2501", "2502", "2503"}));
        QCOMPARE(coluna(q, "PESO"), QStringList({"60", "100", "33"}));
        // Each entry is one box and pieces add quantidade2, so 2503 has 2 entries and 2 + 1
        // pieces.
        QCOMPARE(coluna(q, "CAIXAS"), QStringList({"1", "1", "2"}));
        QCOMPARE(coluna(q, "PECAS"), QStringList({"6", "10", "3"}));
        QCOMPARE(coluna(q, "PESO_PRODUZIDAS"), QStringList({"60", "100", "33"}));
        // Stock rows carry no company or lot number.
        QCOMPARE(coluna(q, "CODIGO_EMPRESA"), QStringList({"", "", ""}));
        QCOMPARE(coluna(q, "NUMERO_LOTE"), QStringList({"", "", ""}));
        QCOMPARE(coluna(q, "APURACAO_RENDIMENTO"), QStringList({"M", "M", "M"}));
        // All companies: entry 6 of company 2 joins product 52.
        abrir(q, comFiltro(&Filtros::empresa, 0));
        // Company 0 adds entry 6's 11 kg: 33 + 11 = 44.
        QCOMPARE(coluna(q, "PESO"), QStringList({"60", "100", "44"}));
    }

    // Products first, then by-products; measured groups by code (formatted so that 9.5
    // comes before 10.1); inside a group by numeric product code or by description.
    void ordering_data() {
        QTest::addColumn<QString>("ordem");
        QTest::addColumn<QStringList>("codigos");
        QTest::addColumn<QStringList>("repeticao");
        // By code, group 9.5's code 5 comes first, then 10.1's codes 9, 10, 20 and 100 in numeric
        // order, then 10.2's code 1. The by-products follow: group 15's 2, then 3, which has no
        // group. REPETICAO restarts at each parent: 1 for 9.5 under parent 9, then 1 to 5 under
        // parent 10.
        QTest::newRow("by code") << "C" << QStringList({"5", "9", "10", "20", "100", "1", "2", "3"})
                                 << QStringList({"1", "1", "2", "3", "4", "5", "1", "1"});
        // By description, 10.1 runs Alcatra, Alcatra, Maminha, Picanha, and of the two Alcatra
        // rows 100 comes out before 20.
        QTest::newRow("by description")
            << "R" << QStringList({"5", "100", "20", "10", "9", "1", "2", "3"})
            << QStringList({"1", "1", "2", "3", "4", "5", "1", "1"});
    }
    void ordering() {
        QFETCH(QString, ordem);
        QFETCH(QStringList, codigos);
        QFETCH(QStringList, repeticao);
        PlantFixture plant;
        plant.exec(kBase);
        plant.exec(kGrupos);
        plant.exec(R"(insert into norva_pcp.grupo (id_grupo, codigo_grupo, descricao, tipo_grupo,
            apuracao_rendimento, id_familia) values (19, 9.5, 'Miúdos', 'P', 'P', 1),
            (31, 9, 'Miúdos Ovinos', 'P', 'P', null), (30, 9, 'Miúdos Suínos', 'P', 'P', 2);)");
        // Retalho's group 0 has no row, so it becomes a product without a group.
        plant.exec(produto(201, 100, "Alcatra", 11) + produto(202, 20, "Alcatra", 11) +
                   produto(203, 10, "Maminha", 11) + produto(204, 9, "Picanha", 11) +
                   produto(205, 5, "Língua", 19) + produto(206, 1, "Acém", 12) +
                   produto(207, 2, "Osso", 13) + produto(208, 3, "Retalho", 0));
        QString lotes;
        // One 10 kg lot per product: lot i + 1 for sequencial 201 + i.
        for (int i = 0; i < 8; ++i)
            lotes += lote(i + 1, 201 + i, 10);
        plant.exec(lotes);
        db::Query q;
        abrir(q, comFiltro(&Filtros::ordenaPor, ordem.at(0)));
        QCOMPARE(coluna(q, "CODIGO_PRODUTO"), codigos);
        QCOMPARE(coluna(q, "REPETICAO_GRUPO_PAI"), repeticao);
        QVERIFY(linha(q, 5));
        // Codes pad to six characters, which puts "   9.5" before "  10.1".
        QCOMPARE(q.fieldByName("CODIGO_GRUPO").toString(), QStringLiteral("   9.5"));
        // No group with the parent's code in the family: the lowest id with that code.
        QCOMPARE(q.fieldByName("DESCRICAO_GRUPO_PAI").toString(), QStringLiteral("Miúdos Suínos"));
        // A product without a group.
        QVERIFY(linha(q, 3));
        QCOMPARE(q.fieldByName("TIPO").toString(), QStringLiteral("SUB-PRODUTO"));
        QCOMPARE(q.fieldByName("GRUPO").toString(), QStringLiteral("(SEM GRUPO)"));
        // A product without a group gets the code " 999.0" and no parent.
        QCOMPARE(q.fieldByName("CODIGO_GRUPO").toString(), QStringLiteral(" 999.0"));
        QVERIFY(q.fieldByName("GRUPO_PAI").isNull());
    }

  private:
    // Groups 10.1 (60 kg target 50, 40 kg target 30) and 10.2 (100 kg target 20) under
    // parent 10, fed by 1000 kg of raw material in 4 weighings.
    static void plantaPonderada(PlantFixture& plant) {
        plant.exec(kBase);
        plant.exec(kGrupos);
        plant.exec("insert into norva_pcp.grupo_materia_prima values (900, 11), (900, 12);");
        plant.exec(pesagem(1, 900, 250) + pesagem(2, 900, 250) + pesagem(3, 900, 250) +
                   pesagem(4, 900, 250));
        plant.exec(produto(100, 1001, "Picanha", 11, 50) + produto(101, 1002, "Alcatra", 11, 30) +
                   produto(102, 1003, "Acém", 12, 20));
        // Four 250 kg weighings of raw material 900 make the 1000 kg that feeds groups 11 and 12.
        // Group 10.2's 100 kg comes in two 50 kg lots of 12 and 13 pieces; group 10.1 has one lot
        // per product, of 12 and 8 pieces.
        plant.exec(lote(1, 100, 60, 12) + lote(2, 101, 40, 8) + lote(3, 102, 50, 12) +
                   lote(4, 102, 50, 13));
    }
};

QTEST_GUILESS_MAIN(TestQSubRelatorio)
#include "tst_q_subrelatorio.moc"
