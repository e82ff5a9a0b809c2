<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>BotoesPadrao</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Salvar Todos</source>
        <translation>Save All</translation>
    </message>
    <message>
        <source>Abrir</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>Sim para &amp;Todos</source>
        <translation>Yes to &amp;All</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Nã&amp;o para Todos</source>
        <translation>N&amp;o to All</translation>
    </message>
    <message>
        <source>Abortar</source>
        <translation>Abort</translation>
    </message>
    <message>
        <source>Repetir</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>Ignorar</source>
        <translation>Ignore</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Descartar</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Ajuda</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Aplicar</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Redefinir</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Restaurar Padrões</source>
        <translation>Restore Defaults</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Salvar</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Fechar sem Salvar</source>
        <translation>Close without Saving</translation>
    </message>
</context>
<context>
    <name>ExceptionDispatch</name>
    <message>
        <source>Erro desconhecido.</source>
        <translation>Unknown error.</translation>
    </message>
</context>
<context>
    <name>ExibeFormulario</name>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>The server date/time is very different from the local computer.</translation>
    </message>
</context>
<context>
    <name>Impressao</name>
    <message>
        <source>Não foi possível iniciar a impressão em &apos;%1&apos;.</source>
        <translation>Could not start printing on &apos;%1&apos;.</translation>
    </message>
</context>
<context>
    <name>PlantDb</name>
    <message>
        <source>Escala inválida para a planta de demonstração: %1. Informe um número maior que zero e até %2.</source>
        <translation>Invalid scale for the demo plant: %1. Give a number above zero and up to %2.</translation>
    </message>
    <message>
        <source>Informe a pasta da planta de demonstração.</source>
        <translation>Give the demo plant&apos;s folder.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é uma pasta.</source>
        <translation>&apos;%1&apos; is not a folder.</translation>
    </message>
    <message>
        <source>Falha ao gerar a planta de demonstração: %1</source>
        <translation>Could not make the demo plant: %1</translation>
    </message>
    <message>
        <source>Não foi possível abrir o arquivo &apos;%1&apos; do banco de dados da planta: %2</source>
        <translation>Could not open the plant database file &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Arquivo &apos;%1&apos; do banco de dados da planta não encontrado.</source>
        <translation>Plant database file &apos;%1&apos; not found.</translation>
    </message>
    <message>
        <source>Sem permissão de leitura no arquivo &apos;%1&apos; do banco de dados da planta.</source>
        <translation>No permission to read the plant database file &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>O arquivo &apos;%1&apos; não é um banco de dados da planta válido: %2</source>
        <translation>The file &apos;%1&apos; is not a valid plant database: %2</translation>
    </message>
    <message>
        <source>Esquema &apos;%1&apos; ausente.</source>
        <translation>Schema &apos;%1&apos; missing.</translation>
    </message>
    <message>
        <source>Não foi possível criar o arquivo &apos;%1&apos;: %2</source>
        <translation>Could not create the file &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Não foi possível gravar a planta na pasta &apos;%1&apos;.</source>
        <translation>Could not write the plant to the folder &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Não foi possível criar a pasta &apos;%1&apos;.</source>
        <translation>Could not create the folder &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo &apos;%1&apos;.</source>
        <translation>Could not write the file &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Não foi possível criar uma pasta temporária em &apos;%1&apos;: %2</source>
        <translation>Could not create a temporary folder in &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>A pasta &apos;%1&apos; já contém um banco de dados da planta.</source>
        <translation>The folder &apos;%1&apos; already holds a plant database.</translation>
    </message>
    <message>
        <source>nulo</source>
        <translation>null</translation>
    </message>
    <message>
        <source>um valor binário de %1 bytes</source>
        <translation>a binary value of %1 bytes</translation>
    </message>
    <message>
        <source>o valor %1 não é um número inteiro</source>
        <translation>the value %1 is not a whole number</translation>
    </message>
    <message>
        <source>o valor %1 não é um número</source>
        <translation>the value %1 is not a number</translation>
    </message>
    <message>
        <source>o valor %1 não é uma data</source>
        <translation>the value %1 is not a date</translation>
    </message>
    <message>
        <source>o valor %1 não é um texto</source>
        <translation>the value %1 is not a text</translation>
    </message>
    <message>
        <source>%1.%2: tabela ausente do arquivo.</source>
        <translation>%1.%2: table missing from the file.</translation>
    </message>
    <message>
        <source>%1.%2, coluna %3: coluna ausente do arquivo.</source>
        <translation>%1.%2, column %3: column missing from the file.</translation>
    </message>
    <message>
        <source>linha</source>
        <translation>row</translation>
    </message>
    <message>
        <source>%1.%2, coluna %3, registro de %4: %5.</source>
        <translation>%1.%2, column %3, row with %4: %5.</translation>
    </message>
    <message>
        <source>%1: arquivo não encontrado.</source>
        <translation>%1: file not found.</translation>
    </message>
    <message>
        <source>%1: o arquivo não pôde ser verificado: %2</source>
        <translation>%1: the file could not be checked: %2</translation>
    </message>
    <message>
        <source>%1: ok</source>
        <translation>%1: ok</translation>
    </message>
    <message>
        <source>%1.%2: a tabela não pôde ser lida: %3</source>
        <translation>%1.%2: the table could not be read: %3</translation>
    </message>
    <message>
        <source>servidor: as páginas ficam a cargo do servidor; verificados os tipos das colunas.</source>
        <translation>server: the server looks after its own pages; the columns&apos; types were checked.</translation>
    </message>
    <message>
        <source>%1.%2: tabela ausente do servidor.</source>
        <translation>%1.%2: table missing from the server.</translation>
    </message>
    <message>
        <source>%1.%2, coluna %3: coluna ausente do servidor.</source>
        <translation>%1.%2, column %3: column missing from the server.</translation>
    </message>
    <message>
        <source>%1.%2, coluna %3: o servidor a tem como %4, a planta a declara como %5.</source>
        <translation>%1.%2, column %3: the server has it as %4, the plant declares it as %5.</translation>
    </message>
    <message>
        <source>A pasta &apos;%1&apos; não contém um banco de dados da planta.</source>
        <translation>The folder &apos;%1&apos; holds no plant database.</translation>
    </message>
    <message>
        <source>A cópia não foi feita: a tabela %1 do esquema %2 da origem não faz parte da planta.</source>
        <translation>Nothing was copied: the source&apos;s table %1 of schema %2 is not part of the plant.</translation>
    </message>
    <message>
        <source>A cópia não foi feita: a coluna %1 da tabela %2.%3 da origem não faz parte da planta.</source>
        <translation>Nothing was copied: the column %1 of the source&apos;s table %2.%3 is not part of the plant.</translation>
    </message>
