/* The production statements Q_SubRelatorio and Q_SubRelatorioContrato, one source for
   both: lines after "--@producao" belong to the first only, after "--@contrato" to the
   second only, after "--@ambas" to both. Apart from that, lines after "--@relatorio" belong
   to the statements only and lines after "--@rastreio" to their trace only (the source rows
   behind each line, with their own ids and days), after "--@comum" to both: the trace reads
   these very sources, so no second copy decides which row counts. The entradas and lotes
   marks in braces stand for the parts that every raw-material group of a run reads
   (producao_entradas.sql, producao_lotes.sql), inlined; each opening computes its group's
   share of them.

   Production of one raw-material family and operation: what came out of deboning, with
   real and weighted target yields and their variations; the contract statement splits
   each line by the export sales contract and customer each lot was made for.
   Weights may arrive as integers (NUMERIC columns): '* 1.0' at the sources keeps every
   division real. Rounding: round(round(v, 10), n) cuts the binary noise of a division or
   a sum first, so a decimal half (33.30875) rounds up as on a calculator. */
WITH
execucao_entradas AS MATERIALIZED (
/* The raw material of the production statements: the weighings per operation, raw
   material and family, net of the weight returned from their input lots. Each opening
   computes the share of its raw-material group (its operation and family); the statements
   then pick the group's rows by operation and by familia_filtro. Summed before meeting the
   output groups: each group a raw material feeds receives all of its weighings. */
WITH sobras AS MATERIALIZED (
  /* The leftover lots, a few thousandths of all lots, listed once for the weighings to be
     checked against; the engine's own form comes from the dialect table. */
  {{LOTES_SOBRA}}
)
SELECT op.operacao,
       p.sequencial_produto,
       f.id_familia,
       nvl(f.codigo_familia, 0) AS familia_filtro,
       /* Every join from a weighing reaches one row by its key, so a weighing is met once:
          the count of distinct weighings, without the set of ids DISTINCT would keep per
          group. */
       COUNT(*) AS quantidade,
       SUM(p.peso - nvl(edr.peso_retorno, 0)) * 1.0 AS peso_grp
  FROM norva_pcp.tabela_pcp op
  JOIN norva_pcp.familia f ON f.id_familia = op.id_familia
  JOIN norva_pcp.linha_producao lp ON lp.id_linha_producao = op.id_linha_producao
  JOIN norva_pcp.ordem_producao o ON o.id_tabela_pcp = op.id_tabela_pcp
  JOIN norva_pec.pesagem_desossa p ON p.id_ordem_producao = o.id_ordem_producao
  JOIN norva_pcp.parametro_lote l ON l.id_parametro_lote = p.id_parametro_lote
  /* The returns summed per lot once, rather than looked up for every weighing. */
  LEFT JOIN (SELECT edr.id_lote_entrada_lido, SUM(edr.peso_retorno) AS peso_retorno
               FROM norva_pec.entrada_desossa_retorno edr
              GROUP BY edr.id_lote_entrada_lido) edr
    ON edr.id_lote_entrada_lido = p.id_lote_entrada
 WHERE op.data_programacao BETWEEN :data_movimento AND :data_movimento_final
   AND (:parametro_lote = 0 OR nvl(l.numero_lote, 0) = :parametro_lote)
   AND (:codigo_empresa = 0 OR nvl(lp.codigo_empresa, 0) = :codigo_empresa)
   AND (:id_linha_producao = 0 OR nvl(op.id_linha_producao, 0) = :id_linha_producao)
   AND (:id_tabela_pcp_mae = 0 OR nvl(op.id_tabela_pcp_mae, 0) = :id_tabela_pcp_mae)
   AND op.id_tabela_pcp {{ORDENS}}
   /* The opening's operation and family only: each raw-material group computes its own
      share, the rows the statement keeps of the whole (whole orders, so no sum changes). */
   AND op.operacao = :operacao
   AND (:codigo_familia = 0 OR nvl(f.codigo_familia, 0) = :codigo_familia)
   /* Not a leftover lot. */
   AND NOT EXISTS (SELECT 1 FROM sobras s WHERE s.id_lote_entrada = p.id_lote_entrada)
 GROUP BY p.sequencial_produto, f.id_familia, op.operacao, nvl(f.codigo_familia, 0)

),
execucao_lotes AS MATERIALIZED (
/* The lots of the production statements, summed per order, lot parameter and product (and
   sales order, by contract): production (fonte 1), leftovers of the period (3) and
   leftovers carried in (4). Each opening computes the share of its raw-material group
   (the orders of its operation and family); the statements pick the group's rows by the
   order's operation and by familia_filtro, the family code as each source's family condition reads
   it. Summed per order first: the lines add them up anyway, and an order's lots come from
   the index in that order. The trace ("--@rastreio") keeps each lot apart. */

/* The weighings that read a leftover lot, a few of all weighings, found from the leftover
   lots through the weighings' index on the lot, once. Reached from the orders instead, every
   weighing of the group's orders would fetch its lot only to be dropped (the planner takes
   the orders of an opening for a handful). The leftover lots listed first, on their own: the
   server then counts the few lots it looks up, where as a subquery of the weighings it would
   weigh reading all of them. */
WITH sobras AS MATERIALIZED (
  {{LOTES_SOBRA}}
),
pesagens_sobra AS MATERIALIZED (
  SELECT pd.id_ordem_producao, pd.id_lote_entrada
    FROM norva_pec.pesagem_desossa pd
   WHERE pd.id_lote_entrada IN (SELECT s.id_lote_entrada FROM sobras s)
)

/* 1: produced lots */
SELECT 1 AS fonte,
       op.id_tabela_pcp,
       /* The trace reads the lots one by one, each its own row: no grouping. */
       op.operacao,
       f.codigo_familia AS familia_filtro,
       le.sequencial_produto,
       le.id_ordem_venda,
       l.numero_lote,
       1 AS caixas,
       le.quantidade AS pecas,
       le.peso * 1.0 AS peso,
       le.id_lote_entrada,
       le.data_producao AS data
  FROM norva_pcp.tabela_pcp op
  JOIN norva_pcp.linha_producao lp ON lp.id_linha_producao = op.id_linha_producao
  LEFT JOIN norva_pcp.familia f ON f.id_familia = op.id_familia
  JOIN norva_pcp.lote_entrada le ON le.id_tabela_pcp = op.id_tabela_pcp
  JOIN norva_pcp.parametro_lote l ON l.id_parametro_lote = le.id_parametro_lote
 WHERE l.origem = 'P'
   AND l.rendimento = 1
   AND l.sobra_producao = 0
   AND (l.numero_lote = :parametro_lote OR :parametro_lote = 0 AND l.numero_lote IS NOT NULL)
   /* Lots go to a contract: one cancelled at any time was never shipped on it. */
   AND le.cancelado = 0
   AND op.data_programacao BETWEEN :data_movimento AND :data_movimento_final
   AND (lp.codigo_empresa = :codigo_empresa OR :codigo_empresa = 0 AND lp.codigo_empresa IS NOT NULL)
   AND (op.id_linha_producao = :id_linha_producao OR :id_linha_producao = 0 AND op.id_linha_producao IS NOT NULL)
   AND (:id_tabela_pcp_mae = 0 OR nvl(op.id_tabela_pcp_mae, 0) = :id_tabela_pcp_mae)
   AND op.id_tabela_pcp {{ORDENS}}
   /* The opening's operation and family only: each raw-material group computes its own
      share, the rows the statement keeps of the whole (whole orders, so no sum changes). */
   AND op.operacao = :operacao
   AND (:codigo_familia = 0 OR nvl(f.codigo_familia, 0) = :codigo_familia)
   /* The trace of one printed line reads the lots of its products only (0 binds no
      restriction). */
   AND (:rastreio_linha = 0
        OR le.sequencial_produto IN (
               SELECT pr.sequencial_produto
                 FROM norva_ven.produto pr
                 LEFT JOIN norva_pcp.grupo g ON g.id_grupo = pr.id_grupo
                WHERE pr.codigo_produto =
                      decode(:rastreio_produto, 0, pr.codigo_produto, :rastreio_produto)
                  AND round(nvl(g.codigo_grupo, 999), 1) =
                      decode(:rastreio_grupo, 0, round(nvl(g.codigo_grupo, 999), 1),
                             :rastreio_grupo)
                  AND nvl(trunc(g.codigo_grupo), 999) =
                      decode(:rastreio_grupo_pai, 0, nvl(trunc(g.codigo_grupo), 999),
                             :rastreio_grupo_pai)))

UNION ALL

/* 3: leftovers of the period: leftover lots made by the orders */
SELECT 3,
       op.id_tabela_pcp,
       MAX(op.operacao),
       MAX(nvl(f.codigo_familia, 0)),
       le.sequencial_produto,
       NULL,
       MAX(l.numero_lote),
       COUNT(*),
       SUM(le.quantidade),
       SUM(le.peso) * 1.0
       , le.id_lote_entrada,
       le.data_producao
  FROM norva_pcp.tabela_pcp op
  JOIN norva_pcp.linha_producao lp ON lp.id_linha_producao = op.id_linha_producao
  LEFT JOIN norva_pcp.familia f ON f.id_familia = op.id_familia
  JOIN norva_pcp.lote_entrada le ON le.id_tabela_pcp = op.id_tabela_pcp
  JOIN norva_pcp.parametro_lote l ON l.id_parametro_lote = le.id_parametro_lote
 WHERE l.origem = 'P'
   AND l.rendimento = 1
   AND l.sobra_producao = 1
   /* Only the few leftover lots of each order, straight from the index. */
   AND le.id_parametro_lote IN (SELECT l2.id_parametro_lote
                                  FROM norva_pcp.parametro_lote l2
                                 WHERE l2.origem = 'P'
                                   AND l2.rendimento = 1
                                   AND l2.sobra_producao = 1)
   AND (l.numero_lote = :parametro_lote OR :parametro_lote = 0 AND l.numero_lote IS NOT NULL)
   AND le.cancelado = 0
   AND (lp.codigo_empresa = :codigo_empresa OR :codigo_empresa = 0 AND lp.codigo_empresa IS NOT NULL)
   AND (:id_linha_producao = 0 OR nvl(op.id_linha_producao, 0) = :id_linha_producao)
   AND (:id_tabela_pcp_mae = 0 OR nvl(op.id_tabela_pcp_mae, 0) = :id_tabela_pcp_mae)
   AND op.id_tabela_pcp {{ORDENS}}
   /* The opening's operation and family only: each raw-material group computes its own
      share, the rows the statement keeps of the whole (whole orders, so no sum changes). */
   AND op.operacao = :operacao
   AND (:codigo_familia = 0 OR nvl(f.codigo_familia, 0) = :codigo_familia)
   /* The trace of one printed line reads the lots of its products only (0 binds no
      restriction). */
   AND (:rastreio_linha = 0
        OR le.sequencial_produto IN (
               SELECT pr.sequencial_produto
                 FROM norva_ven.produto pr
                 LEFT JOIN norva_pcp.grupo g ON g.id_grupo = pr.id_grupo
                WHERE pr.codigo_produto =
                      decode(:rastreio_produto, 0, pr.codigo_produto, :rastreio_produto)
                  AND round(nvl(g.codigo_grupo, 999), 1) =
                      decode(:rastreio_grupo, 0, round(nvl(g.codigo_grupo, 999), 1),
                             :rastreio_grupo)
                  AND nvl(trunc(g.codigo_grupo), 999) =
                      decode(:rastreio_grupo_pai, 0, nvl(trunc(g.codigo_grupo), 999),
                             :rastreio_grupo_pai)))
 GROUP BY op.id_tabela_pcp, le.id_parametro_lote, le.sequencial_produto
          , le.id_lote_entrada, le.data_producao

UNION ALL

/* 4: leftovers carried in: leftover lots read as raw material by the orders' weighings */
SELECT 4,
       op.id_tabela_pcp,
       MAX(op.operacao),
       MAX(f.codigo_familia),
       le.sequencial_produto,
       le.id_ordem_venda,
       MAX(l.numero_lote),
       COUNT(*),
       SUM(le.quantidade),
       SUM(le.peso) * 1.0
       , le.id_lote_entrada,
       le.data_producao
  FROM norva_pcp.tabela_pcp op
  JOIN norva_pcp.linha_producao lp ON lp.id_linha_producao = op.id_linha_producao
  LEFT JOIN norva_pcp.familia f ON f.id_familia = op.id_familia
  JOIN norva_pcp.ordem_producao o ON o.id_tabela_pcp = op.id_tabela_pcp
  JOIN pesagens_sobra pd ON pd.id_ordem_producao = o.id_ordem_producao
  JOIN norva_pcp.lote_entrada le ON le.id_lote_entrada = pd.id_lote_entrada
  JOIN norva_pcp.parametro_lote l ON l.id_parametro_lote = le.id_parametro_lote
 WHERE l.origem = 'P'
   AND l.rendimento = 1
   AND l.sobra_producao = 1
   AND (l.numero_lote = :parametro_lote OR :parametro_lote = 0 AND l.numero_lote IS NOT NULL)
   AND le.cancelado = 0
   AND (lp.codigo_empresa = :codigo_empresa OR :codigo_empresa = 0 AND lp.codigo_empresa IS NOT NULL)
   AND (op.id_linha_producao = :id_linha_producao OR :id_linha_producao = 0 AND op.id_linha_producao IS NOT NULL)
   AND (:id_tabela_pcp_mae = 0 OR nvl(op.id_tabela_pcp_mae, 0) = :id_tabela_pcp_mae)
   AND op.id_tabela_pcp {{ORDENS}}
   /* The opening's operation and family only: each raw-material group computes its own
      share, the rows the statement keeps of the whole (whole orders, so no sum changes). */
   AND op.operacao = :operacao
   AND (:codigo_familia = 0 OR nvl(f.codigo_familia, 0) = :codigo_familia)
   /* The trace of one printed line reads the lots of its products only (0 binds no
      restriction). */
   AND (:rastreio_linha = 0
        OR le.sequencial_produto IN (
               SELECT pr.sequencial_produto
                 FROM norva_ven.produto pr
                 LEFT JOIN norva_pcp.grupo g ON g.id_grupo = pr.id_grupo
                WHERE pr.codigo_produto =
                      decode(:rastreio_produto, 0, pr.codigo_produto, :rastreio_produto)
                  AND round(nvl(g.codigo_grupo, 999), 1) =
                      decode(:rastreio_grupo, 0, round(nvl(g.codigo_grupo, 999), 1),
                             :rastreio_grupo)
                  AND nvl(trunc(g.codigo_grupo), 999) =
                      decode(:rastreio_grupo_pai, 0, nvl(trunc(g.codigo_grupo), 999),
                             :rastreio_grupo_pai)))
 GROUP BY op.id_tabela_pcp, le.sequencial_produto, le.id_ordem_venda
          , le.id_lote_entrada, le.data_producao

),
/* Raw material read, per raw material and the output group it feeds, with the input
   totals of the group, parent group, type and family. Read twice below: computed once. */
