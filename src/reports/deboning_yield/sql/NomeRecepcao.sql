 SELECT /*PRG #7179*/ e.nome
   FROM norva_ven.recepcao_produto p
   JOIN norva_pcp.ordem_producao o ON p.id_recepcao_produto = o.id_recepcao_produto
   LEFT JOIN norva_ven.entidade e ON p.id_entidade = e.id_entidade
  WHERE p.codigo_empresa = :codigo_empresa
    AND p.id_recepcao_produto = :id_recepcao_produto