</context>
<context>
    <name>RelatorioRendimentoDesossa</name>
    <message>
        <source>Rendimento Desossa</source>
        <translation>Deboning Yield</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Lote:</source>
        <translation>Lot:</translation>
    </message>
    <message>
        <source>Linha de Produção:</source>
        <translation>Production Line:</translation>
    </message>
    <message>
        <source>Período Programação:</source>
        <translation>Scheduling Period:</translation>
    </message>
    <message>
        <source>a</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Ordem de Produção:</source>
        <translation>Production Order:</translation>
    </message>
    <message>
        <source>Família:</source>
        <translation>Family:</translation>
    </message>
    <message>
        <source>Ordem de Produção Mãe:</source>
        <translation>Parent Production Order:</translation>
    </message>
    <message>
        <source>Quebrar por Classificação Abate</source>
        <translation>Break by Slaughter Grade</translation>
    </message>
    <message>
        <source>Recepção Produto:</source>
        <translation>Product Reception:</translation>
    </message>
    <message>
        <source>Quebrar por Contrato de Venda de Exportação</source>
        <translation>Break by Export Sales Contract</translation>
    </message>
    <message>
        <source>Usuário:</source>
        <translation>User:</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Printed:</translation>
    </message>
    <message>
        <source>Operação:</source>
        <translation>Operation:</translation>
    </message>
    <message>
        <source>Matéria Prima</source>
        <translation>Raw Material</translation>
    </message>
    <message>
        <source>Procedência</source>
        <translation>Origin</translation>
    </message>
    <message>
        <source>Classificação</source>
        <translation>Grade</translation>
    </message>
    <message>
        <source>Caixas</source>
        <translation>Boxes</translation>
    </message>
    <message>
        <source>Peças</source>
        <translation>Pieces</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Peso Médio</source>
        <translation>Avg. Weight</translation>
    </message>
    <message>
        <source>Total Geral</source>
        <translation>Grand Total</translation>
    </message>
    <message>
        <source>Classificação Abate:</source>
        <translation>Slaughter Grade:</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Contrato</source>
        <translation>Contract</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Cx</source>
        <translation>Bx</translation>
    </message>
    <message>
        <source>Pç Prd</source>
        <translation>Pc Prd</translation>
    </message>
    <message>
        <source>Sobras Ant.</source>
        <translation>Prev. Left.</translation>
    </message>
    <message>
        <source>Sobras Anterior</source>
        <translation>Prev. Leftovers</translation>
    </message>
    <message>
        <source>Pç</source>
        <translation>Pc</translation>
    </message>
    <message>
        <source>Sobras Perío.</source>
        <translation>Per. Left.</translation>
    </message>
    <message>
        <source>Sobras Período</source>
        <translation>Period Leftovers</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Total p/ Rend.</source>
        <translation>Total for Yield</translation>
    </message>
    <message>
        <source>Cond.</source>
        <translation>Cond.</translation>
    </message>
    <message>
        <source>(Prod+Cond)</source>
        <translation>(Prod+Cond)</translation>
    </message>
    <message>
        <source>Pç Entrada</source>
        <translation>Pc Input</translation>
    </message>
    <message>
        <source>Rendimento</source>
        <translation>Yield</translation>
    </message>
    <message>
        <source>Meta</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>Real</source>
        <translation>Actual</translation>
    </message>
    <message>
        <source>Ponderado</source>
        <translation>Weighted</translation>
    </message>
    <message>
        <source>Variação</source>
        <translation>Variance</translation>
    </message>
    <message>
        <source>Kg</source>
        <translation>Kg</translation>
    </message>
    <message>
        <source>Total Rendimento (Cortes % / Quebra)</source>
        <translation>Total Yield (Cuts % / Loss)</translation>
    </message>
    <message>
        <source>Total Rendimento</source>
        <translation>Total Yield</translation>
    </message>
    <message>
        <source>(Cortes % / Quebra)</source>
        <translation>(Cuts % / Loss)</translation>
    </message>
    <message>
        <source>Quebra:</source>
        <translation>Loss:</translation>
    </message>
    <message>
        <source>Total Rendimento (Real)</source>
        <translation>Total Yield (Actual)</translation>
    </message>
    <message>
        <source>&lt;Todas&gt;</source>
        <translation>&lt;All&gt;</translation>
    </message>
    <message>
        <source>Total Rendimento (Quebra)</source>
        <translation>Total Yield (Loss)</translation>
    </message>
    <message>
        <source>Total Rendimento (Cortes %)</source>
        <translation>Total Yield (Cuts %)</translation>
    </message>
    <message>
        <source>&lt; Todas &gt;</source>
        <translation>&lt; All &gt;</translation>
    </message>
    <message>
        <source>Operação</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>Família</source>
        <translation>Family</translation>
    </message>
    <message>
        <source>Tipo Matéria Prima</source>
        <translation>Raw Material Type</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Grupo Pai</source>
        <translation>Parent Group</translation>
    </message>
    <message>
        <source>Descrição Grupo Pai</source>
        <translation>Parent Group Description</translation>
    </message>
    <message>
        <source>Grupo</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Descrição Grupo</source>
        <translation>Group Description</translation>
    </message>
    <message>
        <source>Descrição Produto</source>
        <translation>Product Description</translation>
    </message>
    <message>
        <source>Peso Médio Cx</source>
        <translation>Avg. Weight Bx</translation>
    </message>
    <message>
        <source>Peso Médio Pç Prd</source>
        <translation>Avg. Weight Pc Prd</translation>
    </message>
    <message>
        <source>Sobras Anterior Pç</source>
        <translation>Prev. Leftovers Pc</translation>
    </message>
    <message>
        <source>Sobras Anterior Peso</source>
        <translation>Prev. Leftovers Weight</translation>
    </message>
    <message>
        <source>Sobras Período Pç</source>
        <translation>Period Leftovers Pc</translation>
    </message>
    <message>
        <source>Sobras Período Peso</source>
        <translation>Period Leftovers Weight</translation>
    </message>
    <message>
        <source>Total p/ Rend. Pç</source>
        <translation>Total for Yield Pc</translation>
    </message>
    <message>
        <source>Total p/ Rend. Peso</source>
        <translation>Total for Yield Weight</translation>
    </message>
    <message>
        <source>Cond. Pç</source>
        <translation>Cond. Pc</translation>
    </message>
    <message>
        <source>Cond. Peso</source>
        <translation>Cond. Weight</translation>
    </message>
    <message>
        <source>Total (Prod+Cond) Pç</source>
        <translation>Total (Prod+Cond) Pc</translation>
    </message>
    <message>
        <source>Total (Prod+Cond) Peso</source>
        <translation>Total (Prod+Cond) Weight</translation>
    </message>
    <message>
        <source>Rendimento Meta</source>
        <translation>Target Yield</translation>
    </message>
    <message>
        <source>Rendimento Real</source>
        <translation>Actual Yield</translation>
    </message>
    <message>
        <source>Rendimento Ponderado</source>
        <translation>Weighted Yield</translation>
    </message>
    <message>
        <source>Variação %</source>
        <translation>Variance %</translation>
    </message>
    <message>
        <source>Variação Kg</source>
        <translation>Variance Kg</translation>
    </message>
    <message>
        <source>Dados</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>%1, %2 a %3</source>
        <translation>%1, %2 to %3</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é um valor inteiro válido</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
    <message>
        <source>Empresa %1 não está na lista de empresas (sem permissão ou sem parâmetros de produção).</source>
        <translation>Company %1 is not in the company list (no permission or no production settings).</translation>
    </message>
    <message>
        <source>&lt;Todos&gt;</source>
        <translation>&lt;All&gt;</translation>
    </message>
    <message>
        <source>Início</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Fim</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Peso Entrada</source>
        <translation>Input Weight</translation>
    </message>
    <message>
        <source>Peso Rendimento</source>
        <translation>Yield Weight</translation>
    </message>
    <message>
        <source>Rend. Real</source>
        <translation>Actual Yield</translation>
    </message>
    <message>
        <source>Rend. Ponderado</source>
        <translation>Weighted Yield</translation>
    </message>
    <message>
        <source>Variação kg</source>
        <translation>Variance kg</translation>
    </message>
    <message>
        <source>Quebra</source>
        <translation>Loss</translation>
    </message>
    <message>
        <source>Tipo Matéria Prima:</source>
        <translation>Raw Material Type:</translation>
    </message>
    <message>
        <source>Nenhuma produção no período.</source>
        <translation>No production in the period.</translation>
    </message>
    <message>
        <source>Rendimento (%)</source>
        <translation>Yield (%)</translation>
    </message>
    <message>
        <source>Variação (kg)</source>
        <translation>Variance (kg)</translation>
    </message>
    <message>
        <source>Rendimento real</source>
        <translation>Actual yield</translation>
    </message>
    <message>
        <source>Rendimento ponderado</source>
        <translation>Weighted yield</translation>
    </message>
    <message>
        <source>Tendência do Rendimento</source>
        <translation>Yield Trend</translation>
    </message>
    <message>
        <source>Produção</source>
        <translation>Production</translation>
    </message>
    <message>
        <source>Reprocesso</source>
        <translation>Reprocessing</translation>
    </message>
    <message>
        <source>Reclassificacao</source>
        <translation>Reclassification</translation>
    </message>
    <message>
        <source>PRODUTO</source>
        <translation>PRODUCT</translation>
    </message>
    <message>
        <source>SUB-PRODUTO</source>
        <translation>BY-PRODUCT</translation>
    </message>
    <message>
        <source>MATÉRIA-PRIMA</source>
        <translation>RAW MATERIAL</translation>
    </message>
    <message>
        <source>Não Identificada</source>
        <translation>Not Identified</translation>
    </message>
    <message>
        <source>Lote produzido</source>
        <translation>Produced lot</translation>
    </message>
    <message>
        <source>Pesagem de produto</source>
        <translation>Product weighing</translation>
    </message>
    <message>
        <source>Entrada de estoque</source>
        <translation>Stock entry</translation>
    </message>
    <message>
        <source>Entrada de estoque (CSO)</source>
        <translation>Stock entry (CSO)</translation>
    </message>
    <message>
        <source>Lote de sobra</source>
        <translation>Leftover lot</translation>
    </message>
    <message>
        <source>Lote de sobra lido como matéria-prima</source>
        <translation>Leftover lot read as raw material</translation>
    </message>
    <message>
        <source>Movimento de condenação</source>
        <translation>Condemnation movement</translation>
    </message>
    <message>
        <source>Pesagem de desossa</source>
        <translation>Deboning weighing</translation>
    </message>
