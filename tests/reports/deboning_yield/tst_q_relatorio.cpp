// The main raw-material query, the company and line lists and the production-order filter,
// on small hand-built plants.
#include <QtTest>

#include "core/error.h"
#include "core/format_settings.h"
#include "report_fixture.h"
#include "reports/deboning_yield/report_data.h"

using namespace norva;
using deboning_yield::Filtros;
using deboning_yield::RelatorioDados;

namespace {

// One company, one deboning line, family 10 with group 10 "Dianteiro", production order 1
// (operation P) and order 2 (operation R) programmed on 2026-11-10.
const char* kBase = R"(
insert into norva_fis.empresa values (1, 'Frigorífico Sul'), (2, 'Sem Parametros');
insert into norva.empresas_permitidas values (1), (2);
insert into norva_pcp.parametros values (1, 0, 1);
insert into norva_pcp.linha_producao values (1, 'Desossa 1', 1, 'D'), (2, 'Abate', 1, 'A'),
    (3, 'Desossa 2', 2, 'D');
insert into norva_pcp.familia values (1, 10, 'Bovinos', 1);
insert into norva_pcp.parametro_lote (id_parametro_lote, numero_lote, origem, rendimento,
    sobra_producao, codigo_empresa) values (1, 100, 'P', 1, 0, 1), (2, 200, 'P', 1, 1, 1),
    (3, null, 'P', 1, 0, 1), (4, 101, 'P', 1, 0, 1);
insert into norva_pcp.procedencia values (1, 'Próprio'), (2, 'Terceiros');
insert into norva_pec.qualidade_carcaca values (1, 'Boa');
insert into norva_pec.linha_abate values (1, 'Linha A'), (2, 'Linha B');
insert into norva_pec.registro_abate values (1, 1, '2026-11-09'), (2, 2, '2026-11-09');
insert into norva_pcp.grupo (id_grupo, codigo_grupo, descricao, tipo_grupo) values
    (1, 10, 'Dianteiro', 'P'), (2, 10.1, 'Traseiro', 'P');
insert into norva_ven.produto (sequencial_produto, codigo_produto, descricao, id_grupo) values
    (1, 1001, 'Dianteiro Boi', 1), (2, 1002, 'Traseiro Boi', 2), (3, 1003, 'Sem Grupo', null);
insert into norva_pcp.tabela_pcp_mae values (5, 'Mãe Novembro', 1, '2026-11-10', 1);
insert into norva_pcp.tabela_pcp values
    (1, 'OP 1', 'P', 'P', 1, 1, '2026-11-10', 5),
    (2, 'OP 2', 'R', 'P', 1, 1, '2026-11-10', null),
    (3, 'OP fora', 'P', 'P', 1, 1, '2026-12-01', null);
insert into norva_pcp.ordem_producao values (1, 1, 1, null), (2, 2, 1, null), (3, 1, 2, null),
    (4, 3, 1, null);
insert into norva_pcp.lote_entrada (id_lote_entrada, id_parametro_lote, peso) values
    (10, 1, 100), (11, 1, 100), (12, 2, 90);
insert into norva_pec.entrada_desossa_retorno values (1, 10, 30), (2, 11, 60), (3, 11, 40);
)";

// Filter most tests share: company 1 and every day of November 2026. It takes in tabela_pcp rows 1
// and 2, programmed on the 10th, and leaves out row 3, programmed on December 1.
Filtros novembro() {
    Filtros f;
    f.empresa = 1;
    f.dataInicial = core::DateTime::fromDate(2026, 11, 1);
    f.dataFinal = core::DateTime::fromDate(2026, 11, 30);
    return f;
}

