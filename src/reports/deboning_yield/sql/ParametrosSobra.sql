SELECT id_parametro_lote FROM norva_pcp.parametro_lote WHERE sobra_producao = 1 ORDER BY id_parametro_lote
