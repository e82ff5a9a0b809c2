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
--@relatorio
       MAX(op.operacao) AS operacao,
       MAX(f.codigo_familia) AS familia_filtro,
--@rastreio
       /* The trace reads the lots one by one, each its own row: no grouping. */
       op.operacao,
       f.codigo_familia AS familia_filtro,
--@comum
       le.sequencial_produto,
--@contrato
       le.id_ordem_venda,
--@ambas
--@relatorio
       MAX(l.numero_lote) AS numero_lote,
       COUNT(*) AS caixas,
       SUM(le.quantidade) AS pecas,
       SUM(le.peso) * 1.0 AS peso
--@rastreio
       l.numero_lote,
       1 AS caixas,
       le.quantidade AS pecas,
       le.peso * 1.0 AS peso,
       le.id_lote_entrada,
       le.data_producao AS data
--@comum
  FROM norva_pcp.tabela_pcp op
  JOIN norva_pcp.linha_producao lp ON lp.id_linha_producao = op.id_linha_producao
  LEFT JOIN norva_pcp.familia f ON f.id_familia = op.id_familia
  JOIN norva_pcp.lote_entrada le ON le.id_tabela_pcp = op.id_tabela_pcp
  JOIN norva_pcp.parametro_lote l ON l.id_parametro_lote = le.id_parametro_lote
--@producao
  JOIN norva_mat.almoxarifado a ON a.codigo_almoxarifado = le.codigo_almoxarifado
--@ambas
 WHERE l.origem = 'P'
   AND l.rendimento = 1
   AND l.sobra_producao = 0
   AND (l.numero_lote = :parametro_lote OR :parametro_lote = 0 AND l.numero_lote IS NOT NULL)
--@producao
   AND a.codigo_empresa = l.codigo_empresa
   /* A lot cancelled more than 3 whole days after it was made still counts. */
   AND (le.cancelado = 0
        OR (le.cancelado <> 0
            AND trunc(days_between(le.data_cancelamento, le.data_producao)) > 3))
--@contrato
   /* Lots go to a contract: one cancelled at any time was never shipped on it. */
   AND le.cancelado = 0
--@ambas
   AND op.data_programacao BETWEEN :data_movimento AND :data_movimento_final
   AND (lp.codigo_empresa = :codigo_empresa OR :codigo_empresa = 0 AND lp.codigo_empresa IS NOT NULL)
   AND (op.id_linha_producao = :id_linha_producao OR :id_linha_producao = 0 AND op.id_linha_producao IS NOT NULL)
   AND (:id_tabela_pcp_mae = 0 OR nvl(op.id_tabela_pcp_mae, 0) = :id_tabela_pcp_mae)
   AND op.id_tabela_pcp {{ORDENS}}
   /* The opening's operation and family only: each raw-material group computes its own
      share, the rows the statement keeps of the whole (whole orders, so no sum changes). */
   AND op.operacao = :operacao
   AND (:codigo_familia = 0 OR nvl(f.codigo_familia, 0) = :codigo_familia)
--@rastreio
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
--@comum
--@relatorio
--@producao
 GROUP BY op.id_tabela_pcp, le.id_parametro_lote, le.sequencial_produto
--@contrato
 GROUP BY op.id_tabela_pcp, le.id_parametro_lote, le.sequencial_produto,
          le.id_ordem_venda
--@ambas
--@comum

UNION ALL

/* 3: leftovers of the period: leftover lots made by the orders */
SELECT 3,
       op.id_tabela_pcp,
       MAX(op.operacao),
--@producao
       MAX(f.codigo_familia),
--@contrato
       MAX(nvl(f.codigo_familia, 0)),
--@ambas
       le.sequencial_produto,
--@contrato
       NULL,
--@ambas
       MAX(l.numero_lote),
       COUNT(*),
       SUM(le.quantidade),
       SUM(le.peso) * 1.0
--@rastreio
       , le.id_lote_entrada,
       le.data_producao
--@comum
  FROM norva_pcp.tabela_pcp op
  JOIN norva_pcp.linha_producao lp ON lp.id_linha_producao = op.id_linha_producao
  LEFT JOIN norva_pcp.familia f ON f.id_familia = op.id_familia
  JOIN norva_pcp.lote_entrada le ON le.id_tabela_pcp = op.id_tabela_pcp
  JOIN norva_pcp.parametro_lote l ON l.id_parametro_lote = le.id_parametro_lote
--@producao
  JOIN norva_mat.almoxarifado a ON a.codigo_almoxarifado = le.codigo_almoxarifado