// Rows of the main query as "PRODUTO|QUANTIDADE|PESO|RENDIMENTO" lines.
QStringList linhas(db::Query& q, const QStringList& campos) {
    // Walks the query from first() to eof(), so the cursor ends past the last row; a caller that
    // reads fields afterwards must call first() again. An empty result gives an empty list, and a
    // null field shows up as an empty segment between two bars.
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList values;
        for (const QString& campo : campos)
            values << q.fieldByName(campo).toString();
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace

// Qt Test class: each private slot runs as a test, and a slot ending in _data feeds rows to the
// slot of the same name without the suffix. Each test builds its own PlantFixture, so no plant
// data carries over from one test to the next.
class TestQRelatorio : public QObject {
    Q_OBJECT

  private slots:
    // Resets the shared format settings to their defaults, so the text forms of numbers and names
    // compared below do not depend on settings left by other code.
    void initTestCase() { core::formatSettings() = core::FormatSettings(); }

    // Opens the report on the base plant with no weighings, so only the column layout is checked;
    // the list of columns holds even when no row comes back.
    void columnsInOrder() {
        PlantFixture plant;
        plant.exec(kBase);
        RelatorioDados dados;
        // carregarFiltro runs before abrirRelatorio here and in every report test, so the order
        // list that the query reads is in place when it opens.
        dados.carregarFiltro(novembro());
        dados.abrirRelatorio(novembro());
        QStringList names;
        for (int c = 0; c < dados.Q_Relatorio.fieldCount(); ++c)
            names << dados.Q_Relatorio.fieldName(c);
        QCOMPARE(names.join(','),
                 QStringLiteral("TIPO,ID_LINHA_ABATE,DESCRICAO_LINHA_ABATE,GRUPO,CODIGO_FAMILIA,"
                                "NOME_FAMILIA,CODIGO_PRODUTO,DESCRICAO_PRODUTO,QUANTIDADE,PESO,"
                                "PESO_MEDIO,PESO_MEDIO_GERAL,RENDIMENTO,PROCEDENCIA,"
                                "CLASSIFICACAO,TIPO_PROCESSO,OPERACAO,CAIXAS,PESO_TOTAL,"
                                "P_DATA_MOVIMENTO,P_DATA_MOVIMENTO_FINAL,PESO_MEDIO_GRUPO,"
                                "RENDIMENTO_GRUPO,P_EMPRESA,NOME_USUARIO,P_TABELA_MAE"));
    }

    // Returns are subtracted from the weighing that read the lot; a weighing whose returns
    // reach its weight disappears; a weighing of a leftover lot is never raw material.
    void netWeights() {
        PlantFixture plant;
        plant.exec(kBase);
        // Weighing 1 reads lot entry 10, which has 30 kg returned, leaving 70. Weighing 2 reads
        // entry 11, whose returns total 60 + 40 = 100, leaving nothing. Weighing 3 reads entry 12
        // of lot parameter 2, the one with sobra_producao 1. Weighings 4 and 5 read no lot entry
        // and keep their full 50 and 120 kg.
        plant.exec(R"(insert into norva_pec.pesagem_desossa (id_pesagem_desossa,
            sequencial_produto, peso, id_lote_entrada, id_parametro_lote, id_ordem_producao,
            id_qualidade_carcaca, id_registro_abate) values
            (1, 1, 100, 10, 1, 1, 1, 1),
            (2, 1, 100, 11, 1, 1, 1, 1),
            (3, 1, 90, 12, 1, 1, 1, 1),
            (4, 1, 50, null, 1, 1, 1, 1),
            (5, 2, 120, null, 1, 1, 1, 1))");
        RelatorioDados dados;
        dados.carregarFiltro(novembro());
        dados.abrirRelatorio(novembro());
        // 70 + 50 of the forequarter, 120 of the hindquarter: 240 kg of family 10.
        QCOMPARE(
            linhas(dados.Q_Relatorio, {"DESCRICAO_PRODUTO", "QUANTIDADE", "PESO", "PESO_MEDIO",
                                       "RENDIMENTO", "PESO_TOTAL", "GRUPO", "RENDIMENTO_GRUPO"}),
            QStringList({"Dianteiro Boi|2|120|60|50|240|10-Dianteiro|50",
                         "Traseiro Boi|1|120|120|50|240|10.1-Traseiro|50"}));
        // linhas left the cursor at eof, so it returns to the first row before single fields are
        // read. PESO_MEDIO_GERAL is 240 kg over the 3 weighings that remain.
        dados.Q_Relatorio.first();
        QCOMPARE(dados.Q_Relatorio.fieldByName("PESO_MEDIO_GERAL").toDouble(), 80.0);
        QCOMPARE(dados.Q_Relatorio.fieldByName("TIPO").toString(), QStringLiteral("MATÉRIA-PRIMA"));
        QCOMPARE(dados.Q_Relatorio.fieldByName("TIPO_PROCESSO").toString(),
                 QStringLiteral("Produção"));
        QCOMPARE(dados.Q_Relatorio.fieldByName("NOME_FAMILIA").toString(),
                 QStringLiteral("[ Bovinos ]"));
    }

    // Shares round half away from zero on the decimal value: 100.1 × 100 / 160 = 62.5625.
    void shareRounding() {
        PlantFixture plant;
        plant.exec(kBase);
        plant.exec(R"(insert into norva_pec.pesagem_desossa (id_pesagem_desossa,
            sequencial_produto, peso, id_parametro_lote, id_ordem_producao) values
            (1, 1, 100.1, 1, 1), (2, 2, 59.9, 1, 1))");
        RelatorioDados dados;
        dados.carregarFiltro(novembro());
        dados.abrirRelatorio(novembro());
        // 59.9 × 100 / 160 = 37.4375 rounds to 37.438, so the two shares each keep three decimals
        // and add up to 100.001 rather than 100.
        QCOMPARE(linhas(dados.Q_Relatorio, {"DESCRICAO_PRODUTO", "RENDIMENTO", "GRUPO"}),
                 QStringList(
                     {"Dianteiro Boi|62.563|10-Dianteiro", "Traseiro Boi|37.438|10.1-Traseiro"}));
    }

    // Weighings 1 to 3 belong to production order 1 and weighing 4 to order 3, which the expected
    // rows place under origin 2. With the break off, the line description is empty and the three
    // weighings of origin 1 merge into one row of 300 kg.
    void slaughterLineBreak_data() {
        QTest::addColumn<bool>("quebra");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("off merges the lines") << false << QStringList({"|1|3|300", "|2|1|100"});
        // With the break on, origin 1 splits by slaughter line before origin 2's single row: Linha
        // A from record 1, Linha B from record 2, then Não Identificada for the weighing whose
        // record is null.
        QTest::newRow("on, weighings without a record under Não Identificada")
            << true
            << QStringList({"Linha A|1|1|100", "Linha B|1|1|100", "Não Identificada|1|1|100",
                            "Linha A|2|1|100"});
    }
    void slaughterLineBreak() {
        QFETCH(bool, quebra);
        QFETCH(QStringList, expected);
        PlantFixture plant;
        plant.exec(kBase);
        plant.exec(R"(insert into norva_pec.pesagem_desossa (id_pesagem_desossa,
            sequencial_produto, peso, id_parametro_lote, id_ordem_producao, id_registro_abate)
            values (1, 1, 100, 1, 1, 1), (2, 1, 100, 1, 1, 2), (3, 1, 100, 1, 1, null),
                   (4, 1, 100, 1, 3, 1))");
        Filtros f = novembro();
        f.quebraLinhaAbate = quebra;
        RelatorioDados dados;
        dados.carregarFiltro(f);
        dados.abrirRelatorio(f);
        // Origin 1 ("Próprio") sorts before origin 2 ("Terceiros").
        QCOMPARE(linhas(dados.Q_Relatorio,
                        {"DESCRICAO_LINHA_ABATE", "PROCEDENCIA", "QUANTIDADE", "PESO"})
                     .replaceInStrings("Próprio", "1")
                     .replaceInStrings("Terceiros", "2"),
                 expected);
    }

    // Lot, mother order and processing type filters, and the run captions.
    void filtersAndCaptions_data() {
        // Rows are TIPO_PROCESSO|PESO|P_EMPRESA|P_TABELA_MAE. Weighing 1 (lot 100, order 1,
        // operation P) gives Produção 100 kg, and weighing 2 (lot 101, order 2, operation R) gives
        // Reprocesso 40 kg. Weighings 3 and 4 show in no row. A zero filter means all, captioned
        // "< Todas >" for the company and "<Todas>" for the mother order.
        QTest::addColumn<double>("empresa");
        QTest::addColumn<double>("lote");
        QTest::addColumn<double>("opMae");
        QTest::addColumn<QStringList>("expected");
        const QString todas = QStringLiteral("< Todas >|<Todas>");
        QTest::newRow("all companies")
            << 0.0 << 0.0 << 0.0
            << QStringList({"Produção|100|" + todas, "Reprocesso|40|" + todas});
        // Only tabela_pcp row 1 names mother order 5, so order 2's Reprocesso weighing drops out.
        // The company caption is its code, " -  " with two blanks, and its name.
        QTest::newRow("company and mother order")
            << 1.0 << 0.0 << 5.0
            << QStringList({"Produção|100|1 -  Frigorífico Sul|5 - Mãe Novembro"});
        // Lot 100 keeps weighing 1 only; an unknown lot yields an empty result rather than an
        // error.
        QTest::newRow("lot 100") << 0.0 << 100.0 << 0.0 << QStringList({"Produção|100|" + todas});
        QTest::newRow("unknown lot") << 0.0 << 999.0 << 0.0 << QStringList();
    }
    void filtersAndCaptions() {
        QFETCH(double, empresa);
        QFETCH(double, lote);
        QFETCH(double, opMae);
        QFETCH(QStringList, expected);
        PlantFixture plant;
        plant.exec(kBase);
        // Weighing 3 has a lot parameter without a number: no lot filter lets it through.
        plant.exec(R"(insert into norva_pec.pesagem_desossa (id_pesagem_desossa,
            sequencial_produto, peso, id_parametro_lote, id_ordem_producao) values
            (1, 1, 100, 1, 1), (2, 1, 40, 4, 2), (3, 1, 70, 3, 1), (4, 1, 80, 1, 4))");
        Filtros f = novembro();
        f.empresa = empresa;
        f.lote = lote;
        f.opMae = opMae;
        RelatorioDados dados;
        dados.carregarFiltro(f);
        dados.abrirRelatorio(f);
        QCOMPARE(linhas(dados.Q_Relatorio, {"TIPO_PROCESSO", "PESO", "P_EMPRESA", "P_TABELA_MAE"}),
                 expected);
    }

    void companyAndLineLists() {
        PlantFixture plant;
        plant.exec(kBase);
        RelatorioDados dados;
        // Only company 1 is listed, although company 2 is also among empresas_permitidas; company
        // 2 has no norva_pcp.parametros row. The name comes back as the code padded to two digits
        // after a leading blank, and METODO_RENDIMENTO_PONDERADO as 0.
        dados.abrirEmpresas();
        QCOMPARE(linhas(dados.Q_Empresa,
                        {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "METODO_RENDIMENTO_PONDERADO"}),
                 QStringList({"1| 01 - Frigorífico Sul|0"}));
        dados.abrirLinhas(1);
        QCOMPARE(linhas(dados.Q_Linha, {"ID_LINHA_PRODUCAO", "DESCRICAO"}),
                 QStringList({"0|<Todas>", "1|1 - Desossa 1"}));
        dados.abrirLinhas(0);
        QCOMPARE(linhas(dados.Q_Linha, {"ID_LINHA_PRODUCAO"}), QStringList({"0", "1", "3"}));
    }

    // The order list: blank lines skipped, leading blanks accepted, a listed order counted
    // once; anything else stops with the platform's conversion message.
    void orderList_data() {
        // Each row gives the list text, the expected error message (empty for none) and key 1's
        // numbers afterwards, in the order they were written.
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("erro");
        QTest::addColumn<QStringList>("chave1");
        QTest::newRow("blank lines and leading blanks") << "1\n\n   2\r\n  \n"
                                                        << "" << QStringList({"1", "2"});
        QTest::newRow("listed twice") << "2\n2"
                                      << "" << QStringList({"2", "2"});
        // "2 " fails after "1" has already been written, so numbers parsed before the bad line
        // stay in key 1; the message quotes the bad line exactly as it was.
        QTest::newRow("trailing blank stops")
            << "1\n2 \n3"
            << "'2 ' não é um valor inteiro válido" << QStringList({"1"});
        QTest::newRow("letter stops") << "x1"
                                      << "'x1' não é um valor inteiro válido" << QStringList();
        // A list of blanks only leaves key 1 empty, removing the 99 the test seeded there.
        QTest::newRow("empty list clears") << "  \n"
                                           << "" << QStringList();
    }
    void orderList() {
        QFETCH(QString, lista);
        QFETCH(QString, erro);
        QFETCH(QStringList, chave1);
        PlantFixture plant;
        plant.exec(kBase);
        // Seeds key 1 with 99 and key 2 with 7. Every row expects the 99 to be gone from key 1,
        // and the final count checks that key 2 still holds its single row.
        plant.exec("insert into norva.clausula_in (chave, numero) values (1, 99), (2, 7)");
        // With no exception the row must expect no error; when carregarFiltroOrdens throws a
        // core::Error, its message must match the row's text. A row that expects an error but gets
        // none fails the QVERIFY.
        try {
            deboning_yield::carregarFiltroOrdens(lista);
            QVERIFY(erro.isEmpty());
        } catch (const core::Error& e) {
            QCOMPARE(e.message(), erro);
        }
        db::Query q;
        // rowid keeps key 1's numbers in the order they were written, which is the order the
        // expected lists follow.
        q.setSql("select numero from norva.clausula_in where chave = 1 order by rowid");
        q.open();
        // A standby's session writes no key: the list only travels bound.
        QCOMPARE(linhas(q, {"numero"}), plant.onStandby() ? QStringList() : chave1);
        if (plant.onStandby())
            return;
        q.setSql("select count(*) from norva.clausula_in where chave = 2");
        q.open();
        QCOMPARE(q.field(0).toInt(), 1);
    }

    // An order listed twice still gives one row per weighing.
    void orderListedTwiceCountsOnce() {
        PlantFixture plant;
        plant.exec(kBase);
        plant.exec(R"(insert into norva_pec.pesagem_desossa (id_pesagem_desossa,
            sequencial_produto, peso, id_parametro_lote, id_ordem_producao) values
            (1, 1, 100, 1, 1))");
        RelatorioDados dados;
        Filtros f = novembro();
        // The order list repeats order 1. abrirRelatorio gets the plain November filter, so the
        // duplicate can only reach the query through what carregarFiltro did.
        f.ordens = {1, 1};
        dados.carregarFiltro(f);
        dados.abrirRelatorio(novembro());
        QCOMPARE(linhas(dados.Q_Relatorio, {"QUANTIDADE", "PESO"}), QStringList({"1|100"}));
    }

    // With no list, the period's orders of the company, line and family fill key 1.
    void periodFill() {
        PlantFixture plant;
        plant.exec(kBase);
        plant.exec(R"(insert into norva_pcp.tabela_pcp values
            (4, 'Outra linha', 'P', 'P', 1, 3, '2026-11-10', null),
            (5, 'Origem R', 'P', 'R', 1, 1, '2026-11-10', null))");
        Filtros f = novembro();
        RelatorioDados dados;
        dados.carregarFiltro(f);
        // The key values are tabela_pcp ids. Company 1's fill takes rows 1 and 2: row 2 despite
        // its operation R, but not row 5 with origin R, row 3 in December or row 4 on company 2's
        // line. ordens() is checked before the standby skip, so the list comes back even where
        // nothing is written.
        QCOMPARE(dados.ordens(), deboning_yield::Ordens({1, 2}));
        if (plant.onStandby())
            QSKIP("a standby's session writes no key of the value lists");
        db::Query q;
        q.setSql("select numero from norva.clausula_in where chave = 1 order by numero");
        q.open();
        QCOMPARE(linhas(q, {"numero"}), QStringList({"1", "2"}));
        // Company 0 adds row 4 on company 2's line; reopening the same SQL reads the refilled key.
        f.empresa = 0;
        dados.carregarFiltro(f);
        q.close();
        q.open();
        QCOMPARE(linhas(q, {"numero"}), QStringList({"1", "2", "4"}));
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestQRelatorio)
#include "tst_q_relatorio.moc"
