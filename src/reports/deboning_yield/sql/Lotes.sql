 select /*PRG #7867*/ l.numero_lote "Nº Lote", l.descricao "Descrição"
   from norva_pcp.parametro_lote l, norva_pcp.familia_lote fl, norva_pcp.familia f
  where l.id_parametro_lote = fl.id_parametro_lote
    and fl.id_familia = f.id_familia
    and ({{familia}} = 0 or f.codigo_familia = {{familia}})
    and ({{linha}} = 0 or exists (select 1 from norva_pcp.linha_producao lp
                                   where lp.id_linha_producao = {{linha}}
                                     and lp.codigo_empresa = l.codigo_empresa))
 union all
 select 0, '<Todos>' from dual
