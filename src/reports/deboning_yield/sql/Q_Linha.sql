select /*PRG #7867*/ *
from(
select l.id_linha_producao AS ID_LINHA_PRODUCAO,
(l.id_linha_producao||' - '||nvl(l.descricao, '')) AS DESCRICAO
from norva_pcp.linha_producao l
where l.tipo_processo = 'D'
and l.codigo_empresa = decode(:empresa,0, l.codigo_empresa, :empresa)
and l.codigo_empresa IN (SELECT codigo_empresa FROM norva.empresas_permitidas)
union all
select 0 AS ID_LINHA_PRODUCAO,
:todas AS DESCRICAO
from dual
) linhas order by id_linha_producao