Entradas AS MATERIALIZED (
  SELECT e.sequencial_produto,
         e.id_familia,
         e.tipo_grupo,
         e.id_grupo,
         e.codigo_grupo,
         e.quantidade AS quantidade_gp,
         e.peso_grp AS peso_gp,
         SUM(CASE WHEN e.repeticao_gp_pai = 1 THEN e.quantidade ELSE 0 END)
           OVER (PARTITION BY e.id_familia, e.grupo_pai) AS quantidade_gp_pai,
         SUM(CASE WHEN e.repeticao_tipo = 1 THEN e.quantidade ELSE 0 END)
           OVER (PARTITION BY e.id_familia, e.tipo_grupo) AS quantidade_tipo_gp,
         SUM(CASE WHEN e.repeticao_mp = 1 THEN e.peso_grp ELSE 0 END)
           OVER (PARTITION BY e.id_familia) AS peso_total,
         SUM(CASE WHEN e.repeticao_mp = 1 THEN e.quantidade ELSE 0 END)
           OVER (PARTITION BY e.id_familia) AS quantidade_total
    FROM (
      SELECT p.sequencial_produto,
             p.id_familia,
             gm.tipo_grupo,
             gm.id_grupo,
             gm.codigo_grupo,
             trunc(gm.codigo_grupo) AS grupo_pai,
             p.quantidade,
             p.peso_grp,
             /* A raw material feeding several groups counts once per family, parent
                group and type: these pick one of its rows in each. */
             row_number() OVER (PARTITION BY p.sequencial_produto, p.id_familia
                                ORDER BY gm.id_grupo) AS repeticao_mp,
             row_number() OVER (PARTITION BY p.sequencial_produto, p.id_familia,
                                             trunc(gm.codigo_grupo)
                                ORDER BY gm.id_grupo) AS repeticao_gp_pai,
             row_number() OVER (PARTITION BY p.sequencial_produto, p.id_familia, gm.tipo_grupo
                                ORDER BY gm.id_grupo) AS repeticao_tipo
        FROM (SELECT p.sequencial_produto, p.id_familia, p.quantidade, p.peso_grp
                FROM execucao_entradas p
               WHERE p.operacao = :operacao
                 /* Every total below is per family, so other families' inputs could
                    never meet an output line: leaving them out only saves work. */
                 AND (p.familia_filtro = :codigo_familia OR :codigo_familia = 0 AND p.familia_filtro IS NOT NULL)
        ) p
        /* The groups each raw material feeds; one row with a null group when none. A
           mapping listed twice feeds its group once. */
        LEFT JOIN (SELECT DISTINCT gm.sequencial_produto, g.id_grupo, g.tipo_grupo,
                          g.codigo_grupo
                     FROM norva_pcp.grupo_materia_prima gm
                     JOIN norva_pcp.grupo g ON g.id_grupo = gm.id_grupo) gm
          ON gm.sequencial_produto = p.sequencial_produto
    ) e
),
/* Stock entries of groups measured by stock, tied to the run's orders. Kept apart because
   the CSO entries further down leave out every entry counted here. */
