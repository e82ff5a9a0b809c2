select f.codigo_familia "Código Família", f.descricao "Descrição", f.ativo
  from norva_pcp.familia f
union all
select 0, '<Todas>', 0 from dual
 order by "Código Família"
