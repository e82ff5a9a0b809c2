-- How many production orders the plant holds and the days they are programmed for, for `info`.
select min(data_programacao), max(data_programacao), count(*) from norva_pcp.tabela_pcp
