select /*PRG #7867*/ t.Id_Tabela_Pcp "Ordem de Produção", t.descricao "Descrição"
  from norva_pcp.tabela_pcp t, norva_pcp.familia f
 where t.id_familia = f.id_familia and t.origem = 'P' and t.Data_Programacao between {{data_inicial}} and {{data_final}}
   and t.id_linha_producao = decode({{linha}},0, t.id_linha_producao, {{linha}})
   and f.codigo_familia = decode({{familia}},0, f.codigo_familia, {{familia}})
   and t.Id_Tabela_Pcp not in (select numero from norva.clausula_in where chave = 1)
   and nvl(t.Id_Tabela_Pcp_mae,0) = decode({{mae}},0, nvl(t.Id_Tabela_Pcp_mae,0) , {{mae}})
