-- The deboning lines of every company, for `info`.
select id_linha_producao, descricao, codigo_empresa
  from norva_pcp.linha_producao
 where tipo_processo = 'D'
 order by id_linha_producao
