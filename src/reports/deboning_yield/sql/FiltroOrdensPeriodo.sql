select /*PRG #7867*/ t.Id_Tabela_Pcp AS ID_TABELA_PCP, t.descricao AS DESCRICAO
FROM norva_pcp.tabela_pcp t
JOIN norva_pcp.familia f ON t.id_familia = f.id_familia
JOIN norva_pcp.linha_producao l ON l.id_linha_producao = t.id_linha_producao
WHERE t.origem = 'P'
and l.codigo_empresa = decode(:codigo_empresa, 0, l.codigo_empresa, :codigo_empresa)
and t.Data_Programacao between :data_inicial  and :data_final
and t.id_linha_producao = decode(:linha_producao,0, t.id_linha_producao, :linha_producao)
and f.codigo_familia = decode(:codigo_familia ,0, f.codigo_familia, :codigo_familia)
