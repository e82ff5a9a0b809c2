-- The plant's companies, for `info`.
select codigo_empresa, razao_social from norva_fis.empresa order by codigo_empresa