</context>
<context>
    <name>norva::JanelaRastreio</name>
    <message>
        <source>Origem da linha</source>
        <translation>Origin of the line</translation>
    </message>
    <message>
        <source>E&amp;xportar</source>
        <translation>E&amp;xport</translation>
    </message>
    <message>
        <source>Gravar a lista em uma planilha</source>
        <translation>Save the list to a spreadsheet</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Matéria-prima %1 - %2 (%3, %4)</source>
        <translation>Raw material %1 - %2 (%3, %4)</translation>
    </message>
    <message>
        <source>Produto %1 - %2</source>
        <translation>Product %1 - %2</translation>
    </message>
    <message>
        <source>Grupo %1</source>
        <translation>Group %1</translation>
    </message>
    <message>
        <source>Grupo pai %1</source>
        <translation>Parent group %1</translation>
    </message>
    <message>
        <source>Contrato %1</source>
        <translation>Contract %1</translation>
    </message>
    <message>
        <source>Família %1, operação %2</source>
        <translation>Family %1, operation %2</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>OP</source>
        <translation>PO</translation>
    </message>
    <message>
        <source>Lote</source>
        <translation>Lot</translation>
    </message>
    <message>
        <source>Id</source>
        <translation>Id</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Contrato</source>
        <translation>Contract</translation>
    </message>
    <message>
        <source>Caixas</source>
        <translation>Boxes</translation>
    </message>
    <message>
        <source>Peças</source>
        <translation>Pieces</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Produção</source>
        <translation>Production</translation>
    </message>
    <message>
        <source>Sobra do período</source>
        <translation>Period leftovers</translation>
    </message>
    <message>
        <source>Sobra anterior</source>
        <translation>Previous leftovers</translation>
    </message>
    <message>
        <source>Condenação</source>
        <translation>Condemnation</translation>
    </message>
    <message>
        <source>Entrada</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Planilhas (*.xlsx)</source>
        <translation>Spreadsheets (*.xlsx)</translation>
    </message>
    <message>
        <source>Grupo de matéria-prima</source>
        <translation>Raw-material group</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Relatório</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Linhas de origem</source>
        <translation>Source rows</translation>
    </message>
    <message>
        <source>Totais por tipo</source>
        <translation>Totals by kind</translation>
    </message>
