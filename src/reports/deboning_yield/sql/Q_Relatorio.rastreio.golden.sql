-- Raw material that entered deboning, by processing type, family, group and product.
-- {{CURRENT_USER}} is filled from the dialect table when the statement is loaded. A null
-- operand of || reads as empty text, as on the ERP server, hence the nvl(…, '') wrappers;
-- weights are made real at the source so no division truncates, and shares are first
-- rounded to 10 places to shed the binary noise of the division, so a decimal half rounds
-- up as on a calculator.
WITH sobras AS MATERIALIZED (
    -- The leftover lots, a few thousandths of all lots, listed once for the weighings to be
    -- checked against; the engine's own form comes from the dialect table.
    {{LOTES_SOBRA}}
),
pesagens AS MATERIALIZED (
    -- One row per weighing of raw material that passes the filters: keys and its net weight
    -- (the weighing less the returns of the input lot it read). Materialized: the net weight
    -- is read twice below, and inlined it would look the returns up each time.
    SELECT p.sequencial_produto,
           p.id_qualidade_carcaca,
           CASE WHEN :quebraLinhaProducao = 1 THEN
               (SELECT r.id_linha_abate
                  FROM norva_pec.registro_abate r
                 WHERE r.id_registro_abate = p.id_registro_abate)
           END AS id_linha_abate,
           o.id_procedencia,
           op.id_familia,
           op.operacao,
           p.peso - NVL(edr.peso_retorno, 0) + 0.0 AS peso
           , p.id_pesagem_desossa, op.data_programacao, o.id_tabela_pcp, p.id_lote_entrada
      FROM norva_pec.pesagem_desossa p
      -- The returns summed per lot once, rather than looked up for every weighing.
      LEFT JOIN (SELECT edr.id_lote_entrada_lido, SUM(edr.peso_retorno) AS peso_retorno
                   FROM norva_pec.entrada_desossa_retorno edr
                  GROUP BY edr.id_lote_entrada_lido) edr
        ON edr.id_lote_entrada_lido = p.id_lote_entrada
      JOIN norva_pcp.parametro_lote l ON p.id_parametro_lote = l.id_parametro_lote
      JOIN norva_pcp.ordem_producao o ON o.id_ordem_producao = p.id_ordem_producao
      JOIN norva_pcp.tabela_pcp op ON op.id_tabela_pcp = o.id_tabela_pcp
      JOIN norva_pcp.familia f ON f.id_familia = op.id_familia
      JOIN norva_pcp.linha_producao lp ON lp.id_linha_producao = op.id_linha_producao
     WHERE (l.numero_lote = :parametro_lote OR :parametro_lote = 0 AND l.numero_lote IS NOT NULL)
       AND (f.codigo_familia = :codigo_familia OR :codigo_familia = 0 AND f.codigo_familia IS NOT NULL)
       AND (lp.codigo_empresa = :codigo_empresa OR :codigo_empresa = 0 AND lp.codigo_empresa IS NOT NULL)
       AND lp.codigo_empresa IN (SELECT es.codigo_empresa FROM norva.empresas_permitidas es)
       AND (op.id_linha_producao = :id_linha_producao OR :id_linha_producao = 0 AND op.id_linha_producao IS NOT NULL)
       AND op.data_programacao BETWEEN :data_movimento AND :data_movimento_final
       AND (:id_tabela_pcp_mae = 0 OR nvl(op.id_tabela_pcp_mae, 0) = :id_tabela_pcp_mae)
       AND o.id_tabela_pcp {{ORDENS}}
       /* Not a leftover lot. */
       AND NOT EXISTS (SELECT 1 FROM sobras s WHERE s.id_lote_entrada = p.id_lote_entrada)
       /* The trace of one printed line reads its family's and product's weighings only (0
          binds no restriction). */
       AND f.codigo_familia = decode(:rastreio_familia, 0, f.codigo_familia, :rastreio_familia)
       AND p.sequencial_produto IN (
           SELECT mp.sequencial_produto
             FROM norva_ven.produto mp
            WHERE mp.codigo_produto =
                  decode(:rastreio_produto, 0, mp.codigo_produto, :rastreio_produto))
),
-- Weighings summed per key first: a large plant's month holds a million of them, and
-- sorting small integer keys (the order's family by its id) is far cheaper than sorting the
-- line's texts. A line usually takes one key's sum as it is; keys that share a line's texts
-- (two products with the same code and description) are added up by the grouping below.
chaves AS (
    SELECT sequencial_produto, id_procedencia, id_qualidade_carcaca, id_linha_abate,
           id_familia, operacao,
           /* The trace keeps the weighings one by one, each its own key: no grouping. */
           1 AS quantidade,
           peso,
           id_pesagem_desossa, data_programacao, id_tabela_pcp, id_lote_entrada
      FROM pesagens
     WHERE peso > 0
),
linhas AS (
    SELECT kf.codigo_familia,
           la.id_linha_abate,
           DECODE(:quebraLinhaProducao, 1, nvl(la.descricao,'Não Identificada'), null)
               AS descricao_linha_abate,
           ('[ ' || nvl(kf.descricao, '') || ' ]') AS nome_familia,
           'MATÉRIA-PRIMA' AS tipo,
           (nvl(to_char(grp.codigo_grupo), '') || '-' || nvl(grp.descricao, '')) AS grupo,
           mp.codigo_produto,
           mp.descricao AS descricao_produto,
           pr.descricao AS procedencia,
           q.descricao AS classificacao,
           decode(k.operacao, 'P', 'Produção', 'R', 'Reprocesso', 'Reclassificacao')
               AS tipo_processo,
           k.operacao,
           k.quantidade,
           k.peso
           , k.id_pesagem_desossa, k.data_programacao, k.id_tabela_pcp, k.id_lote_entrada
      FROM chaves k
      -- The family's code and name once per key, not carried by every weighing.
      JOIN norva_pcp.familia kf ON kf.id_familia = k.id_familia
      JOIN norva_ven.produto mp ON k.sequencial_produto = mp.sequencial_produto
      LEFT JOIN norva_pcp.grupo grp ON mp.id_grupo = grp.id_grupo
      JOIN norva_pcp.procedencia pr ON k.id_procedencia = pr.id_procedencia
      LEFT JOIN norva_pec.qualidade_carcaca q ON k.id_qualidade_carcaca = q.id_qualidade_carcaca
      LEFT JOIN norva_pec.linha_abate la ON la.id_linha_abate = k.id_linha_abate
)
-- The trace: one row per weighing, with the columns that name its line.
SELECT codigo_familia AS CODIGO_FAMILIA, id_linha_abate AS ID_LINHA_ABATE,
       descricao_linha_abate AS DESCRICAO_LINHA_ABATE, nome_familia AS NOME_FAMILIA,
       tipo AS TIPO, grupo AS GRUPO, codigo_produto AS CODIGO_PRODUTO,
       descricao_produto AS DESCRICAO_PRODUTO, procedencia AS PROCEDENCIA,
       classificacao AS CLASSIFICACAO, tipo_processo AS TIPO_PROCESSO, operacao AS OPERACAO,
       'PESAGEM_DESOSSA' AS ORIGEM, data_programacao AS DATA, id_tabela_pcp AS ID_TABELA_PCP,
       id_lote_entrada AS ID_LOTE_ENTRADA, id_pesagem_desossa AS ID_ORIGEM,
       quantidade AS QUANTIDADE, peso AS PESO
  FROM linhas
 -- In no order: the trace keeps each line's weighings apart and puts them in order itself.

