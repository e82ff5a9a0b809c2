select t.id_tabela_pcp_mae "Código", t.descricao "Descrição",
       t.data_programacao "Data Programação"
  from norva_pcp.tabela_pcp_mae t, norva_pcp.linha_producao l
 where t.codigo_empresa = {{empresa}}
   and t.data_programacao  between {{data_inicial}} and {{data_final}}
   and l.id_linha_producao = t.id_linha_producao
   and l.tipo_processo  = 'D'
   and ({{linha}} = 0 or t.id_linha_producao = {{linha}})
 order by "Data Programação" desc