</context>
<context>
    <name>norva::LookupForm</name>
    <message>
        <source>Iniciado</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Find a record</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Upper case</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>&amp;Lower case</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>E&amp;xact</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Campo da pesquisa</source>
        <translation>Search field</translation>
    </message>
    <message>
        <source>Condição da pesquisa</source>
        <translation>Search condition</translation>
    </message>
    <message>
        <source>Texto a pesquisar</source>
        <translation>Text to search for</translation>
    </message>
    <message>
        <source>Resultados da pesquisa</source>
        <translation>Search results</translation>
    </message>
</context>
<context>
    <name>norva::Mensagens</name>
    <message>
        <source>.:: Processo Concluído ::.</source>
        <translation>.:: Process Finished ::.</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Warning ::.</translation>
    </message>
</context>
<context>
    <name>norva::MultiLookupForm</name>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <source>A pesquisa retornou %1 colunas, mas a grade comporta no máximo %2.</source>
        <translation>The search returned %1 columns, but the grid holds at most %2.</translation>
    </message>
</context>
<context>
    <name>norva::PageThumbnailModel</name>
    <message>
        <source>Página %1</source>
        <translation>Page %1</translation>
    </message>
</context>
<context>
    <name>norva::PageView</name>
    <message>
        <source>Página %1 de %2</source>
        <translation>Page %1 of %2</translation>
    </message>
</context>
<context>
    <name>norva::PreviewFindBar</name>
    <message>
        <source>Código ou nome</source>
        <translation>Code or name</translation>
    </message>
    <message>
        <source>Localizar um texto no relatório (Enter: próximo, Shift+Enter: anterior)</source>
        <translation>Find a text in the report (Enter: next, Shift+Enter: previous)</translation>
    </message>
    <message>
        <source>Ocorrência anterior</source>
        <translation>Previous match</translation>
    </message>
    <message>
        <source>Próxima ocorrência</source>
        <translation>Next match</translation>
    </message>
    <message>
        <source>Não encontrado</source>
        <translation>Not found</translation>
    </message>
    <message>
        <source>%1 de %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>Localizar no relatório</source>
        <translation>Find in the report</translation>
    </message>
</context>
<context>
    <name>norva::TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copy technical details</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>norva::TF_PesquisaGlobal</name>
    <message>
        <source>Erro no filtro!</source>
        <translation>Error in the filter!</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Search Mode:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Ends with</translation>
    </message>
</context>
<context>
    <name>norva::TF_PesquisaGlobal2</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
</context>
<context>
    <name>norva::TF_PesquisaGlobal5Report</name>
    <message>
        <source>Ativos</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>Choose one of the states, &quot;Active&quot; or &quot;Inactive&quot;!</translation>
    </message>
</context>
<context>
    <name>norva::TF_Preview</name>
    <message>
        <source>Largura da Página</source>
        <translation>Page Width</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Whole Page</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Normal Size</translation>
    </message>
    <message>
        <source>Visualização</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>First page</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Last page</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>E&amp;xportar</source>
        <translation>E&amp;xport</translation>
    </message>
    <message>
        <source>Exportar o relatório para PDF ou planilha</source>
        <translation>Export the report to PDF or a spreadsheet</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Número da página</source>
        <translation>Page number</translation>
    </message>
    <message>
        <source>Páginas do relatório</source>
        <translation>Report pages</translation>
    </message>
    <message>
        <source>Miniaturas das páginas</source>
        <translation>Page thumbnails</translation>
    </message>
</context>
<context>
    <name>norva::TF_Print_Form5</name>
    <message>
        <source>O Arquivo informado já existe. 
Deseja sobrescrever o arquivo existente?</source>
        <translation>The file given already exists. 
Do you want to overwrite the existing file?</translation>
    </message>
    <message>
        <source>Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.</source>
        <translation>Error generating the file! Please check that Office or OpenOffice is installed.</translation>
    </message>
    <message>
        <source>Não foi possível iniciar o Microsoft Excel ou o OpenOffice.
Verifique se algum destes softwares estão instalado!</source>
        <translation>Microsoft Excel or OpenOffice could not be started.
Check that one of them is installed!</translation>
    </message>
    <message>
        <source>Relatorio</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Exibir o relatório em vídeo</source>
        <translation>View the report on video</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>E&amp;xportar</source>
        <translation>E&amp;xport</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>&amp;Envia</source>
        <translation>&amp;Send</translation>
    </message>
    <message>
        <source>Enviar E-mail</source>
        <translation>Send E-mail</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>Relatório exportado com sucesso:
