-- Companies the session may see that have production settings.
SELECT E.CODIGO_EMPRESA AS CODIGO_EMPRESA,
       to_char(E.codigo_empresa,'09')||' - '||nvl(E.razao_social, '') AS RAZAO_SOCIAL,
       P.METODO_RENDIMENTO_PONDERADO AS METODO_RENDIMENTO_PONDERADO
  FROM NORVA_FIS.EMPRESA  E
  JOIN NORVA_PCP.PARAMETROS P ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA
 WHERE E.codigo_empresa IN (SELECT ep.codigo_empresa FROM norva.empresas_permitidas ep)
