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
                FROM {{entradas}} p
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
--@producao
/* Output source rows: production, condemnations, leftovers of the period, leftovers
   carried in, stock entries, standard and complementary groups. */
--@contrato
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
--@rastreio
         cc.data_saldo AS data,
         tp.id_tabela_pcp,
--@comum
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
--@ambas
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
--@contrato
         ov.numero_referencia_frigorifico,
         /* No customer, no text: not a lone '-'. */
         CASE WHEN c.codigo_cliente IS NOT NULL
              THEN to_char(c.codigo_cliente) || '-' || nvl(c.razao_social, '') END AS cliente,
--@ambas
         le.caixas,
         le.pecas,
         le.peso,
         1 AS producao,
         0 AS sobra_anterior,
         0 AS sobra_periodo,
         0 AS condenacao
--@rastreio
         /* What the trace shows of each row: its source, date, order, lot and own id. */
         , 'LOTE_PRODUZIDO' AS origem,
         le.data,
         le.id_tabela_pcp,
         le.id_lote_entrada,
         le.id_lote_entrada AS id_origem
--@comum
    FROM (SELECT le.id_tabela_pcp,
                 le.sequencial_produto,
--@contrato
                 le.id_ordem_venda,
--@ambas
                 le.numero_lote,
                 le.caixas,
                 le.pecas,
                 le.peso
--@rastreio
                 , le.id_lote_entrada, le.data
--@comum
            FROM {{lotes}} le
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
--@contrato
    LEFT JOIN norva_ven.ordem_venda ov ON ov.id_ordem_venda = le.id_ordem_venda
    LEFT JOIN norva_fin.cliente c ON c.codigo_cliente = ov.codigo_cliente
--@ambas
   WHERE nvl(g.apuracao_rendimento, 'P') = 'P'
--@contrato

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
--@rastreio
         , 'PESAGEM_PRODUTO', p.data_movimento, NULL, NULL, p.id_pesagem_produto
--@comum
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
--@ambas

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
--@contrato
         NULL,
         NULL,
--@ambas
         1,
         le.quantidade,
         le.peso * 1.0,
         0,
         0,
         0,
         1
--@rastreio
         , 'MOVIMENTO_CONDENACAO', le.data_movimento, le.id_tabela_pcp, NULL,
         le.id_movimento_condenacao
--@comum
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

--@producao
  /* 3: leftovers of the period: leftover lots made by the orders */
--@contrato
  /* 3: leftovers of the period: leftover lots made by the orders, on no contract yet */
--@ambas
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
--@contrato
         NULL,
         NULL,
--@ambas
         le.caixas,
         le.pecas,
         le.peso,
         0,
         0,
         1,
         0
--@rastreio
         , 'LOTE_SOBRA', le.data, le.id_tabela_pcp, le.id_lote_entrada, le.id_lote_entrada
--@comum
    FROM (SELECT le.id_tabela_pcp,
                 le.sequencial_produto,
                 le.numero_lote,
                 le.caixas,
                 le.pecas,
                 le.peso
--@rastreio
                 , le.id_lote_entrada, le.data
--@comum
            FROM {{lotes}} le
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
--@producao
     weighings */
--@contrato
     weighings, under the contract they had been made for */
--@ambas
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
--@contrato
         ov.numero_referencia_frigorifico,
         CASE WHEN c.codigo_cliente IS NOT NULL
              THEN to_char(c.codigo_cliente) || '-' || nvl(c.razao_social, '') END,
--@ambas
         le.caixas,
         le.pecas,
         le.peso,
         0,
         1,
         0,
         0
--@rastreio
         , 'LOTE_SOBRA_LIDO', le.data, le.id_tabela_pcp, le.id_lote_entrada,
         le.id_lote_entrada
--@comum
    FROM (SELECT le.id_tabela_pcp,
                 le.sequencial_produto,
--@contrato
                 le.id_ordem_venda,
--@ambas
                 le.numero_lote,
                 le.caixas,
                 le.pecas,
                 le.peso
--@rastreio
                 , le.id_lote_entrada, le.data
--@comum
            FROM {{lotes}} le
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
--@contrato
    LEFT JOIN norva_ven.ordem_venda ov ON ov.id_ordem_venda = le.id_ordem_venda
    LEFT JOIN norva_fin.cliente c ON c.codigo_cliente = ov.codigo_cliente
--@ambas
   WHERE nvl(g.apuracao_rendimento, 'P') = 'P'

  UNION ALL

--@producao
  /* 5: stock entries of groups measured by stock, one product per entry */
  SELECT tipo, codigo_empresa, id_linha_producao, numero_lote, ordena_grupo, grupo_pai,
         apuracao_rendimento, id_familia, codigo_familia, nome_familia, id_grupo,
         codigo_grupo, grupo, sequencial_produto, codigo_produto, descricao_produto,
         rendimento_padrao_produto, rendimento_padrao_grupo, caixas, pecas, peso,
         producao, sobra_anterior, sobra_periodo, condenacao
--@rastreio
         , origem, data, id_tabela_pcp, id_lote_entrada, id_origem
--@comum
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
             nvl(meta_ponderada.meta_ponderada,
                 decode(tp.operacao, 'R', nvl(pr.rendimento_reprocesso, 0),
                                     'C', nvl(pr.rendimento_reprocesso, 0),
                                     nvl(pr.rendimento_padrao, 0))) AS rendimento_padrao_produto,
             nvl(meta_ponderada.meta_ponderada, nvl(g.rendimento_padrao, 0))
               AS rendimento_padrao_grupo,
             1 AS caixas,
             cc.quantidade2 AS pecas,
             cc.quantidade * 1.0 AS peso,
             1 AS producao,
             0 AS sobra_anterior,
             0 AS sobra_periodo,
             0 AS condenacao,
--@rastreio
             'ENTRADA_ESTOQUE' AS origem,
             cc.data_saldo AS data,
             tp.id_tabela_pcp,
             CAST(NULL AS integer) AS id_lote_entrada,
             cc.sequencial_material AS id_origem,
--@comum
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
        LEFT JOIN norva_pcp.familia f ON f.id_familia = tp.id_familia
        JOIN norva_ven.produto pr ON pr.codigo_material = cc.codigo_material
        JOIN norva_pcp.grupo g ON g.id_grupo = pr.id_grupo
        LEFT JOIN norva_pcp.ppl_meta_redimento_ponderada meta_ponderada
          ON meta_ponderada.id_grupo = g.id_grupo
       WHERE cc.operacao = 'E'
         AND g.apuracao_rendimento = 'M'
         AND tp.origem = 'P'
         AND (:codigo_familia = 0 OR nvl(f.codigo_familia, 0) = :codigo_familia)
         AND tp.data_programacao BETWEEN trunc(:data_movimento)
                                     AND end_of_day(:data_movimento_final)
         AND (cc.codigo_empresa = :codigo_empresa OR :codigo_empresa = 0 AND cc.codigo_empresa IS NOT NULL)
         AND (tp.id_linha_producao = :id_linha_producao OR :id_linha_producao = 0 AND tp.id_linha_producao IS NOT NULL)
         AND (:id_tabela_pcp_mae = 0 OR nvl(tp.id_tabela_pcp_mae, 0) = :id_tabela_pcp_mae)
         AND tp.operacao = :operacao
         AND tp.id_tabela_pcp {{ORDENS}}
         /* Entries posted when an order is closed carry the standard and complementary
            yields, which source 6 stands for. */
         AND NOT EXISTS (SELECT 1
                           FROM norva_pcp.tabela_pcp_rendimento tpr
                          WHERE tpr.sequencial_conta_corrente = cp.sequencial_conta_corrente)
    ) e
   WHERE repeticao_produto <= 1

  UNION ALL

--@contrato
  /* 5: stock entries of groups measured by stock, one product per entry */
  SELECT tipo, codigo_empresa, id_linha_producao, numero_lote, ordena_grupo, grupo_pai,
         apuracao_rendimento, id_familia, codigo_familia, nome_familia, id_grupo,
         codigo_grupo, grupo, sequencial_produto, codigo_produto, descricao_produto,
         rendimento_padrao_produto, rendimento_padrao_grupo, NULL, NULL, caixas, pecas, peso,
         1, 0, 0, 0
--@rastreio
         , 'ENTRADA_ESTOQUE', data, id_tabela_pcp, NULL, sequencial_material
--@comum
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
--@rastreio
         , 'ENTRADA_ESTOQUE_CSO', data, NULL, NULL, sequencial_material
--@comum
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
--@rastreio
             cc.data_saldo AS data,
             cc.sequencial_material,
--@comum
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

--@producao
  /* 6: standard (R) and complementary (D) groups: one weightless line each */
--@contrato
  /* 6: standard (R) and complementary (D) groups: one weightless line each, without a
     product */
--@ambas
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
--@producao
         pr.sequencial_produto,
         pr.codigo_produto,
         pr.descricao,
--@contrato
         NULL,
         NULL,
         NULL,
--@ambas
         0,
         nvl(meta_ponderada.meta_ponderada, nvl(g.rendimento_padrao, 0)),
--@contrato
         NULL,
         NULL,
--@ambas
         0,
         0,
         0.0,
         1,
         0,
         0,
         0
--@rastreio
         /* Nothing stands behind these lines. */
         , NULL, NULL, NULL, NULL, NULL
--@comum
    FROM norva_pcp.grupo g
--@producao
    LEFT JOIN norva_ven.produto pr ON pr.sequencial_produto = g.sequencial_produto
--@ambas
    LEFT JOIN norva_pcp.familia f ON f.id_familia = g.id_familia
    LEFT JOIN norva_pcp.ppl_meta_redimento_ponderada meta_ponderada
      ON meta_ponderada.id_grupo = g.id_grupo
   WHERE g.apuracao_rendimento IN ('R', 'D')
     AND (f.codigo_familia = :codigo_familia OR :codigo_familia = 0 AND f.codigo_familia IS NOT NULL)
)
--@relatorio
,
--@producao
/* Output lines: one per product; production and the period's leftovers add, leftovers
   carried in subtract, condemnations stay apart. */
--@contrato
/* Output lines: one per product, sales contract and customer; production and the period's
   leftovers add, leftovers carried in subtract, condemnations stay apart. */
--@ambas
w AS (
  SELECT y.tipo,
         MAX(y.codigo_empresa) AS codigo_empresa,
         MAX(y.id_linha_producao) AS id_linha_producao,
         MAX(y.numero_lote) AS numero_lote,
         y.ordena_grupo,
         y.grupo_pai,
         y.apuracao_rendimento,
         y.id_familia,
         y.codigo_familia,
         y.nome_familia,
         y.id_grupo,
         y.codigo_grupo,
         y.grupo,
         y.sequencial_produto,
         y.codigo_produto,
         y.descricao_produto,
         y.rendimento_padrao_produto,
         y.rendimento_padrao_grupo,
--@contrato
         y.numero_referencia_frigorifico,
         y.cliente,
--@ambas
         SUM(CASE WHEN y.producao = 1 OR y.sobra_periodo = 1 THEN y.caixas
                  WHEN y.sobra_anterior = 1 THEN -y.caixas ELSE 0 END) AS caixas,
         SUM(CASE WHEN y.producao = 1 OR y.sobra_periodo = 1 THEN y.pecas
                  WHEN y.sobra_anterior = 1 THEN -y.pecas ELSE 0 END) AS pecas,
         SUM(CASE WHEN y.producao = 1 OR y.sobra_periodo = 1 THEN y.peso
                  WHEN y.sobra_anterior = 1 THEN -y.peso ELSE 0 END) AS peso,
         SUM(CASE WHEN y.producao = 1 THEN y.caixas ELSE 0 END) AS caixas_produzidas,
         SUM(CASE WHEN y.producao = 1 THEN y.pecas ELSE 0 END) AS pecas_produzidas,
         SUM(CASE WHEN y.producao = 1 THEN y.peso ELSE 0 END) AS peso_produzidas,
         SUM(CASE WHEN y.sobra_periodo = 1 THEN y.caixas ELSE 0 END) AS caixas_sobra_periodo,
         SUM(CASE WHEN y.sobra_periodo = 1 THEN y.pecas ELSE 0 END) AS pecas_sobra_periodo,
         SUM(CASE WHEN y.sobra_periodo = 1 THEN y.peso ELSE 0 END) AS peso_sobra_periodo,
         SUM(CASE WHEN y.sobra_anterior = 1 THEN y.caixas ELSE 0 END) AS caixas_sobra_anterior,
         SUM(CASE WHEN y.sobra_anterior = 1 THEN y.pecas ELSE 0 END) AS pecas_sobra_anterior,
         SUM(CASE WHEN y.sobra_anterior = 1 THEN y.peso ELSE 0 END) AS peso_sobra_anterior,
         SUM(CASE WHEN y.condenacao = 1 THEN y.caixas ELSE 0 END) AS caixas_condenacao,
         SUM(CASE WHEN y.condenacao = 1 THEN y.pecas ELSE 0 END) AS pecas_condenacao,
         SUM(CASE WHEN y.condenacao = 1 THEN y.peso ELSE 0 END) AS peso_condenacao
    FROM y
   GROUP BY y.tipo, y.ordena_grupo, y.grupo_pai, y.apuracao_rendimento, y.id_familia,
            y.codigo_familia, y.nome_familia, y.id_grupo, y.codigo_grupo, y.grupo,
            y.sequencial_produto, y.codigo_produto, y.descricao_produto,
--@producao
            y.rendimento_padrao_produto, y.rendimento_padrao_grupo
--@contrato
            y.rendimento_padrao_produto, y.rendimento_padrao_grupo,
            y.numero_referencia_frigorifico, y.cliente
--@ambas
),
/* Inputs joined: the raw material feeding each line's group, and the family's whole
   input whether or not it feeds any line's group. */
t AS (
  SELECT w.*,
         eg.quantidade_ent_gp,
         eg.quantidade_ent_gp_pai,
         eg.quantidade_ent_tipo_gp,
         ef.quantidade_total_ent,
         ef.peso_total_ent,
         eg.peso_gp_ent
    FROM w
    LEFT JOIN (SELECT Entradas.id_familia,
                      Entradas.id_grupo,
                      SUM(Entradas.quantidade_gp) AS quantidade_ent_gp,
                      SUM(Entradas.peso_gp) AS peso_gp_ent,
                      MAX(Entradas.quantidade_gp_pai) AS quantidade_ent_gp_pai,
                      MAX(Entradas.quantidade_tipo_gp) AS quantidade_ent_tipo_gp
                 FROM Entradas
                GROUP BY Entradas.id_familia, Entradas.id_grupo) eg
      ON eg.id_grupo = w.id_grupo AND eg.id_familia = w.id_familia
    LEFT JOIN (SELECT Entradas.id_familia,
                      MAX(Entradas.peso_total) AS peso_total_ent,
                      MAX(Entradas.quantidade_total) AS quantidade_total_ent
                 FROM Entradas
                GROUP BY Entradas.id_familia) ef
      ON ef.id_familia = w.id_familia
),
/* Line yields: against the group's input (the family's when no raw material maps to the
   group) and against the family's whole input; a standard group yields its standard. */
x AS (
  SELECT t.tipo, t.codigo_empresa, t.id_linha_producao, t.numero_lote, t.ordena_grupo,
         t.grupo_pai, t.apuracao_rendimento, t.id_familia, t.codigo_familia, t.nome_familia,
         t.id_grupo,
         CASE WHEN t.codigo_grupo IS NULL THEN ' '
              ELSE to_char(t.codigo_grupo, '999.9') END AS codigo_grupo,
--@producao
         t.grupo, t.codigo_produto, t.sequencial_produto, t.descricao_produto,
--@contrato
         t.numero_referencia_frigorifico, t.cliente, t.grupo, t.codigo_produto, t.sequencial_produto, t.descricao_produto,
--@ambas
         t.rendimento_padrao_produto, t.caixas, t.pecas,
         t.caixas_produzidas, t.pecas_produzidas, t.peso_produzidas,
         t.caixas_sobra_periodo, t.pecas_sobra_periodo, t.peso_sobra_periodo,
         t.caixas_sobra_anterior, t.pecas_sobra_anterior, t.peso_sobra_anterior,
         t.caixas_condenacao, t.pecas_condenacao, t.peso_condenacao,
         t.quantidade_ent_gp, t.quantidade_ent_gp_pai, t.quantidade_ent_tipo_gp,
         t.quantidade_total_ent, t.peso_total_ent, t.peso_gp_ent, t.peso,
         t.rendimento_padrao_grupo,
         decode(t.quantidade_ent_gp, 0, 0, t.peso / t.quantidade_ent_gp) AS peso_medio_pc_ent,
         decode(t.pecas_produzidas, 0, 0, t.peso / t.pecas_produzidas) AS peso_medio_pc,
         decode(t.caixas_produzidas, 0, 0, t.peso / t.caixas_produzidas) AS peso_medio_cx,
         CASE WHEN t.apuracao_rendimento = 'R' THEN round(t.rendimento_padrao_grupo, 4)
              ELSE decode(nvl(t.peso_gp_ent, t.peso_total_ent), 0, 0,
                          decode(t.peso, 0, 0,
                                 round(round((t.peso * 100) / nvl(t.peso_gp_ent, t.peso_total_ent),
                                             10), 4)))
         END AS rendimento_corte,
         CASE WHEN t.apuracao_rendimento = 'R' THEN round(t.rendimento_padrao_grupo, 4)
              ELSE decode(t.peso_total_ent, 0, 0,
                          decode(t.peso, 0, 0,
                                 round(round((t.peso * 100) / t.peso_total_ent, 10), 4)))
         END AS rendimento_total,
         SUM(t.peso) OVER (PARTITION BY t.codigo_familia) AS peso_total_producao
    FROM t
),
/* Group, parent group and type totals. One opening covers one family, so these
   partitions leave the family out. */
x2 AS (
  SELECT x.*,
         /* The parent's own group row: in the line's family when there is one. */
         (SELECT g.descricao
            FROM norva_pcp.grupo g
           WHERE g.id_grupo = nvl((SELECT MIN(gf.id_grupo)
                                     FROM norva_pcp.grupo gf
                                    WHERE gf.codigo_grupo = x.grupo_pai
                                      AND gf.id_familia = x.id_familia),
                                  (SELECT MIN(ga.id_grupo)
                                     FROM norva_pcp.grupo ga
                                    WHERE ga.codigo_grupo = x.grupo_pai))) AS descricao_grupo_pai,
         /* COUNT(DISTINCT codigo_grupo) per parent; the text code is never null. */
         dense_rank() OVER (PARTITION BY x.grupo_pai ORDER BY x.codigo_grupo)
           + dense_rank() OVER (PARTITION BY x.grupo_pai ORDER BY x.codigo_grupo DESC)
           - 1 AS qtde_grupos,
         SUM(x.peso) OVER (PARTITION BY x.codigo_grupo) AS peso_total_grupo,
         SUM(x.peso) OVER (PARTITION BY x.grupo_pai) AS peso_total_grupo_pai,
         SUM(x.peso) OVER (PARTITION BY x.tipo) AS peso_total_tipo,
         decode(x.tipo, 'PRODUTO', x.rendimento_corte, x.rendimento_total) AS rendimento
    FROM x
),
/* Weighted targets, averages per piece and per box, group yields. */
x3 AS (
  SELECT x2.*,
         decode(x2.tipo, 'PRODUTO', 'PRODUTO', NULL) AS tipo_label,
         /* Method 0 weights the product's target by its share of the group's weight,
            any other value (null too) by its share of the parent group's. */
         decode(x2.apuracao_rendimento, 'R', 0, 'D', 0,
                decode(:metodo_rendimento_ponderado, 0,
                       x2.rendimento_padrao_produto
                         * decode(x2.peso_total_grupo, 0, 1, (x2.peso / x2.peso_total_grupo)),
                       x2.rendimento_padrao_produto
                         * decode(x2.peso_total_grupo_pai, 0, 1,
                                  (x2.peso / x2.peso_total_grupo_pai))))
           AS rendimento_ponderado_produto,
         decode(x2.peso_total_grupo, 0, 0,
                round(round(x2.peso_total_grupo
                              / decode(SUM(x2.pecas) OVER (PARTITION BY x2.codigo_grupo), 0, 1,
                                       SUM(x2.pecas) OVER (PARTITION BY x2.codigo_grupo)),
                            10), 3)) AS peso_medio_pc_grupo,
         decode(x2.peso_total_grupo_pai, 0, 0,
                round(round(x2.peso_total_grupo_pai
                              / decode(SUM(x2.pecas) OVER (PARTITION BY x2.grupo_pai), 0, 1,
                                       SUM(x2.pecas) OVER (PARTITION BY x2.grupo_pai)),
                            10), 3)) AS peso_medio_pc_grupo_pai,
         decode(x2.peso_total_tipo, 0, 0,
                round(round(x2.peso_total_tipo
                              / decode(SUM(x2.pecas) OVER (PARTITION BY x2.tipo), 0, 1,
                                       SUM(x2.pecas) OVER (PARTITION BY x2.tipo)),
                            10), 3)) AS peso_medio_pc_tipo,
         (x2.peso_total_producao
            / decode(x2.quantidade_total_ent, 0, 1, x2.quantidade_total_ent))
           AS peso_medio_pc_geral,
         decode(x2.peso_total_grupo, 0, 0,
                round(round(x2.peso_total_grupo
                              / decode(nvl(x2.quantidade_ent_gp, x2.quantidade_total_ent), 0, 1,
                                       nvl(x2.quantidade_ent_gp, x2.quantidade_total_ent)),
                            10), 3)) AS peso_medio_pc_ent_grupo,
         decode(x2.peso_total_grupo_pai, 0, 0,
                round(round(x2.peso_total_grupo_pai
                              / decode(nvl(x2.quantidade_ent_gp_pai, x2.quantidade_total_ent),
                                       0, 1,
                                       nvl(x2.quantidade_ent_gp_pai, x2.quantidade_total_ent)),
                            10), 3)) AS peso_medio_pc_ent_grupo_pai,
         /* 1 on the family's and parent's first line in the query's order. */
         row_number() OVER (PARTITION BY x2.codigo_familia, x2.grupo_pai
                            ORDER BY x2.codigo_familia, x2.tipo, x2.ordena_grupo,
                                     x2.codigo_grupo, x2.grupo_pai NULLS LAST,
--@producao
                                     CASE WHEN :ordena_por = 'C' THEN x2.codigo_produto END
                                       NULLS LAST,
--@ambas
                                     x2.descricao_produto NULLS LAST,
                                     x2.sequencial_produto NULLS LAST,
--@contrato
                                     x2.numero_referencia_frigorifico NULLS LAST,
                                     x2.cliente NULLS LAST,
--@ambas
                                     x2.rendimento_padrao_produto)
           AS repeticao_grupo_pai,
         (x2.peso_total_producao
            / decode(SUM(x2.pecas) OVER (), 0, 1, SUM(x2.pecas) OVER ()))
           AS peso_medio_pc_ent_geral,
         decode(SUM(x2.caixas) OVER (PARTITION BY x2.codigo_grupo), 0, 0,
                round(round(x2.peso_total_grupo
                              / SUM(x2.caixas) OVER (PARTITION BY x2.codigo_grupo), 10), 3))
           AS peso_medio_cx_grupo,
         decode(SUM(x2.caixas) OVER (PARTITION BY x2.grupo_pai), 0, 0,
                round(round(x2.peso_total_grupo_pai
                              / SUM(x2.caixas) OVER (PARTITION BY x2.grupo_pai), 10), 3))
           AS peso_medio_cx_grupo_pai,
         decode(SUM(x2.caixas) OVER (PARTITION BY x2.tipo), 0, 0,
                round(round(x2.peso_total_tipo
                              / SUM(x2.caixas) OVER (PARTITION BY x2.tipo), 10), 3))
           AS peso_medio_cx_tipo,
         decode(SUM(x2.caixas) OVER (), 0, 0,
                round(round(x2.peso_total_producao / SUM(x2.caixas) OVER (), 10), 3))
           AS peso_medio_cx_geral,
         round(round(SUM(x2.rendimento) OVER (PARTITION BY x2.id_grupo), 10), 3)
           AS rendimento_grupo,
         round(round(SUM(x2.rendimento) OVER (PARTITION BY x2.grupo_pai), 10), 3)
           AS rendimento_grupo_pai,
         /* The type's total is always against the family's whole input. */
         round(round(SUM(x2.rendimento_total) OVER (PARTITION BY x2.tipo), 10), 3)
           AS rendimento_tipo_total
    FROM x2
),
/* Variations between real and weighted target yields; 0 on standard and complementary
   lines, whose yields still enter the sums of the other lines. */
x4 AS (
  SELECT x3.*,
         decode(x3.apuracao_rendimento, 'R', 0, 'D', 0,
                round(round(SUM(x3.rendimento_ponderado_produto)
                              OVER (PARTITION BY x3.id_grupo), 10), 3))
           AS rendimento_ponderado_grupo,
         decode(x3.apuracao_rendimento, 'R', 0, 'D', 0,
                round(round(SUM(x3.rendimento_ponderado_produto)
                              OVER (PARTITION BY x3.grupo_pai), 10), 3))
           AS rendimento_ponderado_grupo_pai,
         decode(x3.apuracao_rendimento, 'R', 0, 'D', 0,
                round(round(SUM(x3.rendimento_ponderado_produto)
                              OVER (PARTITION BY x3.tipo), 10), 3))
           AS rendimento_ponderado_tipo,
         /* No target, no product variation; the line's yield still enters the sums. */
         round(round(decode(x3.apuracao_rendimento, 'R', 0, 'D', 0,
                            decode(nvl(x3.rendimento_ponderado_produto, 0), 0, NULL,
                                   x3.rendimento - x3.rendimento_ponderado_produto)),
                     10), 3) AS variacao_produto_percentual,
         decode(x3.apuracao_rendimento, 'R', 0, 'D', 0,
                SUM(round(round(x3.rendimento - x3.rendimento_ponderado_produto, 10), 3))
                  OVER (PARTITION BY x3.codigo_grupo)) AS variacao_grupo_percentual,
         decode(x3.apuracao_rendimento, 'R', 0, 'D', 0,
                SUM(round(round(x3.rendimento - x3.rendimento_ponderado_produto, 10), 3))
                  OVER (PARTITION BY x3.grupo_pai)) AS variacao_grupo_pai_percentual,
         decode(x3.apuracao_rendimento, 'R', 0, 'D', 0,
                SUM(round(round(x3.rendimento - x3.rendimento_ponderado_produto, 10), 3))
                  OVER (PARTITION BY x3.tipo)) AS variacao_tipo_percentual,
         SUM(decode(x3.repeticao_grupo_pai, 1, x3.peso_medio_pc_ent_grupo_pai, 0))
           OVER (PARTITION BY x3.tipo) AS peso_medio_pc_ent_tipo,
         (100 - x3.rendimento_tipo_total) AS quebra_tipo_total
    FROM x3
)
SELECT x4.tipo AS TIPO,
       x4.codigo_empresa AS CODIGO_EMPRESA,
       x4.id_linha_producao AS ID_LINHA_PRODUCAO,
       x4.numero_lote AS NUMERO_LOTE,
       x4.ordena_grupo AS ORDENA_GRUPO,
       x4.grupo_pai AS GRUPO_PAI,
       x4.apuracao_rendimento AS APURACAO_RENDIMENTO,
       x4.codigo_familia AS CODIGO_FAMILIA,
       x4.nome_familia AS NOME_FAMILIA,
       x4.id_grupo AS ID_GRUPO,
       x4.codigo_grupo AS CODIGO_GRUPO,
--@contrato
       x4.numero_referencia_frigorifico AS NUMERO_REFERENCIA_FRIGORIFICO,
       x4.cliente AS CLIENTE,
--@ambas
       x4.grupo AS GRUPO,
       x4.codigo_produto AS CODIGO_PRODUTO,
       x4.sequencial_produto AS SEQUENCIAL_PRODUTO,
       x4.descricao_produto AS DESCRICAO_PRODUTO,
       x4.rendimento_padrao_produto AS RENDIMENTO_PADRAO_PRODUTO,
       x4.caixas AS CAIXAS,
       x4.pecas AS PECAS,
       x4.caixas_produzidas AS CAIXAS_PRODUZIDAS,
       x4.pecas_produzidas AS PECAS_PRODUZIDAS,
       x4.peso_produzidas AS PESO_PRODUZIDAS,
       x4.caixas_sobra_periodo AS CAIXAS_SOBRA_PERIODO,
       x4.pecas_sobra_periodo AS PECAS_SOBRA_PERIODO,
       x4.peso_sobra_periodo AS PESO_SOBRA_PERIODO,
       x4.caixas_sobra_anterior AS CAIXAS_SOBRA_ANTERIOR,
       x4.pecas_sobra_anterior AS PECAS_SOBRA_ANTERIOR,
       x4.peso_sobra_anterior AS PESO_SOBRA_ANTERIOR,
       x4.caixas_condenacao AS CAIXAS_CONDENACAO,
       x4.pecas_condenacao AS PECAS_CONDENACAO,
       x4.peso_condenacao AS PESO_CONDENACAO,
       x4.quantidade_ent_gp AS QUANTIDADE_ENT_GP,
       x4.quantidade_ent_gp_pai AS QUANTIDADE_ENT_GP_PAI,
       x4.quantidade_ent_tipo_gp AS QUANTIDADE_ENT_TIPO_GP,
       x4.quantidade_total_ent AS QUANTIDADE_TOTAL_ENT,
       x4.peso_total_ent AS PESO_TOTAL_ENT,
       x4.peso_gp_ent AS PESO_GP_ENT,
       x4.peso AS PESO,
       x4.rendimento_padrao_grupo AS RENDIMENTO_PADRAO_GRUPO,
       x4.peso_medio_pc_ent AS PESO_MEDIO_PC_ENT,
       x4.peso_medio_pc AS PESO_MEDIO_PC,
       x4.peso_medio_cx AS PESO_MEDIO_CX,
       x4.rendimento_corte AS RENDIMENTO_CORTE,
       x4.rendimento_total AS RENDIMENTO_TOTAL,
       x4.peso_total_producao AS PESO_TOTAL_PRODUCAO,
       x4.descricao_grupo_pai AS DESCRICAO_GRUPO_PAI,
       x4.qtde_grupos AS QTDE_GRUPOS,
       x4.peso_total_grupo AS PESO_TOTAL_GRUPO,
       x4.peso_total_grupo_pai AS PESO_TOTAL_GRUPO_PAI,
       x4.peso_total_tipo AS PESO_TOTAL_TIPO,
       x4.rendimento AS RENDIMENTO,
       x4.tipo_label AS TIPO_LABEL,
       x4.rendimento_ponderado_produto AS RENDIMENTO_PONDERADO_PRODUTO,
       x4.peso_medio_pc_grupo AS PESO_MEDIO_PC_GRUPO,
       x4.peso_medio_pc_grupo_pai AS PESO_MEDIO_PC_GRUPO_PAI,
       x4.peso_medio_pc_tipo AS PESO_MEDIO_PC_TIPO,
       x4.peso_medio_pc_geral AS PESO_MEDIO_PC_GERAL,
       x4.peso_medio_pc_ent_grupo AS PESO_MEDIO_PC_ENT_GRUPO,
       x4.peso_medio_pc_ent_grupo_pai AS PESO_MEDIO_PC_ENT_GRUPO_PAI,
       x4.repeticao_grupo_pai AS REPETICAO_GRUPO_PAI,
       x4.peso_medio_pc_ent_geral AS PESO_MEDIO_PC_ENT_GERAL,
       x4.peso_medio_cx_grupo AS PESO_MEDIO_CX_GRUPO,
       x4.peso_medio_cx_grupo_pai AS PESO_MEDIO_CX_GRUPO_PAI,
       x4.peso_medio_cx_tipo AS PESO_MEDIO_CX_TIPO,
       x4.peso_medio_cx_geral AS PESO_MEDIO_CX_GERAL,
       x4.rendimento_grupo AS RENDIMENTO_GRUPO,
       x4.rendimento_grupo_pai AS RENDIMENTO_GRUPO_PAI,
       x4.rendimento_tipo_total AS RENDIMENTO_TIPO_TOTAL,
       x4.rendimento_ponderado_grupo AS RENDIMENTO_PONDERADO_GRUPO,
       x4.rendimento_ponderado_grupo_pai AS RENDIMENTO_PONDERADO_GRUPO_PAI,
       x4.rendimento_ponderado_tipo AS RENDIMENTO_PONDERADO_TIPO,
       x4.variacao_produto_percentual AS VARIACAO_PRODUTO_PERCENTUAL,
       x4.variacao_grupo_percentual AS VARIACAO_GRUPO_PERCENTUAL,
       x4.variacao_grupo_pai_percentual AS VARIACAO_GRUPO_PAI_PERCENTUAL,
       x4.variacao_tipo_percentual AS VARIACAO_TIPO_PERCENTUAL,
       x4.peso_medio_pc_ent_tipo AS PESO_MEDIO_PC_ENT_TIPO,
       x4.quebra_tipo_total AS QUEBRA_TIPO_TOTAL,
--@producao
       ((x4.variacao_produto_percentual / 100.0) * :peso_total) AS VARIACAO_PRODUTO_KG,
       ((x4.variacao_grupo_percentual / 100.0) * :peso_total) AS VARIACAO_GRUPO_KG,
       ((x4.variacao_grupo_pai_percentual / 100.0) * :peso_total) AS VARIACAO_GRUPO_PAI_KG,
       ((x4.variacao_tipo_percentual / 100.0) * :peso_total) AS VARIACAO_TIPO_KG,
--@contrato
       /* In kilograms of the line's, group's, parent's and type's own weight. */
       ((x4.variacao_produto_percentual / 100.0) * x4.peso) AS VARIACAO_PRODUTO_KG,
       ((x4.variacao_grupo_percentual / 100.0) * x4.peso_total_grupo) AS VARIACAO_GRUPO_KG,
       ((x4.variacao_grupo_pai_percentual / 100.0) * x4.peso_total_grupo_pai)
         AS VARIACAO_GRUPO_PAI_KG,
       ((x4.variacao_tipo_percentual / 100.0) * x4.peso_total_tipo) AS VARIACAO_TIPO_KG,
--@ambas
       nvl(x4.caixas, 0) + nvl(x4.caixas_condenacao, 0) AS CAIXAS_PROD_COND,
       nvl(x4.pecas, 0) + nvl(x4.pecas_condenacao, 0) AS PECAS_PROD_COND,
--@producao
       nvl(x4.peso, 0) + nvl(x4.peso_condenacao, 0) AS PESO_PROD_COND
--@contrato
       nvl(x4.peso, 0) + nvl(x4.peso_condenacao, 0) AS PESO_PROD_COND,
       nvl(x4.peso_total_ent, 0) + nvl(x4.peso_condenacao, 0) AS PESO_PROD_COND_TOTAL_ENT
--@ambas
  FROM x4
--@contrato
 /* Products always by description; a product's contract lines then by contract and
    customer, the line without one last. */
--@ambas
 ORDER BY x4.codigo_familia, x4.tipo, x4.ordena_grupo, x4.codigo_grupo,
          x4.grupo_pai NULLS LAST,
--@producao
          CASE WHEN :ordena_por = 'C' THEN x4.codigo_produto END NULLS LAST,
--@ambas
          x4.descricao_produto NULLS LAST,
          x4.sequencial_produto NULLS LAST,
--@contrato
          x4.numero_referencia_frigorifico NULLS LAST,
          x4.cliente NULLS LAST,
--@ambas
          x4.rendimento_padrao_produto
--@rastreio
/* The trace: the source rows themselves, with what names the line they make. */
SELECT y.codigo_familia AS CODIGO_FAMILIA,
       y.id_grupo AS ID_GRUPO,
       y.sequencial_produto AS SEQUENCIAL_PRODUTO,
       y.rendimento_padrao_produto AS RENDIMENTO_PADRAO_PRODUTO,
       y.rendimento_padrao_grupo AS RENDIMENTO_PADRAO_GRUPO,
--@contrato
       y.numero_referencia_frigorifico AS NUMERO_REFERENCIA_FRIGORIFICO,
       y.cliente AS CLIENTE,
--@ambas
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
--@comum