%1</source>
        <translation>Report exported successfully:
%1</translation>
    </message>
    <message>
        <source>Exportação concluída: %1
Deseja visualizar a planilha?</source>
        <translation>Export finished: %1
Do you want to view the spreadsheet?</translation>
    </message>
</context>
<context>
    <name>norva::TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Accounting Inconsistencies</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Period:</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Printed:</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Page:</translation>
    </message>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Accounting Inconsistencies</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>%1 a %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>Lista de inconsistências</source>
        <translation>List of inconsistencies</translation>
    </message>
</context>
<context>
    <name>norva::TF_RRendimentoDesossa</name>
    <message>
        <source>Rendimento Desossa</source>
        <translation>Deboning Yield</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Linha de Produção</source>
        <translation>Production Line</translation>
    </message>
    <message>
        <source>Período Programação</source>
        <translation>Scheduling Period</translation>
    </message>
    <message>
        <source>a</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Família</source>
        <translation>Family</translation>
    </message>
    <message>
        <source>Lote</source>
        <translation>Lot</translation>
    </message>
    <message>
        <source>Recepção Produto</source>
        <translation>Product Reception</translation>
    </message>
    <message>
        <source>Ordem Produção Mãe</source>
        <translation>Parent Prod. Order</translation>
    </message>
    <message>
        <source>Ordem de Produção</source>
        <translation>Production Order</translation>
    </message>
    <message>
        <source>Pesquisar (F3)</source>
        <translation>Search (F3)</translation>
    </message>
    <message>
        <source>Matéria Prima</source>
        <translation>Raw Material</translation>
    </message>
    <message>
        <source>Quebrar por Classificação Abate</source>
        <translation>Break by Slaughter Grade</translation>
    </message>
    <message>
        <source>Produtos</source>
        <translation>Products</translation>
    </message>
    <message>
        <source>Quebrar por Contrato de Venda de Exportação</source>
        <translation>Break by Export Sales Contract</translation>
    </message>
    <message>
        <source>Ordenar</source>
        <translation>Sort</translation>
    </message>
    <message>
        <source>Por Código</source>
        <translation>By Code</translation>
    </message>
    <message>
        <source>Por Ordem Alfabética</source>
        <translation>Alphabetically</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Lote não encontrado!</source>
        <translation>Lot not found!</translation>
    </message>
    <message>
        <source>Ordem de Produção Mãe não cadastrada no Sistema!</source>
        <translation>Parent Production Order not registered in the System!</translation>
    </message>
    <message>
        <source>%1 — %2 página(s)</source>
        <translation>%1 — %2 page(s)</translation>
    </message>
    <message>
        <source>Lendo os dados</source>
        <translation>Reading the data</translation>
    </message>
    <message>
        <source>Gerando páginas</source>
        <translation>Building pages</translation>
    </message>
    <message>
        <source>&amp;Tendência</source>
        <translation>&amp;Trend</translation>
    </message>
    <message>
        <source>Exibir a tendência semanal do rendimento</source>
        <translation>Show the weekly yield trend</translation>
    </message>
    <message>
        <source>Lendo a semana %1 de %2</source>
        <translation>Reading week %1 of %2</translation>
    </message>
    <message>
        <source>Família não encontrada!</source>
        <translation>Family not found!</translation>
    </message>
    <message>
        <source>A data final do período é anterior à data inicial!</source>
        <translation>The period&apos;s last date is before its first date!</translation>
    </message>
    <message>
        <source>Início do período</source>
        <translation>Start of the period</translation>
    </message>
    <message>
        <source>Fim do período</source>
        <translation>End of the period</translation>
    </message>
    <message>
        <source>Pesquisar família</source>
        <translation>Search family</translation>
    </message>
    <message>
        <source>Pesquisar lote</source>
        <translation>Search lot</translation>
    </message>
    <message>
        <source>Pesquisar recepção de produto</source>
        <translation>Search product reception</translation>
    </message>
    <message>
        <source>Pesquisar ordem de produção mãe</source>
        <translation>Search parent production order</translation>
    </message>
    <message>
        <source>Escolher as ordens de produção</source>
        <translation>Choose the production orders</translation>
    </message>
</context>
<context>
    <name>norva::TF_RelatorioExportar</name>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>&amp;Salvar</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Formato</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Caminho</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>Não foi informado o caminho para salvar o arquivo. Por favor, verifique!</source>
        <translation>No path was given to save the file. Please check!</translation>
    </message>
    <message>
        <source>Escolher o arquivo</source>
        <translation>Choose the file</translation>
    </message>
</context>
<context>
    <name>norva::core::OutputFile</name>
    <message>
        <source>Não há espaço disponível no dispositivo</source>
        <translation>No space left on device</translation>
    </message>
    <message>
        <source>Cota de disco excedida</source>
        <translation>Disk quota exceeded</translation>
    </message>
    <message>
        <source>Permissão negada</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>Operação não permitida</source>
        <translation>Operation not permitted</translation>
    </message>
    <message>
        <source>Sistema de arquivos somente para leitura</source>
        <translation>Read-only file system</translation>
    </message>
    <message>
        <source>Arquivo ou pasta inexistente</source>
        <translation>No such file or directory</translation>
    </message>
    <message>
        <source>Não é uma pasta</source>
        <translation>Not a directory</translation>
    </message>
    <message>
        <source>É uma pasta</source>
        <translation>Is a directory</translation>
    </message>
    <message>
        <source>O leitor fechou a saída (pipe quebrado)</source>
        <translation>The reader closed the output (broken pipe)</translation>
    </message>
    <message>
        <source>Erro de entrada e saída</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>Arquivo grande demais</source>
        <translation>File too large</translation>
    </message>
    <message>
        <source>Nome de arquivo longo demais</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>Dispositivo ou endereço inexistente</source>
        <translation>No such device or address</translation>
    </message>
    <message>
        <source>Dispositivo ou recurso ocupado</source>
        <translation>Device or resource busy</translation>
    </message>
    <message>
        <source>Arquivos abertos demais</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>Links simbólicos demais</source>
        <translation>Too many levels of symbolic links</translation>
    </message>
    <message>
        <source>Não foi possível gravar na saída padrão: %1</source>
        <translation>Could not write to the standard output: %1</translation>
    </message>
    <message>
        <source>Não foi possível gravar &apos;%1&apos;: %2</source>
        <translation>Could not write &apos;%1&apos;: %2</translation>
    </message>
