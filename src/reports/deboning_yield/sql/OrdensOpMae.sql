 SELECT id_tabela_pcp
   FROM norva_pcp.tabela_pcp p
  WHERE id_tabela_pcp_mae = :id_tabela_pcp_mae
