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
