SELECT p.id_recepcao_produto "Recepção Produto", p.id_entidade "Fornecedor",
       e.nome "Razão Social", p.data_recepcao "Data Recepção",
       p.numero_nota_entrada "Nota Entrada"
  FROM norva_ven.recepcao_produto p
  JOIN norva_pcp.ordem_producao o ON p.id_recepcao_produto = o.id_recepcao_produto
  LEFT JOIN norva_ven.entidade e ON p.id_entidade = e.id_entidade
 WHERE p.codigo_empresa = {{empresa}}
 ORDER BY p.id_recepcao_produto DESC