--@ambas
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
--@producao
   AND a.codigo_empresa = l.codigo_empresa
   AND (le.cancelado = 0
        OR (le.cancelado <> 0
            AND trunc(days_between(le.data_cancelamento, le.data_producao)) > 3))
--@contrato
   AND le.cancelado = 0
--@ambas
   AND (lp.codigo_empresa = :codigo_empresa OR :codigo_empresa = 0 AND lp.codigo_empresa IS NOT NULL)
--@producao
   AND (op.id_linha_producao = :id_linha_producao OR :id_linha_producao = 0 AND op.id_linha_producao IS NOT NULL)
--@contrato
   AND (:id_linha_producao = 0 OR nvl(op.id_linha_producao, 0) = :id_linha_producao)
--@ambas
   AND (:id_tabela_pcp_mae = 0 OR nvl(op.id_tabela_pcp_mae, 0) = :id_tabela_pcp_mae)
   AND op.id_tabela_pcp {{ORDENS}}
   /* The opening's operation and family only: each raw-material group computes its own
      share, the rows the statement keeps of the whole (whole orders, so no sum changes). */
   AND op.operacao = :operacao
   AND (:codigo_familia = 0 OR nvl(f.codigo_familia, 0) = :codigo_familia)
--@rastreio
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
--@comum
 GROUP BY op.id_tabela_pcp, le.id_parametro_lote, le.sequencial_produto
--@rastreio
          , le.id_lote_entrada, le.data_producao
--@comum

UNION ALL

/* 4: leftovers carried in: leftover lots read as raw material by the orders' weighings */
SELECT 4,
       op.id_tabela_pcp,
       MAX(op.operacao),
       MAX(f.codigo_familia),
       le.sequencial_produto,
--@contrato
       le.id_ordem_venda,
--@ambas
       MAX(l.numero_lote),
       COUNT(*),
       SUM(le.quantidade),
       SUM(le.peso) * 1.0
--@rastreio
       , le.id_lote_entrada,
       le.data_producao
--@comum
  FROM norva_pcp.tabela_pcp op
  JOIN norva_pcp.linha_producao lp ON lp.id_linha_producao = op.id_linha_producao
  LEFT JOIN norva_pcp.familia f ON f.id_familia = op.id_familia
  JOIN norva_pcp.ordem_producao o ON o.id_tabela_pcp = op.id_tabela_pcp
  JOIN pesagens_sobra pd ON pd.id_ordem_producao = o.id_ordem_producao
  JOIN norva_pcp.lote_entrada le ON le.id_lote_entrada = pd.id_lote_entrada
  JOIN norva_pcp.parametro_lote l ON l.id_parametro_lote = le.id_parametro_lote
--@producao
  JOIN norva_mat.almoxarifado a ON a.codigo_almoxarifado = le.codigo_almoxarifado
--@ambas
 WHERE l.origem = 'P'
   AND l.rendimento = 1
   AND l.sobra_producao = 1
   AND (l.numero_lote = :parametro_lote OR :parametro_lote = 0 AND l.numero_lote IS NOT NULL)
--@producao
   AND a.codigo_empresa = l.codigo_empresa
   AND (le.cancelado = 0
        OR (le.cancelado <> 0
            AND trunc(days_between(le.data_cancelamento, le.data_producao)) > 3))
--@contrato
   AND le.cancelado = 0
--@ambas
   AND (lp.codigo_empresa = :codigo_empresa OR :codigo_empresa = 0 AND lp.codigo_empresa IS NOT NULL)
   AND (op.id_linha_producao = :id_linha_producao OR :id_linha_producao = 0 AND op.id_linha_producao IS NOT NULL)
   AND (:id_tabela_pcp_mae = 0 OR nvl(op.id_tabela_pcp_mae, 0) = :id_tabela_pcp_mae)
   AND op.id_tabela_pcp {{ORDENS}}
   /* The opening's operation and family only: each raw-material group computes its own
      share, the rows the statement keeps of the whole (whole orders, so no sum changes). */
   AND op.operacao = :operacao
   AND (:codigo_familia = 0 OR nvl(f.codigo_familia, 0) = :codigo_familia)
--@rastreio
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
--@comum
--@producao
 GROUP BY op.id_tabela_pcp, le.sequencial_produto
--@contrato
 GROUP BY op.id_tabela_pcp, le.sequencial_produto, le.id_ordem_venda
--@ambas
--@rastreio
          , le.id_lote_entrada, le.data_producao
--@comum
