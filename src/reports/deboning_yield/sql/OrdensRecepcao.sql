 SELECT DISTINCT t.id_tabela_pcp
   FROM norva_pcp.tabela_pcp t, norva_pcp.ordem_producao o
  WHERE t.id_tabela_pcp = o.id_tabela_pcp
    AND o.id_recepcao_produto = :id_recepcao_produto