</context>
<context>
    <name>norva::db::Connection</name>
    <message>
        <source>O servidor de banco de dados só permite leitura (um servidor em espera, ou uma sessão somente leitura): %1</source>
        <translation>The database server only allows reading (a standby server, or a read-only session): %1</translation>
    </message>
    <message>
        <source>A planta está aberta somente para leitura e não pode ser alterada: %1</source>
        <translation>The plant is open read-only and cannot be changed: %1</translation>
    </message>
</context>
<context>
    <name>norva::db::Snapshot</name>
    <message>
        <source>O servidor em espera cancelou a leitura duas vezes para aplicar as alterações do servidor principal (conflito com a recuperação); tente de novo mais tarde: %1</source>
        <translation>The standby server cancelled the read twice to apply the primary server&apos;s changes (conflict with recovery); try again later: %1</translation>
    </message>
</context>
<context>
    <name>norva::deboning_yield::Rastreio</name>
    <message>
        <source>Não foi possível criar um arquivo temporário em %1: %2</source>
        <translation>Could not create a temporary file in %1: %2</translation>
    </message>
    <message>
        <source>Falha no arquivo temporário %1: %2</source>
        <translation>The temporary file %1 failed: %2</translation>
    </message>
</context>
<context>
    <name>norva::engine::Render</name>
    <message>
        <source>Não foi possível iniciar a página %1 da saída.</source>
        <translation>Could not start page %1 of the output.</translation>
    </message>
    <message>
        <source>A página %1 não existe.</source>
        <translation>Page %1 does not exist.</translation>
    </message>
    <message>
        <source>Não foi possível iniciar a saída em PDF.</source>
        <translation>Could not start the PDF output.</translation>
    </message>
    <message>
        <source>Não foi possível gravar o PDF: %1</source>
        <translation>Could not write the PDF: %1</translation>
    </message>
    <message>
        <source>Não foi possível gravar &apos;%1&apos;: %2</source>
        <translation type="vanished">Could not write &apos;%1&apos;: %2</translation>
    </message>
</context>
<context>
    <name>norva::engine::Report</name>
    <message>
        <source>Página %1 de %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>Geração do relatório cancelada.</source>
        <translation>Report generation cancelled.</translation>
    </message>