Estoque AS (
  SELECT decode(g.tipo_grupo, 'P', 'PRODUTO', 'SUB-PRODUTO') AS tipo,
         CAST(NULL AS integer) AS codigo_empresa,
         CAST(NULL AS integer) AS id_linha_producao,
         CAST(NULL AS integer) AS numero_lote,
         0 AS ordena_grupo,
         trunc(g.codigo_grupo) AS grupo_pai,
         g.apuracao_rendimento,
         f.id_familia,
         nvl(f.codigo_familia, 999) AS codigo_familia,
         nvl(f.descricao, '(SEM FAMILIA)') AS nome_familia,
         g.id_grupo,
         nvl(g.codigo_grupo, 999) AS codigo_grupo,
         decode(g.descricao, NULL, '(SEM GRUPO)', g.descricao) AS grupo,
         pr.sequencial_produto,
         pr.codigo_produto,
         pr.descricao AS descricao_produto,
         nvl(meta_ponderada.meta_ponderada,
             decode(tp.operacao, 'R', nvl(pr.rendimento_reprocesso, 0),
                                 'C', nvl(pr.rendimento_reprocesso, 0),
                                 nvl(pr.rendimento_padrao, 0))) AS rendimento_padrao_produto,
         nvl(meta_ponderada.meta_ponderada, nvl(g.rendimento_padrao, 0))
           AS rendimento_padrao_grupo,
         1 AS caixas,
         cc.quantidade2 AS pecas,
         cc.quantidade * 1.0 AS peso,
         cc.sequencial_material,
         cc.data_saldo AS data,
         tp.id_tabela_pcp,
         /* A material can map to several products: the entry counts once, for the
            product its ledger link names when that one qualifies. */
         row_number() OVER (PARTITION BY cc.sequencial_material
                            ORDER BY CASE WHEN pr.sequencial_produto = cp.sequencial_produto
                                          THEN 0 ELSE 1 END,
                                     pr.sequencial_produto,
                                     cp.sequencial_conta_corrente) AS repeticao_produto
    FROM norva_mat.v_conta_corrente_estoque cc
    JOIN norva_ven.conta_corrente_produto cp ON cp.conta_corrente_estoque = cc.sequencial_material
    JOIN norva_pcp.tabela_pcp tp ON tp.id_tabela_pcp = cp.id_tabela_pcp
    JOIN norva_ven.produto pr ON pr.codigo_material = cc.codigo_material
    JOIN norva_pcp.grupo g ON g.id_grupo = pr.id_grupo
    /* The family is the product's, not the order's: the contract sheet lists a stock
       entry under the family its product belongs to. */
    LEFT JOIN norva_pcp.familia f ON f.id_familia = g.id_familia
    LEFT JOIN norva_pcp.ppl_meta_redimento_ponderada meta_ponderada
      ON meta_ponderada.id_grupo = g.id_grupo
   WHERE cc.operacao = 'E'
     AND g.apuracao_rendimento = 'M'
     AND tp.origem = 'P'
     AND (:codigo_familia = 0 OR nvl(f.codigo_familia, 0) = :codigo_familia)
     AND tp.data_programacao BETWEEN trunc(:data_movimento)
                                 AND end_of_day(:data_movimento_final)
     AND cc.data_saldo BETWEEN trunc(:data_movimento) AND end_of_day(:data_movimento_final)
     AND (cc.codigo_empresa = :codigo_empresa OR :codigo_empresa = 0 AND cc.codigo_empresa IS NOT NULL)
     AND (tp.id_linha_producao = :id_linha_producao OR :id_linha_producao = 0 AND tp.id_linha_producao IS NOT NULL)
     AND (:id_tabela_pcp_mae = 0 OR nvl(tp.id_tabela_pcp_mae, 0) = :id_tabela_pcp_mae)
     AND tp.operacao = :operacao
     AND tp.id_tabela_pcp {{ORDENS}}
),
/* Output source rows: production by contract, product weighings, condemnations,
   leftovers of the period, leftovers carried in by contract, stock entries, CSO stock
   entries, standard and complementary groups. */
