#pragma once

#include <QString>

#include "db/query.h"
#include "plantdb/dialect.h"
#include "shared/dialect_sql.h"

// A small plant for the printed report and its window.
// Company 1 (receptions not related to orders), line 1, three families, one production
// order each (ids 101, 102, 103; 101 and 103 belong to mother order 5 and to reception 7 of
// company 2, which relates receptions to orders and runs line 2); the
// report orders them by operation, so family 20 (operation R) comes last:
// - family 10 (operation P): 1 000 kg of raw material, 40 cuts of 17.5 kg (700 kg) in group
//   10.1, a 10 % standard-yield by-product group (14) and a difference group (13);
// - family 20 (operation R): 500 kg in, 600 kg of cuts (more than entered), a measured
//   by-product group (25, 20 kg), standard groups of 0.125 % (26) and 0.375 % (27) and a
//   difference group (29);
// - family 30 (operation P): 100 kg in, 80 kg of one cut whose target is its real yield,
//   no computed group.
inline QString planta() {
    QString sql = QStringLiteral(R"(
insert into norva_fis.empresa values (1, 'Frigorífico Sul'), (2, 'Filial Norte'),
    (3, 'Sem Permissão');
insert into norva.empresas_permitidas values (1), (2);
insert into norva_pcp.parametros values (1, 0, 0), (2, 0, 1), (3, 0, 1);
insert into norva_pcp.linha_producao values (1, 'Desossa 1', 1, 'D'), (2, 'Desossa Norte', 2, 'D');
insert into norva_ven.entidade values (1, 'Fazenda Boa Vista');
insert into norva_ven.recepcao_produto values (7, 1, '2026-11-09', 555, 2);
insert into norva_pcp.tabela_pcp_mae values (5, 'Mãe Novembro', 1, '2026-11-10', 1);
insert into norva_pcp.familia values (1, 10, 'Bovinos', 1), (2, 20, 'Suínos', 1),
    (3, 30, 'Aves', 1);
insert into norva_pcp.parametro_lote (id_parametro_lote, numero_lote, origem, rendimento,
    sobra_producao, codigo_empresa, descricao) values
    (1, 100, 'P', 1, 0, 1, 'Produção'), (3, 300, 'A', 0, 0, 1, 'Matéria-prima');
insert into norva_pcp.familia_lote values (1, 1), (3, 1);
insert into norva_mat.almoxarifado values (1, 'Câmara', 1);
insert into norva_pcp.procedencia values (1, 'Próprio');
insert into norva_pec.linha_abate values (1, 'Linha A');
insert into norva_pec.registro_abate values (1, 1, '2026-11-09');
insert into norva_pcp.tabela_pcp (id_tabela_pcp, descricao, operacao, origem, id_familia,
    id_linha_producao, data_programacao, id_tabela_pcp_mae) values
    (101, 'OP 101', 'P', 'P', 1, 1, '2026-11-10', 5),
    (102, 'OP 102', 'R', 'P', 2, 1, '2026-11-11', null),
    (103, 'OP 103', 'P', 'P', 3, 1, '2026-11-12', 5);
insert into norva_pcp.ordem_producao values (1, 101, 1, 7), (2, 102, 1, null), (3, 103, 1, 7);
insert into norva_pcp.grupo (id_grupo, codigo_grupo, descricao, tipo_grupo,
    apuracao_rendimento, rendimento_padrao, id_familia, sequencial_produto) values
    (90, 90, 'Matéria Bovina', 'P', null, 0, null, null),
    (10, 10, 'Dianteiro', 'P', 'P', 70, 1, null),
    (11, 10.1, 'Cortes Dianteiro', 'P', 'P', 70, 1, null),
    (16, 14, 'Sebo Padrão', 'S', 'R', 10, 1, 110),
    (17, 13, 'Quebra', 'S', 'D', 0, 1, null),
    (20, 20, 'Traseiro Suíno', 'P', 'P', 60, 2, null),
    (21, 20.1, 'Pernil', 'P', 'P', 60, 2, null),
    (25, 25, 'Ossos Suínos', 'S', 'P', 5, 2, null),
    (26, 26, 'Sebo A', 'S', 'R', 0.125, 2, 2601),
    (27, 27, 'Sebo B', 'S', 'R', 0.375, 2, 2602),
    (29, 29, 'Quebra Suína', 'S', 'D', 0, 2, null),
    (30, 30, 'Aves', 'P', 'P', 80, 3, null),
    (31, 30.1, 'Peito', 'P', 'P', 80, 3, null);
insert into norva_ven.produto (sequencial_produto, codigo_produto, descricao, id_grupo,
    rendimento_padrao) values
    (900, 9000, 'Dianteiro Boi', 90, 0), (901, 9001, 'Carcaça Suína', 90, 0),
    (902, 9002, 'Frango Inteiro', 90, 0),
    (110, 1101, 'Sebo Padrão', 16, 10),
    (2001, 2001, 'Pernil', 21, 60), (2501, 2501, 'Osso Suíno', 25, 5),
    (2601, 2601, 'Sebo A', 26, 0), (2602, 2602, 'Sebo B', 27, 0),
    (3001, 3001, 'Peito', 31, 80);
insert into norva_pec.pesagem_desossa (id_pesagem_desossa, sequencial_produto, peso,
    id_lote_entrada, id_parametro_lote, id_ordem_producao, id_registro_abate) values
    (1, 900, 600, null, 3, 1, 1), (2, 900, 400, null, 3, 1, 1),
    (3, 901, 500, null, 3, 2, null), (4, 902, 100, null, 3, 3, null);
)");
    const auto lote = [](int id, int produto, double peso, int pecas, int tabela) {
        return QStringLiteral(
                   "insert into norva_pcp.lote_entrada (id_lote_entrada, sequencial_produto, "
                   "id_parametro_lote, codigo_almoxarifado, id_tabela_pcp, quantidade, peso, "
                   "cancelado, data_producao) values (%1, %2, 1, 1, %3, %4, %5, 0, "
                   "'2026-11-10 08:00:00');\n")
            .arg(id)
            .arg(produto)
            .arg(tabela)
            .arg(pecas)
            .arg(peso);
    };
    for (int i = 1; i <= 40; ++i) {
        sql += QStringLiteral(
                   "insert into norva_ven.produto (sequencial_produto, codigo_produto, "
                   "descricao, id_grupo, rendimento_padrao) values (%1, %2, 'Corte %3', 11, "
                   "1.75);\n")
                   .arg(1000 + i)
                   .arg(10000 + i)
                   .arg(i, 2, 10, QLatin1Char('0'));
        sql += lote(i, 1000 + i, 17.5, 2, 101);
    }
    sql +=
        lote(101, 2001, 600, 10, 102) + lote(102, 2501, 20, 4, 102) + lote(103, 3001, 80, 8, 103);
    return sql;
}

// Sets the session company of the database the report reads, as the host's session does.
inline void sessionCompany(double company) {
    norva::db::Query set;
    set.setSql(norva::shared::sqlFor(norva::plantdb::Stmt::SetEmpresa));
    set.setParam(QStringLiteral("empresa"), company);
    set.execSQL();
}