</context>
<context>
    <name>norva_desossa</name>
    <message>
        <source>idioma das mensagens e do relatório: 1 português, 2 espanhol, 3 inglês</source>
        <translation>language of the messages and the report: 1 Portuguese, 2 Spanish, 3 English</translation>
    </message>
    <message>
        <source>Não foi possível gerar a imagem da página %1.</source>
        <translation>Could not make the image of page %1.</translation>
    </message>
    <message>
        <source>As páginas novas foram gravadas, mas não foi possível remover a página antiga &apos;%1&apos;: %2</source>
        <translation>The new pages were written, but the old page &apos;%1&apos; could not be removed: %2</translation>
    </message>
    <message>
        <source>O formato %1 não é escrito num terminal: redirecione a saída padrão ou informe um arquivo com -o.</source>
        <translation>The %1 format is not written to a terminal: redirect the standard output or give a file with -o.</translation>
    </message>
    <message>
        <source>; %1 página(s) antiga(s) removida(s): %2</source>
        <translation>; %1 old page(s) removed: %2</translation>
    </message>
    <message>
        <source>comando desconhecido (make-demo, info, copy, query, render, trend ou trace; veja norva-desossa --help)</source>
        <translation>unknown command (make-demo, info, copy, query, render, trend or trace; see norva-desossa --help)</translation>
    </message>
    <message>
        <source> ou </source>
        <translation> or </translation>
    </message>
    <message>
        <source>Erro do banco de dados: %1</source>
        <translation>Database error: %1</translation>
    </message>
    <message>
        <source>Erro do servidor da planta (%1): %2</source>
        <translation>Error from the plant&apos;s server (%1): %2</translation>
    </message>
    <message>
        <source>Erro do banco de dados de %1: %2</source>
        <translation>Error in the database of %1: %2</translation>
    </message>
    <message>
        <source>Erro nos arquivos da planta %1: %2</source>
        <translation>Error in the plant&apos;s files %1: %2</translation>
    </message>
    <message>
        <source>Cria a planta de demonstração em DIR.</source>
        <translation>Creates the demo plant in DIR.</translation>
    </message>
    <message>
        <source>pasta da planta ou conexão com o servidor</source>
        <translation>plant folder or server connection</translation>
    </message>
    <message>
        <source>volume (1 = um mês)</source>
        <translation>volume (1 = one month)</translation>
    </message>
    <message>
        <source>semente</source>
        <translation>seed</translation>
    </message>
    <message>
        <source>substitui uma planta existente</source>
        <translation>replaces an existing plant</translation>
    </message>
    <message>
        <source>Informe a pasta da planta.</source>
        <translation>Give the plant folder.</translation>
    </message>
    <message>
        <source>--scale inválido: %1</source>
        <translation>invalid --scale: %1</translation>
    </message>
    <message>
        <source>--seed inválido: %1</source>
        <translation>invalid --seed: %1</translation>
    </message>
    <message>
        <source>Não foi possível criar uma pasta temporária: %1</source>
        <translation>Could not create a temporary folder: %1</translation>
    </message>
    <message>
        <source>O banco de dados já contém uma planta (use --force).</source>
        <translation>The database already holds a plant (use --force).</translation>
    </message>
    <message>
        <source>Planta de demonstração criada em %1</source>
        <translation>Demo plant created in %1</translation>
    </message>
    <message>
        <source>Empresa principal: %1</source>
        <translation>Main company: %1</translation>
    </message>
    <message>
        <source>Período: %1 a %2</source>
        <translation>Period: %1 to %2</translation>
    </message>
    <message>
        <source>Resume o conteúdo da planta em DIR.</source>
        <translation>Summarises what the plant in DIR holds.</translation>
    </message>
    <message>
        <source>pasta da planta</source>
        <translation>plant folder</translation>
    </message>
    <message>
        <source>Empresas:</source>
        <translation>Companies:</translation>
    </message>
    <message>
        <source>Linhas de desossa:</source>
        <translation>Deboning lines:</translation>
    </message>
    <message>
        <source>(empresa %1)</source>
        <translation>(company %1)</translation>
    </message>
    <message>
        <source>Ordens de produção: %1, programadas de %2 a %3</source>
        <translation>Production orders: %1, scheduled from %2 to %3</translation>
    </message>
    <message>
        <source>Tabelas:</source>
        <translation>Tables:</translation>
    </message>
    <message>
        <source>Copia a planta de ORIGEM para DESTINO (pasta ou conexão com o servidor).</source>
        <translation>Copies the plant from SOURCE to TARGET (folder or server connection).</translation>
    </message>
    <message>
        <source>pasta ou servidor</source>
        <translation>folder or server</translation>
    </message>
    <message>
        <source>Informe a origem e o destino.</source>
        <translation>Give the source and the target.</translation>
    </message>
    <message>
        <source>Planta copiada de %1 para %2</source>
        <translation>Plant copied from %1 to %2</translation>
    </message>
    <message>
        <source>--%1 inválido: &apos;%2&apos;</source>
        <translation>invalid --%1: &apos;%2&apos;</translation>
    </message>
    <message>
        <source>--%1 inválida: &apos;%2&apos; (use AAAA-MM-DD)</source>
        <translation>invalid --%1: &apos;%2&apos; (use YYYY-MM-DD)</translation>
    </message>
    <message>
        <source>empresa</source>
        <translation>company</translation>
    </message>
    <message>
        <source>primeira data de programação</source>
        <translation>first scheduling date</translation>
    </message>
    <message>
        <source>última data de programação</source>
        <translation>last scheduling date</translation>
    </message>
    <message>
        <source>linha de produção (0 = todas)</source>
        <translation>production line (0 = all)</translation>
    </message>
    <message>
        <source>família (0 = todas)</source>
        <translation>family (0 = all)</translation>
    </message>
    <message>
        <source>lote (0 = todos)</source>
        <translation>lot (0 = all)</translation>
    </message>
    <message>
        <source>ordem de produção mãe (0 = todas)</source>
        <translation>mother production order (0 = all)</translation>
    </message>
    <message>
        <source>ordens de produção, separadas por vírgula</source>
        <translation>production orders, separated by commas</translation>
    </message>
    <message>
        <source>ordem dos produtos: C (código) ou R (alfabética)</source>
        <translation>product order: C (code) or R (alphabetical)</translation>
    </message>
    <message>
        <source>quebra a matéria-prima por classificação de abate</source>
        <translation>breaks the raw material by slaughter line</translation>
    </message>
    <message>
        <source>Informe a pasta da planta (--db).</source>
        <translation>Give the plant folder (--db).</translation>
    </message>
    <message>
        <source>Informe a empresa (--company).</source>
        <translation>Give the company (--company).</translation>
    </message>
    <message>
        <source>--order deve ser C ou R: &apos;%1&apos;</source>
        <translation>--order must be C or R: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Imprime em CSV os dados do relatório Rendimento Desossa.</source>
        <translation>Prints the data of the Deboning Yield report as CSV.</translation>
    </message>
    <message>
        <source>consulta a imprimir</source>
        <translation>query to print</translation>
    </message>
    <message>
        <source>formato de saída</source>
        <translation>output format</translation>
    </message>
    <message>
        <source>Informe a consulta: main, production ou contract.</source>
        <translation>Give the query: main, production or contract.</translation>
    </message>
    <message>
        <source>Consulta desconhecida: %1</source>
        <translation>Unknown query: %1</translation>
    </message>
    <message>
        <source>Formato desconhecido: %1</source>
        <translation>Unknown format: %1</translation>
    </message>
    <message>
        <source>Não foi possível gravar %1: %2</source>
        <translation type="vanished">Could not write %1: %2</translation>
    </message>
    <message>
        <source>Gera o relatório Rendimento Desossa sem janela.</source>
        <translation>Renders the Deboning Yield report without a window.</translation>
    </message>
    <message>
        <source>recepção de produto (0 = todas)</source>
        <translation>product reception (0 = all)</translation>
    </message>
    <message>
        <source>usuário impresso no rodapé</source>
        <translation>user printed in the footer</translation>
    </message>
    <message>
        <source>data e hora de emissão impressas</source>
        <translation>printed date and time of issue</translation>
    </message>
    <message>
        <source>resolução das imagens PNG</source>
        <translation>resolution of the PNG images</translation>
    </message>
    <message>
        <source>quebra a produção por contrato de venda de exportação</source>
        <translation>breaks the production by export sales contract</translation>
    </message>
    <message>
        <source>Argumento inesperado: %1</source>
        <translation>Unexpected argument: %1</translation>
    </message>
    <message>
        <source>Formato desconhecido: &apos;%1&apos; (pdf, png, xlsx ou elements)</source>
        <translation>Unknown format: &apos;%1&apos; (pdf, png, xlsx or elements)</translation>
    </message>
    <message>
        <source>Informe o arquivo de saída (-o).</source>
        <translation>Give the output file (-o).</translation>
    </message>
    <message>
        <source>--dpi fora de 10 a 1200: %1</source>
        <translation>--dpi outside 10 to 1200: %1</translation>
    </message>
    <message>
        <source>--printed-at inválida: &apos;%1&apos; (use AAAA-MM-DD HH:MM)</source>
        <translation>invalid --printed-at: &apos;%1&apos; (use YYYY-MM-DD HH:MM)</translation>
    </message>
    <message>
        <source>Não foi possível gravar %1</source>
        <translation type="vanished">Could not write %1</translation>
    </message>
    <message>
        <source>%1 página(s)</source>
        <translation>%1 page(s)</translation>
    </message>
    <message>
        <source>%1 página(s) gravada(s) em %2</source>
        <translation>%1 page(s) written to %2</translation>
    </message>
    <message>
        <source>--language inválido: &apos;%1&apos; (1 português, 2 espanhol, 3 inglês)</source>
        <translation>invalid --language: &apos;%1&apos; (1 Portuguese, 2 Spanish, 3 English)</translation>
    </message>
    <message>
        <source>uso:</source>
        <translation>usage:</translation>
    </message>
    <message>
        <source>NOME</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>ARQUIVO</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>Tendência do rendimento real contra o ponderado, período a período.</source>
        <translation>Trend of the real yield against the weighted target, period by period.</translation>
    </message>
    <message>
        <source>períodos: week (semanas) ou month (meses)</source>
        <translation>periods: week or month</translation>
    </message>
    <message>
        <source>Formato desconhecido: &apos;%1&apos; (csv, pdf, png ou xlsx)</source>
        <translation>Unknown format: &apos;%1&apos; (csv, pdf, png or xlsx)</translation>
    </message>
    <message>
        <source>--by deve ser week ou month: &apos;%1&apos;</source>
        <translation>--by must be week or month: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--from depois de --to.</source>
        <translation>--from is after --to.</translation>
    </message>
    <message>
        <source>Lista as pesagens, lotes, condenações e entradas de estoque que formam cada linha impressa do relatório Rendimento Desossa.</source>
        <translation>Lists the weighings, lots, condemnations and stock entries that make each printed line of the Deboning Yield report.</translation>
    </message>
    <message>
        <source>só as linhas deste produto</source>
        <translation>only the lines of this product</translation>
    </message>
    <message>
        <source>Formato desconhecido: &apos;%1&apos; (csv ou xlsx)</source>
        <translation>Unknown format: &apos;%1&apos; (csv or xlsx)</translation>
    </message>
    <message>
        <source>%1 linha(s) gravada(s) em %2</source>
        <translation>%1 row(s) written to %2</translation>
    </message>
    <message>
        <source>CODIGO</source>
        <translation>CODE</translation>
    </message>
    <message>
        <source>--line %1 não é uma linha de desossa.</source>
        <translation>--line %1 is not a deboning line.</translation>
    </message>
    <message>
        <source>--line %1 não é uma linha de desossa da empresa %2.</source>
        <translation>--line %1 is not a deboning line of company %2.</translation>
    </message>
    <message>
        <source>Índices recomendados: todos presentes.</source>
        <translation>Recommended indexes: all present.</translation>
    </message>
    <message>
        <source>Índices recomendados ausentes (a leitura fica mais lenta):</source>
        <translation>Recommended indexes missing (reading is slower):</translation>
    </message>
    <message>
        <source>Integridade:</source>
        <translation>Integrity:</translation>
    </message>
    <message>
        <source>Tipos dos valores: todos conforme o esquema.</source>
        <translation>Value types: all as the schema declares.</translation>
    </message>
    <message>
        <source>Valores fora do tipo da coluna e colunas fora do esquema:</source>
        <translation>Values not of their column&apos;s type and columns not as the schema declares:</translation>
    </message>
    <message numerus="yes">
        <source>… e mais %n valor(es) fora do tipo.</source>
        <translation>
            <numerusform>… and %n more value not of its type.</numerusform>
            <numerusform>… and %n more values not of their type.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A verificação encontrou %n problema(s) na planta.</source>
        <translation>
            <numerusform>The check found %n problem in the plant.</numerusform>
            <numerusform>The check found %n problems in the plant.</numerusform>
        </translation>
    </message>
    <message>
        <source>verifica a integridade dos arquivos e os tipos dos valores, em vez do resumo</source>
        <translation>checks the files&apos; integrity and the values&apos; types instead of the summary</translation>
    </message>
    <message>
        <source>ORIGEM</source>
        <translation>SRC</translation>
    </message>
    <message>
        <source>DESTINO</source>
        <translation>DST</translation>
    </message>
    <message>
        <source>AAAA-MM-DD</source>
        <translation>YYYY-MM-DD</translation>
    </message>
    <message>
        <source>AAAA-MM-DD HH:MM</source>
        <translation>YYYY-MM-DD HH:MM</translation>
    </message>
    <message>
        <source>Dias de produção gravados</source>
        <translation>Production days written</translation>
    </message>
    <message>
        <source>sem a linha de progresso no terminal</source>
        <translation>no progress line on the terminal</translation>
    </message>
    <message>
        <source>mostra esta ajuda</source>
        <translation>shows this help</translation>
    </message>
    <message>
        <source>arquivo de saída (- é a saída padrão)</source>
        <translation>output file (- is the standard output)</translation>
    </message>
    <message>
        <source>Argumentos:</source>
        <translation>Arguments:</translation>
    </message>
    <message>
        <source>(padrão: %1)</source>
        <translation>(default: %1)</translation>
    </message>
    <message>
        <source>Opções:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>Todos os comandos aceitam --language N (1 português, 2 espanhol, 3 inglês), --quiet e --help; norva-desossa COMANDO --help descreve as opções do comando.</source>
        <translation>Every command takes --language N (1 Portuguese, 2 Spanish, 3 English), --quiet and --help; norva-desossa COMMAND --help describes the command&apos;s options.</translation>
    </message>
    <message>
        <source>norva-desossa --version mostra a versão.</source>
        <translation>norva-desossa --version shows the version.</translation>
    </message>
    <message>
        <source>Lendo a planta</source>
        <translation>Reading the plant</translation>
    </message>
    <message>
        <source>Páginas</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>Períodos lidos</source>
        <translation>Periods read</translation>
    </message>
    <message>
        <source>A leitura da planta recomeçou depois de linhas já escritas na saída: rode o comando de novo.</source>
        <translation>Reading the plant started over after rows had already been written to the output: run the command again.</translation>
    </message>
    <message>
        <source>Linhas gravadas</source>
        <translation>Rows written</translation>
    </message>
</context>
</TS>