y AS (
  /* 1: produced lots (by the sales order they were made for, by contract), as the lots'
     part sums them, of the group's operation and family. */
  SELECT decode(g.tipo_grupo, 'P', 'PRODUTO', 'SUB-PRODUTO') AS tipo,
         lp.codigo_empresa,
         op.id_linha_producao,
         le.numero_lote,
         0 AS ordena_grupo,
         trunc(g.codigo_grupo) AS grupo_pai,
         g.apuracao_rendimento,
         f.id_familia,
         nvl(f.codigo_familia, 999) AS codigo_familia,
         nvl(f.descricao, '(SEM FAMILIA)') AS nome_familia,
         g.id_grupo,
         nvl(g.codigo_grupo, 999) AS codigo_grupo,
         decode(g.descricao, NULL, '(SEM GRUPO)', g.descricao) AS grupo,
         pr.sequencial_produto,
         pr.codigo_produto,
         pr.descricao AS descricao_produto,
         nvl(meta_ponderada.meta_ponderada,
             decode(op.operacao, 'R', nvl(pr.rendimento_reprocesso, 0),
                                 'C', nvl(pr.rendimento_reprocesso, 0),
                                 nvl(pr.rendimento_padrao, 0))) AS rendimento_padrao_produto,
         nvl(meta_ponderada.meta_ponderada, nvl(g.rendimento_padrao, 0))
           AS rendimento_padrao_grupo,
         ov.numero_referencia_frigorifico,
         /* No customer, no text: not a lone '-'. */
         CASE WHEN c.codigo_cliente IS NOT NULL
              THEN to_char(c.codigo_cliente) || '-' || nvl(c.razao_social, '') END AS cliente,
         le.caixas,
         le.pecas,
         le.peso,
         1 AS producao,
         0 AS sobra_anterior,
         0 AS sobra_periodo,
         0 AS condenacao
         /* What the trace shows of each row: its source, date, order, lot and own id. */
         , 'LOTE_PRODUZIDO' AS origem,
         le.data,
         le.id_tabela_pcp,
         le.id_lote_entrada,
         le.id_lote_entrada AS id_origem
    FROM (SELECT le.id_tabela_pcp,
                 le.sequencial_produto,
                 le.id_ordem_venda,
                 le.numero_lote,
                 le.caixas,
                 le.pecas,
                 le.peso
                 , le.id_lote_entrada, le.data
            FROM execucao_lotes le
           WHERE le.fonte = 1
             AND le.operacao = :operacao
             AND (le.familia_filtro = :codigo_familia OR :codigo_familia = 0 AND le.familia_filtro IS NOT NULL)) le
    JOIN norva_pcp.tabela_pcp op ON op.id_tabela_pcp = le.id_tabela_pcp
    JOIN norva_pcp.linha_producao lp ON lp.id_linha_producao = op.id_linha_producao
    LEFT JOIN norva_pcp.familia f ON f.id_familia = op.id_familia
    JOIN norva_ven.produto pr ON pr.sequencial_produto = le.sequencial_produto
    LEFT JOIN norva_pcp.grupo g ON g.id_grupo = pr.id_grupo
    LEFT JOIN norva_pcp.ppl_meta_redimento_ponderada meta_ponderada
      ON meta_ponderada.id_grupo = g.id_grupo
    LEFT JOIN norva_ven.ordem_venda ov ON ov.id_ordem_venda = le.id_ordem_venda
    LEFT JOIN norva_fin.cliente c ON c.codigo_cliente = ov.codigo_cliente
   WHERE nvl(g.apuracao_rendimento, 'P') = 'P'

  UNION ALL

  /* 1b: products weighed directly. They carry no order and no operation, so they count
     in the run of every operation of their family. */
  SELECT decode(g.tipo_grupo, 'P', 'PRODUTO', 'SUB-PRODUTO'),
         lp.codigo_empresa,
         lp.id_linha_producao,
         l.numero_lote,
         0,
         trunc(g.codigo_grupo),
         g.apuracao_rendimento,
         f.id_familia,
         nvl(f.codigo_familia, 999),
         nvl(f.descricao, '(SEM FAMILIA)'),
         g.id_grupo,
         nvl(g.codigo_grupo, 999),
         decode(g.descricao, NULL, '(SEM GRUPO)', g.descricao),
         pr.sequencial_produto,
         pr.codigo_produto,
         pr.descricao,
         nvl(meta_ponderada.meta_ponderada, nvl(pr.rendimento_padrao, 0)),
         nvl(meta_ponderada.meta_ponderada, nvl(g.rendimento_padrao, 0)),
         NULL,
         NULL,
         1,
         p.quantidade_pecas,
         p.peso * 1.0,
         1,
         0,
         0,
         0
         , 'PESAGEM_PRODUTO', p.data_movimento, NULL, NULL, p.id_pesagem_produto
    FROM norva_pcp.pesagem_produto p
    JOIN norva_pcp.parametro_lote l ON l.id_parametro_lote = p.id_parametro_lote
    JOIN norva_ven.produto pr ON pr.sequencial_produto = p.sequencial_produto
    LEFT JOIN norva_pcp.grupo g ON g.id_grupo = pr.id_grupo
    LEFT JOIN norva_pcp.familia f ON f.id_familia = g.id_familia
    LEFT JOIN norva_pcp.linha_producao lp ON lp.id_linha_producao = p.id_linha_producao
    LEFT JOIN norva_pcp.ppl_meta_redimento_ponderada meta_ponderada
      ON meta_ponderada.id_grupo = g.id_grupo
   WHERE l.rendimento = 1
     AND l.sobra_producao = 0
     AND p.data_movimento BETWEEN trunc(:data_movimento) AND end_of_day(:data_movimento_final)
     AND (l.numero_lote = :parametro_lote OR :parametro_lote = 0 AND l.numero_lote IS NOT NULL)
     AND (:codigo_familia = 0 OR nvl(f.codigo_familia, 0) = :codigo_familia)
     AND (p.codigo_empresa = :codigo_empresa OR :codigo_empresa = 0 AND p.codigo_empresa IS NOT NULL)
     AND (:id_linha_producao = 0 OR nvl(p.id_linha_producao, 0) = :id_linha_producao)

  UNION ALL

  /* 2: condemnations */
  SELECT decode(g.tipo_grupo, 'P', 'PRODUTO', 'SUB-PRODUTO'),
         lp.codigo_empresa,
         op.id_linha_producao,
         NULL,
         0,
         trunc(g.codigo_grupo),
         g.apuracao_rendimento,
         f.id_familia,
         nvl(f.codigo_familia, 999),
         nvl(f.descricao, '(SEM FAMILIA)'),
         g.id_grupo,
         nvl(g.codigo_grupo, 999),
         decode(g.descricao, NULL, '(SEM GRUPO)', g.descricao),
         pr.sequencial_produto,
         pr.codigo_produto,
         pr.descricao,
         nvl(meta_ponderada.meta_ponderada,
             decode(op.operacao, 'R', nvl(pr.rendimento_reprocesso, 0),
                                 'C', nvl(pr.rendimento_reprocesso, 0),
                                 nvl(pr.rendimento_padrao, 0))),
         nvl(meta_ponderada.meta_ponderada, nvl(g.rendimento_padrao, 0)),
         NULL,
         NULL,
         1,
         le.quantidade,
         le.peso * 1.0,
         0,
         0,
         0,
         1
         , 'MOVIMENTO_CONDENACAO', le.data_movimento, le.id_tabela_pcp, NULL,
         le.id_movimento_condenacao
    FROM norva_pcp.movimento_condenacao le
    JOIN norva_pcp.tabela_pcp op ON op.id_tabela_pcp = le.id_tabela_pcp
    JOIN norva_pcp.linha_producao lp ON lp.id_linha_producao = op.id_linha_producao
    LEFT JOIN norva_pcp.familia f ON f.id_familia = op.id_familia
    JOIN norva_ven.produto pr ON pr.sequencial_produto = le.sequencial_produto
    LEFT JOIN norva_pcp.grupo g ON g.id_grupo = pr.id_grupo
    LEFT JOIN norva_pcp.ppl_meta_redimento_ponderada meta_ponderada
      ON meta_ponderada.id_grupo = g.id_grupo
   WHERE nvl(g.apuracao_rendimento, 'P') = 'P'
     AND (f.codigo_familia = :codigo_familia OR :codigo_familia = 0 AND f.codigo_familia IS NOT NULL)
     AND le.data_movimento BETWEEN :data_movimento AND :data_movimento_final
     AND (lp.codigo_empresa = :codigo_empresa OR :codigo_empresa = 0 AND lp.codigo_empresa IS NOT NULL)
     AND (op.id_linha_producao = :id_linha_producao OR :id_linha_producao = 0 AND op.id_linha_producao IS NOT NULL)
     AND (:id_tabela_pcp_mae = 0 OR nvl(op.id_tabela_pcp_mae, 0) = :id_tabela_pcp_mae)
     AND op.operacao = :operacao
     AND op.id_tabela_pcp {{ORDENS}}

  UNION ALL

  /* 3: leftovers of the period: leftover lots made by the orders, on no contract yet */
  SELECT decode(g.tipo_grupo, 'P', 'PRODUTO', 'SUB-PRODUTO'),
         lp.codigo_empresa,
         op.id_linha_producao,
         le.numero_lote,
         0,
         trunc(g.codigo_grupo),
         g.apuracao_rendimento,
         f.id_familia,
         nvl(f.codigo_familia, 999),
         nvl(f.descricao, '(SEM FAMILIA)'),
         g.id_grupo,
         nvl(g.codigo_grupo, 999),
         decode(g.descricao, NULL, '(SEM GRUPO)', g.descricao),
         pr.sequencial_produto,
         pr.codigo_produto,
         pr.descricao,
         nvl(meta_ponderada.meta_ponderada,
             decode(op.operacao, 'R', nvl(pr.rendimento_reprocesso, 0),
                                 'C', nvl(pr.rendimento_reprocesso, 0),
                                 nvl(pr.rendimento_padrao, 0))),
         nvl(meta_ponderada.meta_ponderada, nvl(g.rendimento_padrao, 0)),
         NULL,
         NULL,
         le.caixas,
         le.pecas,
         le.peso,
         0,
         0,
         1,
         0
         , 'LOTE_SOBRA', le.data, le.id_tabela_pcp, le.id_lote_entrada, le.id_lote_entrada
    FROM (SELECT le.id_tabela_pcp,
                 le.sequencial_produto,
                 le.numero_lote,
                 le.caixas,
                 le.pecas,
                 le.peso
                 , le.id_lote_entrada, le.data
            FROM execucao_lotes le
           WHERE le.fonte = 3
             AND le.operacao = :operacao
             AND (le.familia_filtro = :codigo_familia OR :codigo_familia = 0 AND le.familia_filtro IS NOT NULL)) le
    JOIN norva_pcp.tabela_pcp op ON op.id_tabela_pcp = le.id_tabela_pcp
    JOIN norva_pcp.linha_producao lp ON lp.id_linha_producao = op.id_linha_producao
    LEFT JOIN norva_pcp.familia f ON f.id_familia = op.id_familia
    JOIN norva_ven.produto pr ON pr.sequencial_produto = le.sequencial_produto
    LEFT JOIN norva_pcp.grupo g ON g.id_grupo = pr.id_grupo
    LEFT JOIN norva_pcp.ppl_meta_redimento_ponderada meta_ponderada
      ON meta_ponderada.id_grupo = g.id_grupo
   WHERE nvl(g.apuracao_rendimento, 'P') = 'P'

  UNION ALL

  /* 4: leftovers carried in: leftover lots read as raw material by the orders'
     weighings, under the contract they had been made for */
  SELECT decode(g.tipo_grupo, 'P', 'PRODUTO', 'SUB-PRODUTO'),
         lp.codigo_empresa,
         op.id_linha_producao,
         le.numero_lote,
         0,
         trunc(g.codigo_grupo),
         g.apuracao_rendimento,
         f.id_familia,
         nvl(f.codigo_familia, 999),
         nvl(f.descricao, '(SEM FAMILIA)'),
         g.id_grupo,
         nvl(g.codigo_grupo, 999),
         decode(g.descricao, NULL, '(SEM GRUPO)', g.descricao),
         pr.sequencial_produto,
         pr.codigo_produto,
         pr.descricao,
         nvl(meta_ponderada.meta_ponderada,
             decode(op.operacao, 'R', nvl(pr.rendimento_reprocesso, 0),
                                 'C', nvl(pr.rendimento_reprocesso, 0),
                                 nvl(pr.rendimento_padrao, 0))),
         nvl(meta_ponderada.meta_ponderada, nvl(g.rendimento_padrao, 0)),
         ov.numero_referencia_frigorifico,
         CASE WHEN c.codigo_cliente IS NOT NULL
              THEN to_char(c.codigo_cliente) || '-' || nvl(c.razao_social, '') END,
         le.caixas,
         le.pecas,
         le.peso,
         0,
         1,
         0,
         0
         , 'LOTE_SOBRA_LIDO', le.data, le.id_tabela_pcp, le.id_lote_entrada,
         le.id_lote_entrada
    FROM (SELECT le.id_tabela_pcp,
                 le.sequencial_produto,
                 le.id_ordem_venda,
                 le.numero_lote,
                 le.caixas,
                 le.pecas,
                 le.peso
                 , le.id_lote_entrada, le.data
            FROM execucao_lotes le
           WHERE le.fonte = 4
             AND le.operacao = :operacao
             AND (le.familia_filtro = :codigo_familia OR :codigo_familia = 0 AND le.familia_filtro IS NOT NULL)) le
    JOIN norva_pcp.tabela_pcp op ON op.id_tabela_pcp = le.id_tabela_pcp
    JOIN norva_pcp.linha_producao lp ON lp.id_linha_producao = op.id_linha_producao
    LEFT JOIN norva_pcp.familia f ON f.id_familia = op.id_familia
    JOIN norva_ven.produto pr ON pr.sequencial_produto = le.sequencial_produto
    LEFT JOIN norva_pcp.grupo g ON g.id_grupo = pr.id_grupo
    LEFT JOIN norva_pcp.ppl_meta_redimento_ponderada meta_ponderada
      ON meta_ponderada.id_grupo = g.id_grupo
    LEFT JOIN norva_ven.ordem_venda ov ON ov.id_ordem_venda = le.id_ordem_venda
    LEFT JOIN norva_fin.cliente c ON c.codigo_cliente = ov.codigo_cliente
   WHERE nvl(g.apuracao_rendimento, 'P') = 'P'

  UNION ALL

  /* 5: stock entries of groups measured by stock, one product per entry */
  SELECT tipo, codigo_empresa, id_linha_producao, numero_lote, ordena_grupo, grupo_pai,
         apuracao_rendimento, id_familia, codigo_familia, nome_familia, id_grupo,
         codigo_grupo, grupo, sequencial_produto, codigo_produto, descricao_produto,
         rendimento_padrao_produto, rendimento_padrao_grupo, NULL, NULL, caixas, pecas, peso,
         1, 0, 0, 0
         , 'ENTRADA_ESTOQUE', data, id_tabela_pcp, NULL, sequencial_material
    FROM Estoque
   WHERE repeticao_produto <= 1

  UNION ALL

  /* 5b: stock entries of CSO products whose group is measured by stock under the entry's
     movement type, tied to no order. An entry source 5 already counts stays there. */
  SELECT tipo, codigo_empresa, id_linha_producao, numero_lote, ordena_grupo, grupo_pai,
         apuracao_rendimento, id_familia, codigo_familia, nome_familia, id_grupo,
         codigo_grupo, grupo, sequencial_produto, codigo_produto, descricao_produto,
         rendimento_padrao_produto, rendimento_padrao_grupo, NULL, NULL, caixas, pecas, peso,
         1, 0, 0, 0
         , 'ENTRADA_ESTOQUE_CSO', data, NULL, NULL, sequencial_material
    FROM (
      SELECT decode(g.tipo_grupo, 'P', 'PRODUTO', 'SUB-PRODUTO') AS tipo,
             CAST(NULL AS integer) AS codigo_empresa,
             CAST(NULL AS integer) AS id_linha_producao,
             CAST(NULL AS integer) AS numero_lote,
             0 AS ordena_grupo,
             trunc(g.codigo_grupo) AS grupo_pai,
             g.apuracao_rendimento,
             f.id_familia,
             nvl(f.codigo_familia, 999) AS codigo_familia,
             nvl(f.descricao, '(SEM FAMILIA)') AS nome_familia,
             g.id_grupo,
             nvl(g.codigo_grupo, 999) AS codigo_grupo,
             decode(g.descricao, NULL, '(SEM GRUPO)', g.descricao) AS grupo,
             pr.sequencial_produto,
             pr.codigo_produto,
             pr.descricao AS descricao_produto,
             nvl(meta_ponderada.meta_ponderada, nvl(pr.rendimento_padrao, 0))
               AS rendimento_padrao_produto,
             nvl(meta_ponderada.meta_ponderada, nvl(g.rendimento_padrao, 0))
               AS rendimento_padrao_grupo,
             1 AS caixas,
             cc.quantidade2 AS pecas,
             cc.quantidade * 1.0 AS peso,
             cc.data_saldo AS data,
             cc.sequencial_material,
             /* As in source 5: the product a ledger link names, else the lowest. */
             row_number() OVER (PARTITION BY cc.sequencial_material
                                ORDER BY CASE WHEN EXISTS (
                                                SELECT 1
                                                  FROM norva_ven.conta_corrente_produto cp
                                                 WHERE cp.conta_corrente_estoque =
                                                         cc.sequencial_material
                                                   AND cp.sequencial_produto =
                                                         pr.sequencial_produto)
                                              THEN 0 ELSE 1 END,
                                         pr.sequencial_produto) AS repeticao_produto
        FROM norva_mat.v_conta_corrente_estoque cc
        JOIN norva_ven.produto pr ON pr.codigo_material = cc.codigo_material
        JOIN norva_pcp.grupo g ON g.id_grupo = pr.id_grupo
        LEFT JOIN norva_pcp.familia f ON f.id_familia = g.id_familia
        LEFT JOIN norva_pcp.ppl_meta_redimento_ponderada meta_ponderada
          ON meta_ponderada.id_grupo = g.id_grupo
       WHERE cc.operacao = 'E'
         AND pr.tipo_classificacao = 'CSO'
         AND g.apuracao_rendimento = 'M'
         AND g.codigo_tipo_movimentacao = cc.codigo_tipo_movimentacao
         AND cc.data_saldo BETWEEN trunc(:data_movimento) AND end_of_day(:data_movimento_final)
         AND (:codigo_familia = 0 OR nvl(f.codigo_familia, 0) = :codigo_familia)
         AND (cc.codigo_empresa = :codigo_empresa OR :codigo_empresa = 0 AND cc.codigo_empresa IS NOT NULL)
         AND NOT EXISTS (SELECT 1
                           FROM Estoque s
                          WHERE s.sequencial_material = cc.sequencial_material)
    ) e
   WHERE repeticao_produto <= 1

  UNION ALL

  /* 6: standard (R) and complementary (D) groups: one weightless line each, without a
     product */
  SELECT decode(g.tipo_grupo, 'P', 'PRODUTO', 'SUB-PRODUTO'),
         NULL,
         NULL,
         NULL,
         decode(g.apuracao_rendimento, 'R', 1, 'D', 2),
         trunc(g.codigo_grupo),
         g.apuracao_rendimento,
         f.id_familia,
         nvl(f.codigo_familia, 999),
         nvl(f.descricao, '(SEM FAMILIA)'),
         g.id_grupo,
         g.codigo_grupo,
         decode(g.descricao, NULL, '(SEM GRUPO)', g.descricao),
         NULL,
         NULL,
         NULL,
         0,
         nvl(meta_ponderada.meta_ponderada, nvl(g.rendimento_padrao, 0)),
         NULL,
         NULL,
         0,
         0,
         0.0,
         1,
         0,
         0,
         0
         /* Nothing stands behind these lines. */
         , NULL, NULL, NULL, NULL, NULL
    FROM norva_pcp.grupo g
    LEFT JOIN norva_pcp.familia f ON f.id_familia = g.id_familia
    LEFT JOIN norva_pcp.ppl_meta_redimento_ponderada meta_ponderada
      ON meta_ponderada.id_grupo = g.id_grupo
   WHERE g.apuracao_rendimento IN ('R', 'D')
     AND (f.codigo_familia = :codigo_familia OR :codigo_familia = 0 AND f.codigo_familia IS NOT NULL)
)
/* The trace: the source rows themselves, with what names the line they make. */
SELECT y.codigo_familia AS CODIGO_FAMILIA,
       y.id_grupo AS ID_GRUPO,
       y.sequencial_produto AS SEQUENCIAL_PRODUTO,
       y.rendimento_padrao_produto AS RENDIMENTO_PADRAO_PRODUTO,
       y.rendimento_padrao_grupo AS RENDIMENTO_PADRAO_GRUPO,
       y.numero_referencia_frigorifico AS NUMERO_REFERENCIA_FRIGORIFICO,
       y.cliente AS CLIENTE,
       CASE WHEN y.producao = 1 THEN 'PRODUCAO'
            WHEN y.sobra_periodo = 1 THEN 'SOBRA_PERIODO'
            WHEN y.sobra_anterior = 1 THEN 'SOBRA_ANTERIOR'
            ELSE 'CONDENACAO' END AS KIND,
       y.origem AS ORIGEM,
       y.data AS DATA,
       y.id_tabela_pcp AS ID_TABELA_PCP,
       y.id_lote_entrada AS ID_LOTE_ENTRADA,
       y.id_origem AS ID_ORIGEM,
       y.caixas AS CAIXAS,
       y.pecas AS PECAS,
       y.peso AS PESO
  FROM y
 WHERE y.origem IS NOT NULL
   /* One printed line's rows: its product, group or parent group (0 binds no restriction). */
   AND (:rastreio_linha = 0
        OR (nvl(y.codigo_produto, 0) =
                decode(:rastreio_produto, 0, nvl(y.codigo_produto, 0), :rastreio_produto)
            AND round(y.codigo_grupo, 1) =
                decode(:rastreio_grupo, 0, round(y.codigo_grupo, 1), :rastreio_grupo)
            AND nvl(y.grupo_pai, 999) =
                decode(:rastreio_grupo_pai, 0, nvl(y.grupo_pai, 999), :rastreio_grupo_pai)))
 /* In no order: the trace keeps each line's rows apart by kind and puts them in order
    itself. */

