<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>BotoesPadrao</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Salvar Todos</source>
        <translation>Guardar todo</translation>
    </message>
    <message>
        <source>Abrir</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>Sim para &amp;Todos</source>
        <translation>Sí a &amp;todo</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Nã&amp;o para Todos</source>
        <translation>N&amp;o a todo</translation>
    </message>
    <message>
        <source>Abortar</source>
        <translation>Abortar</translation>
    </message>
    <message>
        <source>Repetir</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Ignorar</source>
        <translation>Ignorar</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Descartar</source>
        <translation>Descartar</translation>
    </message>
    <message>
        <source>Ajuda</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Aplicar</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Redefinir</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Restaurar Padrões</source>
        <translation>Restaurar valores predeterminados</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Salvar</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>&amp;Cerrar</translation>
    </message>
    <message>
        <source>Fechar sem Salvar</source>
        <translation>Cerrar sin guardar</translation>
    </message>
</context>
<context>
    <name>ExceptionDispatch</name>
    <message>
        <source>Erro desconhecido.</source>
        <translation>Error desconocido.</translation>
    </message>
</context>
<context>
    <name>ExibeFormulario</name>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>La fecha/hora del servidor es muy diferente de la del equipo local.</translation>
    </message>
</context>
<context>
    <name>Impressao</name>
    <message>
        <source>Não foi possível iniciar a impressão em &apos;%1&apos;.</source>
        <translation>No fue posible iniciar la impresión en &apos;%1&apos;.</translation>
    </message>
</context>
<context>
    <name>PlantDb</name>
    <message>
        <source>Escala inválida para a planta de demonstração: %1. Informe um número maior que zero e até %2.</source>
        <translation>Escala inválida para la planta de demostración: %1. Informe un número mayor que cero y hasta %2.</translation>
    </message>
    <message>
        <source>Informe a pasta da planta de demonstração.</source>
        <translation>Informe la carpeta de la planta de demostración.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é uma pasta.</source>
        <translation>&apos;%1&apos; no es una carpeta.</translation>
    </message>
    <message>
        <source>Falha ao gerar a planta de demonstração: %1</source>
        <translation>Falla al generar la planta de demostración: %1</translation>
    </message>
    <message>
        <source>Não foi possível abrir o arquivo &apos;%1&apos; do banco de dados da planta: %2</source>
        <translation>No fue posible abrir el archivo &apos;%1&apos; de la base de datos de la planta: %2</translation>
    </message>
    <message>
        <source>Arquivo &apos;%1&apos; do banco de dados da planta não encontrado.</source>
        <translation>Archivo &apos;%1&apos; de la base de datos de la planta no encontrado.</translation>
    </message>
    <message>
        <source>Sem permissão de leitura no arquivo &apos;%1&apos; do banco de dados da planta.</source>
        <translation>Sin permiso de lectura en el archivo &apos;%1&apos; de la base de datos de la planta.</translation>
    </message>
    <message>
        <source>O arquivo &apos;%1&apos; não é um banco de dados da planta válido: %2</source>
        <translation>El archivo &apos;%1&apos; no es una base de datos de la planta válida: %2</translation>
    </message>
    <message>
        <source>Esquema &apos;%1&apos; ausente.</source>
        <translation>Esquema &apos;%1&apos; ausente.</translation>
    </message>
    <message>
        <source>Não foi possível criar o arquivo &apos;%1&apos;: %2</source>
        <translation>No fue posible crear el archivo &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Não foi possível gravar a planta na pasta &apos;%1&apos;.</source>
        <translation>No fue posible grabar la planta en la carpeta &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Não foi possível criar a pasta &apos;%1&apos;.</source>
        <translation>No fue posible crear la carpeta &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo &apos;%1&apos;.</source>
        <translation>No fue posible grabar el archivo &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Não foi possível criar uma pasta temporária em &apos;%1&apos;: %2</source>
        <translation>No fue posible crear una carpeta temporal en &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>A pasta &apos;%1&apos; já contém um banco de dados da planta.</source>
        <translation>La carpeta &apos;%1&apos; ya contiene una base de datos de la planta.</translation>
    </message>
    <message>
        <source>nulo</source>
        <translation>nulo</translation>
    </message>
    <message>
        <source>um valor binário de %1 bytes</source>
        <translation>un valor binario de %1 bytes</translation>
    </message>
    <message>
        <source>o valor %1 não é um número inteiro</source>
        <translation>el valor %1 no es un número entero</translation>
    </message>
    <message>
        <source>o valor %1 não é um número</source>
        <translation>el valor %1 no es un número</translation>
    </message>
    <message>
        <source>o valor %1 não é uma data</source>
        <translation>el valor %1 no es una fecha</translation>
    </message>
    <message>
        <source>o valor %1 não é um texto</source>
        <translation>el valor %1 no es un texto</translation>
    </message>
    <message>
        <source>%1.%2: tabela ausente do arquivo.</source>
        <translation>%1.%2: tabla ausente del archivo.</translation>
    </message>
    <message>
        <source>%1.%2, coluna %3: coluna ausente do arquivo.</source>
        <translation>%1.%2, columna %3: columna ausente del archivo.</translation>
    </message>
    <message>
        <source>linha</source>
        <translation>fila</translation>
    </message>
    <message>
        <source>%1.%2, coluna %3, registro de %4: %5.</source>
        <translation>%1.%2, columna %3, registro de %4: %5.</translation>
    </message>
    <message>
        <source>%1: arquivo não encontrado.</source>
        <translation>%1: archivo no encontrado.</translation>
    </message>
    <message>
        <source>%1: o arquivo não pôde ser verificado: %2</source>
        <translation>%1: no se pudo verificar el archivo: %2</translation>
    </message>
    <message>
        <source>%1: ok</source>
        <translation>%1: ok</translation>
    </message>
    <message>
        <source>%1.%2: a tabela não pôde ser lida: %3</source>
        <translation>%1.%2: no se pudo leer la tabla: %3</translation>
    </message>
    <message>
        <source>servidor: as páginas ficam a cargo do servidor; verificados os tipos das colunas.</source>
        <translation>servidor: las páginas quedan a cargo del servidor; se verificaron los tipos de las columnas.</translation>
    </message>
    <message>
        <source>%1.%2: tabela ausente do servidor.</source>
        <translation>%1.%2: tabla ausente del servidor.</translation>
    </message>
    <message>
        <source>%1.%2, coluna %3: coluna ausente do servidor.</source>
        <translation>%1.%2, columna %3: columna ausente del servidor.</translation>
    </message>
    <message>
        <source>%1.%2, coluna %3: o servidor a tem como %4, a planta a declara como %5.</source>
        <translation>%1.%2, columna %3: el servidor la tiene como %4, la planta la declara como %5.</translation>
    </message>
    <message>
        <source>A pasta &apos;%1&apos; não contém um banco de dados da planta.</source>
        <translation>La carpeta &apos;%1&apos; no contiene una base de datos de la planta.</translation>
    </message>
    <message>
        <source>A cópia não foi feita: a tabela %1 do esquema %2 da origem não faz parte da planta.</source>
        <translation>No se hizo la copia: la tabla %1 del esquema %2 del origen no forma parte de la planta.</translation>
    </message>
    <message>
        <source>A cópia não foi feita: a coluna %1 da tabela %2.%3 da origem não faz parte da planta.</source>
        <translation>No se hizo la copia: la columna %1 de la tabla %2.%3 del origen no forma parte de la planta.</translation>
    </message>
</context>
<context>
    <name>RelatorioRendimentoDesossa</name>
    <message>
        <source>Rendimento Desossa</source>
        <translation>Rendimiento Deshuese</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Empresa:</translation>
    </message>
    <message>
        <source>Lote:</source>
        <translation>Lote:</translation>
    </message>
    <message>
        <source>Linha de Produção:</source>
        <translation>Línea Producción:</translation>
    </message>
    <message>
        <source>Período Programação:</source>
        <translation>Período Programación:</translation>
    </message>
    <message>
        <source>a</source>
        <translation>a</translation>
    </message>
    <message>
        <source>Ordem de Produção:</source>
        <translation>Orden de Producción:</translation>
    </message>
    <message>
        <source>Família:</source>
        <translation>Familia:</translation>
    </message>
    <message>
        <source>Ordem de Produção Mãe:</source>
        <translation>Orden Prod. Madre:</translation>
    </message>
    <message>
        <source>Quebrar por Classificação Abate</source>
        <translation>Separar por Clasificación Faena</translation>
    </message>
    <message>
        <source>Recepção Produto:</source>
        <translation>Recep. Producto:</translation>
    </message>
    <message>
        <source>Quebrar por Contrato de Venda de Exportação</source>
        <translation>Separar por Contrato de Venta de Exportación</translation>
    </message>
    <message>
        <source>Usuário:</source>
        <translation>Usuario:</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Emisión:</translation>
    </message>
    <message>
        <source>Operação:</source>
        <translation>Operación:</translation>
    </message>
    <message>
        <source>Matéria Prima</source>
        <translation>Materia Prima</translation>
    </message>
    <message>
        <source>Procedência</source>
        <translation>Procedencia</translation>
    </message>
    <message>
        <source>Classificação</source>
        <translation>Clasificación</translation>
    </message>
    <message>
        <source>Caixas</source>
        <translation>Cajas</translation>
    </message>
    <message>
        <source>Peças</source>
        <translation>Piezas</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Peso Médio</source>
        <translation>Peso Medio</translation>
    </message>
    <message>
        <source>Total Geral</source>
        <translation>Total General</translation>
    </message>
    <message>
        <source>Classificação Abate:</source>
        <translation>Clasificación Faena:</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Contrato</source>
        <translation>Contrato</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Cliente</translation>
    </message>
    <message>
        <source>Cx</source>
        <translation>Cj</translation>
    </message>
    <message>
        <source>Pç Prd</source>
        <translation>Pz Prd</translation>
    </message>
    <message>
        <source>Sobras Ant.</source>
        <translation>Sobras Ant.</translation>
    </message>
    <message>
        <source>Sobras Anterior</source>
        <translation>Sobras Previas</translation>
    </message>
    <message>
        <source>Pç</source>
        <translation>Pz</translation>
    </message>
    <message>
        <source>Sobras Perío.</source>
        <translation>Sobras Perío.</translation>
    </message>
    <message>
        <source>Sobras Período</source>
        <translation>Sobras Período</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Total p/ Rend.</source>
        <translation>Total p/ Rend.</translation>
    </message>
    <message>
        <source>Cond.</source>
        <translation>Decom.</translation>
    </message>
    <message>
        <source>(Prod+Cond)</source>
        <translation>(Prod+Decom)</translation>
    </message>
    <message>
        <source>Pç Entrada</source>
        <translation>Pz Entrada</translation>
    </message>
    <message>
        <source>Rendimento</source>
        <translation>Rendimiento</translation>
    </message>
    <message>
        <source>Meta</source>
        <translation>Meta</translation>
    </message>
    <message>
        <source>Real</source>
        <translation>Real</translation>
    </message>
    <message>
        <source>Ponderado</source>
        <translation>Ponderado</translation>
    </message>
    <message>
        <source>Variação</source>
        <translation>Variación</translation>
    </message>
    <message>
        <source>Kg</source>
        <translation>Kg</translation>
    </message>
    <message>
        <source>Total Rendimento (Cortes % / Quebra)</source>
        <translation>Total Rendimiento (Cortes % / Merma)</translation>
    </message>
    <message>
        <source>Total Rendimento</source>
        <translation>Total Rendimiento</translation>
    </message>
    <message>
        <source>(Cortes % / Quebra)</source>
        <translation>(Cortes % / Merma)</translation>
    </message>
    <message>
        <source>Quebra:</source>
        <translation>Merma:</translation>
    </message>
    <message>
        <source>Total Rendimento (Real)</source>
        <translation>Total Rendimiento (Real)</translation>
    </message>
    <message>
        <source>&lt;Todas&gt;</source>
        <translation>&lt;Todas&gt;</translation>
    </message>
    <message>
        <source>Total Rendimento (Quebra)</source>
        <translation>Total Rendimiento (Merma)</translation>
    </message>
    <message>
        <source>Total Rendimento (Cortes %)</source>
        <translation>Total Rendimiento (Cortes %)</translation>
    </message>
    <message>
        <source>&lt; Todas &gt;</source>
        <translation>&lt; Todas &gt;</translation>
    </message>
    <message>
        <source>Operação</source>
        <translation>Operación</translation>
    </message>
    <message>
        <source>Família</source>
        <translation>Familia</translation>
    </message>
    <message>
        <source>Tipo Matéria Prima</source>
        <translation>Tipo Materia Prima</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Grupo Pai</source>
        <translation>Grupo Padre</translation>
    </message>
    <message>
        <source>Descrição Grupo Pai</source>
        <translation>Descripción Grupo Padre</translation>
    </message>
    <message>
        <source>Grupo</source>
        <translation>Grupo</translation>
    </message>
    <message>
        <source>Descrição Grupo</source>
        <translation>Descripción Grupo</translation>
    </message>
    <message>
        <source>Descrição Produto</source>
        <translation>Descripción Producto</translation>
    </message>
    <message>
        <source>Peso Médio Cx</source>
        <translation>Peso Medio Cj</translation>
    </message>
    <message>
        <source>Peso Médio Pç Prd</source>
        <translation>Peso Medio Pz Prd</translation>
    </message>
    <message>
        <source>Sobras Anterior Pç</source>
        <translation>Sobras Previas Pz</translation>
    </message>
    <message>
        <source>Sobras Anterior Peso</source>
        <translation>Sobras Previas Peso</translation>
    </message>
    <message>
        <source>Sobras Período Pç</source>
        <translation>Sobras Período Pz</translation>
    </message>
    <message>
        <source>Sobras Período Peso</source>
        <translation>Sobras Período Peso</translation>
    </message>
    <message>
        <source>Total p/ Rend. Pç</source>
        <translation>Total p/ Rend. Pz</translation>
    </message>
    <message>
        <source>Total p/ Rend. Peso</source>
        <translation>Total p/ Rend. Peso</translation>
    </message>
    <message>
        <source>Cond. Pç</source>
        <translation>Decom. Pz</translation>
    </message>
    <message>
        <source>Cond. Peso</source>
        <translation>Decom. Peso</translation>
    </message>
    <message>
        <source>Total (Prod+Cond) Pç</source>
        <translation>Total (Prod+Decom) Pz</translation>
    </message>
    <message>
        <source>Total (Prod+Cond) Peso</source>
        <translation>Total (Prod+Decom) Peso</translation>
    </message>
    <message>
        <source>Rendimento Meta</source>
        <translation>Rendimiento Meta</translation>
    </message>
    <message>
        <source>Rendimento Real</source>
        <translation>Rendimiento Real</translation>
    </message>
    <message>
        <source>Rendimento Ponderado</source>
        <translation>Rendimiento Ponderado</translation>
    </message>
    <message>
        <source>Variação %</source>
        <translation>Variación %</translation>
    </message>
    <message>
        <source>Variação Kg</source>
        <translation>Variación Kg</translation>
    </message>
    <message>
        <source>Dados</source>
        <translation>Datos</translation>
    </message>
    <message>
        <source>%1, %2 a %3</source>
        <translation>%1, %2 a %3</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é um valor inteiro válido</source>
        <translation>&apos;%1&apos; no es un valor entero válido</translation>
    </message>
    <message>
        <source>Empresa %1 não está na lista de empresas (sem permissão ou sem parâmetros de produção).</source>
        <translation>La empresa %1 no está en la lista de empresas (sin permiso o sin parámetros de producción).</translation>
    </message>
    <message>
        <source>&lt;Todos&gt;</source>
        <translation>&lt;Todos&gt;</translation>
    </message>
    <message>
        <source>Início</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>Fim</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>Peso Entrada</source>
        <translation>Peso Entrada</translation>
    </message>
    <message>
        <source>Peso Rendimento</source>
        <translation>Peso Rendimiento</translation>
    </message>
    <message>
        <source>Rend. Real</source>
        <translation>Rend. Real</translation>
    </message>
    <message>
        <source>Rend. Ponderado</source>
        <translation>Rend. Ponderado</translation>
    </message>
    <message>
        <source>Variação kg</source>
        <translation>Variación kg</translation>
    </message>
    <message>
        <source>Quebra</source>
        <translation>Merma</translation>
    </message>
    <message>
        <source>Tipo Matéria Prima:</source>
        <translation>Tipo Materia Prima:</translation>
    </message>
    <message>
        <source>Nenhuma produção no período.</source>
        <translation>Ninguna producción en el período.</translation>
    </message>
    <message>
        <source>Rendimento (%)</source>
        <translation>Rendimiento (%)</translation>
    </message>
    <message>
        <source>Variação (kg)</source>
        <translation>Variación (kg)</translation>
    </message>
    <message>
        <source>Rendimento real</source>
        <translation>Rendimiento real</translation>
    </message>
    <message>
        <source>Rendimento ponderado</source>
        <translation>Rendimiento ponderado</translation>
    </message>
    <message>
        <source>Tendência do Rendimento</source>
        <translation>Tendencia del Rendimiento</translation>
    </message>
    <message>
        <source>Produção</source>
        <translation>Producción</translation>
    </message>
    <message>
        <source>Reprocesso</source>
        <translation>Reproceso</translation>
    </message>
    <message>
        <source>Reclassificacao</source>
        <translation>Reclasificación</translation>
    </message>
    <message>
        <source>PRODUTO</source>
        <translation>PRODUCTO</translation>
    </message>
    <message>
        <source>SUB-PRODUTO</source>
        <translation>SUBPRODUCTO</translation>
    </message>
    <message>
        <source>MATÉRIA-PRIMA</source>
        <translation>MATERIA PRIMA</translation>
    </message>
    <message>
        <source>Não Identificada</source>
        <translation>No Identificada</translation>
    </message>
    <message>
        <source>Lote produzido</source>
        <translation>Lote producido</translation>
    </message>
    <message>
        <source>Pesagem de produto</source>
        <translation>Pesaje de producto</translation>
    </message>
    <message>
        <source>Entrada de estoque</source>
        <translation>Entrada de stock</translation>
    </message>
    <message>
        <source>Entrada de estoque (CSO)</source>
        <translation>Entrada de stock (CSO)</translation>
    </message>
    <message>
        <source>Lote de sobra</source>
        <translation>Lote de sobra</translation>
    </message>
    <message>
        <source>Lote de sobra lido como matéria-prima</source>
        <translation>Lote de sobra leído como materia prima</translation>
    </message>
    <message>
        <source>Movimento de condenação</source>
        <translation>Movimiento de decomiso</translation>
    </message>
    <message>
        <source>Pesagem de desossa</source>
        <translation>Pesaje de deshuese</translation>
    </message>
</context>
<context>
    <name>norva::JanelaRastreio</name>
    <message>
        <source>Origem da linha</source>
        <translation>Origen de la línea</translation>
    </message>
    <message>
        <source>E&amp;xportar</source>
        <translation>E&amp;xportar</translation>
    </message>
    <message>
        <source>Gravar a lista em uma planilha</source>
        <translation>Grabar la lista en una hoja de cálculo</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Matéria-prima %1 - %2 (%3, %4)</source>
        <translation>Materia prima %1 - %2 (%3, %4)</translation>
    </message>
    <message>
        <source>Produto %1 - %2</source>
        <translation>Producto %1 - %2</translation>
    </message>
    <message>
        <source>Grupo %1</source>
        <translation>Grupo %1</translation>
    </message>
    <message>
        <source>Grupo pai %1</source>
        <translation>Grupo padre %1</translation>
    </message>
    <message>
        <source>Contrato %1</source>
        <translation>Contrato %1</translation>
    </message>
    <message>
        <source>Família %1, operação %2</source>
        <translation>Familia %1, operación %2</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Origen</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>OP</source>
        <translation>OP</translation>
    </message>
    <message>
        <source>Lote</source>
        <translation>Lote</translation>
    </message>
    <message>
        <source>Id</source>
        <translation>Id</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Contrato</source>
        <translation>Contrato</translation>
    </message>
    <message>
        <source>Caixas</source>
        <translation>Cajas</translation>
    </message>
    <message>
        <source>Peças</source>
        <translation>Piezas</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Produção</source>
        <translation>Producción</translation>
    </message>
    <message>
        <source>Sobra do período</source>
        <translation>Sobras del período</translation>
    </message>
    <message>
        <source>Sobra anterior</source>
        <translation>Sobras previas</translation>
    </message>
    <message>
        <source>Condenação</source>
        <translation>Decomiso</translation>
    </message>
    <message>
        <source>Entrada</source>
        <translation>Entrada</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Planilhas (*.xlsx)</source>
        <translation>Hojas de cálculo (*.xlsx)</translation>
    </message>
    <message>
        <source>Grupo de matéria-prima</source>
        <translation>Grupo de materia prima</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Línea</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Relatório</source>
        <translation>Informe</translation>
    </message>
    <message>
        <source>Linhas de origem</source>
        <translation>Líneas de origen</translation>
    </message>
    <message>
        <source>Totais por tipo</source>
        <translation>Totales por tipo</translation>
    </message>
</context>
<context>
    <name>norva::LookupForm</name>
    <message>
        <source>Iniciado</source>
        <translation>Iniciado</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Finalizado</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Conteniendo</translation>
    </message>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancela</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancela</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Localizar</translation>
    </message>
    <message>
        <source>Campo da pesquisa</source>
        <translation>Campo de la búsqueda</translation>
    </message>
    <message>
        <source>Condição da pesquisa</source>
        <translation>Condición de la búsqueda</translation>
    </message>
    <message>
        <source>Texto a pesquisar</source>
        <translation>Texto a buscar</translation>
    </message>
    <message>
        <source>Resultados da pesquisa</source>
        <translation>Resultados de la búsqueda</translation>
    </message>
</context>
<context>
    <name>norva::Mensagens</name>
    <message>
        <source>.:: Processo Concluído ::.</source>
        <translation>.:: Proceso Concluido ::.</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Advertencia ::.</translation>
    </message>
</context>
<context>
    <name>norva::MultiLookupForm</name>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar Todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar Todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir Selección</translation>
    </message>
    <message>
        <source>A pesquisa retornou %1 colunas, mas a grade comporta no máximo %2.</source>
        <translation>La búsqueda devolvió %1 columnas, pero la grilla admite como máximo %2.</translation>
    </message>
</context>
<context>
    <name>norva::PageThumbnailModel</name>
    <message>
        <source>Página %1</source>
        <translation>Página %1</translation>
    </message>
</context>
<context>
    <name>norva::PageView</name>
    <message>
        <source>Página %1 de %2</source>
        <translation>Página %1 de %2</translation>
    </message>
</context>
<context>
    <name>norva::PreviewFindBar</name>
    <message>
        <source>Código ou nome</source>
        <translation>Código o nombre</translation>
    </message>
    <message>
        <source>Localizar um texto no relatório (Enter: próximo, Shift+Enter: anterior)</source>
        <translation>Buscar un texto en el informe (Enter: siguiente, Shift+Enter: anterior)</translation>
    </message>
    <message>
        <source>Ocorrência anterior</source>
        <translation>Coincidencia anterior</translation>
    </message>
    <message>
        <source>Próxima ocorrência</source>
        <translation>Coincidencia siguiente</translation>
    </message>
    <message>
        <source>Não encontrado</source>
        <translation>No encontrado</translation>
    </message>
    <message>
        <source>%1 de %2</source>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>Localizar no relatório</source>
        <translation>Localizar en el informe</translation>
    </message>
</context>
<context>
    <name>norva::TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copiar información técnica</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>norva::TF_PesquisaGlobal</name>
    <message>
        <source>Erro no filtro!</source>
        <translation>¡Error en el filtro!</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Modo de Búsqueda:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Iniciado por</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Finalizado por</translation>
    </message>
</context>
<context>
    <name>norva::TF_PesquisaGlobal2</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
</context>
<context>
    <name>norva::TF_PesquisaGlobal5Report</name>
    <message>
        <source>Ativos</source>
        <translation>Activos</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactivos</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>¡Indique una de las situaciones, &quot;Activo&quot; o &quot;Inactivo&quot;!</translation>
    </message>
</context>
<context>
    <name>norva::TF_Preview</name>
    <message>
        <source>Largura da Página</source>
        <translation>Ancho de Página</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Página Entera</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Tamaño Normal</translation>
    </message>
    <message>
        <source>Visualização</source>
        <translation>Vista Previa</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cierre la ventana</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Paginación</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>Primera página</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Ir a la página ...</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Página siguiente</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Última página</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Imprime</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Ir a página ...</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>E&amp;xportar</source>
        <translation>E&amp;xportar</translation>
    </message>
    <message>
        <source>Exportar o relatório para PDF ou planilha</source>
        <translation>Exportar el informe a PDF o a una hoja de cálculo</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Número da página</source>
        <translation>Número de página</translation>
    </message>
    <message>
        <source>Páginas do relatório</source>
        <translation>Páginas del informe</translation>
    </message>
    <message>
        <source>Miniaturas das páginas</source>
        <translation>Miniaturas de las páginas</translation>
    </message>
</context>
<context>
    <name>norva::TF_Print_Form5</name>
    <message>
        <source>O Arquivo informado já existe. 
Deseja sobrescrever o arquivo existente?</source>
        <translation>El archivo indicado ya existe. 
¿Desea sobrescribir el archivo existente?</translation>
    </message>
    <message>
        <source>Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.</source>
        <translation>¡Error al generar el archivo! Por favor verifique si está instalado el programa: Office u OpenOffice.</translation>
    </message>
    <message>
        <source>Não foi possível iniciar o Microsoft Excel ou o OpenOffice.
Verifique se algum destes softwares estão instalado!</source>
        <translation>No fue posible iniciar Microsoft Excel u OpenOffice.
¡Verifique si alguno de estos programas está instalado!</translation>
    </message>
    <message>
        <source>Relatorio</source>
        <translation>Reporte</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>Exibir o relatório em vídeo</source>
        <translation>Vea el informe en video</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>E&amp;xportar</source>
        <translation>E&amp;xportar</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>&amp;Envia</source>
        <translation>&amp;Envia</translation>
    </message>
    <message>
        <source>Enviar E-mail</source>
        <translation>Enviar correo</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cierre la ventana</translation>
    </message>
    <message>
        <source>Relatório exportado com sucesso:
%1</source>
        <translation>Informe exportado con éxito:
%1</translation>
    </message>
    <message>
        <source>Exportação concluída: %1
Deseja visualizar a planilha?</source>
        <translation>Exportación concluida: %1
¿Desea ver la planilla?</translation>
    </message>
</context>
<context>
    <name>norva::TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Relación de Inconsistencias de Contabilización</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Empresa:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Período:</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Emisión:</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Pág.:</translation>
    </message>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Inconsistencias Contables</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cierre la pantalla</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>%1 a %2</source>
        <translation>%1 a %2</translation>
    </message>
    <message>
        <source>Lista de inconsistências</source>
        <translation>Lista de inconsistencias</translation>
    </message>
</context>
<context>
    <name>norva::TF_RRendimentoDesossa</name>
    <message>
        <source>Rendimento Desossa</source>
        <translation>Rendimiento Deshuese</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Linha de Produção</source>
        <translation>Línea de Producción</translation>
    </message>
    <message>
        <source>Período Programação</source>
        <translation>Período Programación</translation>
    </message>
    <message>
        <source>a</source>
        <translation>a</translation>
    </message>
    <message>
        <source>Família</source>
        <translation>Familia</translation>
    </message>
    <message>
        <source>Lote</source>
        <translation>Lote</translation>
    </message>
    <message>
        <source>Recepção Produto</source>
        <translation>Recepción Producto</translation>
    </message>
    <message>
        <source>Ordem Produção Mãe</source>
        <translation>Orden Producción Madre</translation>
    </message>
    <message>
        <source>Ordem de Produção</source>
        <translation>Orden de Producción</translation>
    </message>
    <message>
        <source>Pesquisar (F3)</source>
        <translation>Buscar (F3)</translation>
    </message>
    <message>
        <source>Matéria Prima</source>
        <translation>Materia Prima</translation>
    </message>
    <message>
        <source>Quebrar por Classificação Abate</source>
        <translation>Separar por Clasificación Faena</translation>
    </message>
    <message>
        <source>Produtos</source>
        <translation>Productos</translation>
    </message>
    <message>
        <source>Quebrar por Contrato de Venda de Exportação</source>
        <translation>Separar por Contrato de Venta de Exportación</translation>
    </message>
    <message>
        <source>Ordenar</source>
        <translation>Ordenar</translation>
    </message>
    <message>
        <source>Por Código</source>
        <translation>Por Código</translation>
    </message>
    <message>
        <source>Por Ordem Alfabética</source>
        <translation>Por Orden Alfabético</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Lote não encontrado!</source>
        <translation>¡Lote no encontrado!</translation>
    </message>
    <message>
        <source>Ordem de Produção Mãe não cadastrada no Sistema!</source>
        <translation>¡Orden de Producción Madre no registrada en el Sistema!</translation>
    </message>
    <message>
        <source>%1 — %2 página(s)</source>
        <translation>%1 — %2 página(s)</translation>
    </message>
    <message>
        <source>Lendo os dados</source>
        <translation>Leyendo los datos</translation>
    </message>
    <message>
        <source>Gerando páginas</source>
        <translation>Generando páginas</translation>
    </message>
    <message>
        <source>&amp;Tendência</source>
        <translation>&amp;Tendencia</translation>
    </message>
    <message>
        <source>Exibir a tendência semanal do rendimento</source>
        <translation>Mostrar la tendencia semanal del rendimiento</translation>
    </message>
    <message>
        <source>Lendo a semana %1 de %2</source>
        <translation>Leyendo la semana %1 de %2</translation>
    </message>
    <message>
        <source>Família não encontrada!</source>
        <translation>¡Familia no encontrada!</translation>
    </message>
    <message>
        <source>A data final do período é anterior à data inicial!</source>
        <translation>¡La fecha final del período es anterior a la fecha inicial!</translation>
    </message>
    <message>
        <source>Início do período</source>
        <translation>Inicio del período</translation>
    </message>
    <message>
        <source>Fim do período</source>
        <translation>Fin del período</translation>
    </message>
    <message>
        <source>Pesquisar família</source>
        <translation>Buscar familia</translation>
    </message>
    <message>
        <source>Pesquisar lote</source>
        <translation>Buscar lote</translation>
    </message>
    <message>
        <source>Pesquisar recepção de produto</source>
        <translation>Buscar recepción de producto</translation>
    </message>
    <message>
        <source>Pesquisar ordem de produção mãe</source>
        <translation>Buscar orden de producción madre</translation>
    </message>
    <message>
        <source>Escolher as ordens de produção</source>
        <translation>Elegir las órdenes de producción</translation>
    </message>
</context>
<context>
    <name>norva::TF_RelatorioExportar</name>
    <message>
        <source>Exportar</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cierre la ventana</translation>
    </message>
    <message>
        <source>&amp;Salvar</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Formato</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>Caminho</source>
        <translation>Ruta</translation>
    </message>
    <message>
        <source>Não foi informado o caminho para salvar o arquivo. Por favor, verifique!</source>
        <translation>No se indicó la ruta para guardar el archivo. ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Escolher o arquivo</source>
        <translation>Elegir el archivo</translation>
    </message>
</context>
<context>
    <name>norva::core::OutputFile</name>
    <message>
        <source>Não há espaço disponível no dispositivo</source>
        <translation>No queda espacio en el dispositivo</translation>
    </message>
    <message>
        <source>Cota de disco excedida</source>
        <translation>Cuota de disco superada</translation>
    </message>
    <message>
        <source>Permissão negada</source>
        <translation>Permiso denegado</translation>
    </message>
    <message>
        <source>Operação não permitida</source>
        <translation>Operación no permitida</translation>
    </message>
    <message>
        <source>Sistema de arquivos somente para leitura</source>
        <translation>Sistema de archivos de solo lectura</translation>
    </message>
    <message>
        <source>Arquivo ou pasta inexistente</source>
        <translation>No existe el archivo o la carpeta</translation>
    </message>
    <message>
        <source>Não é uma pasta</source>
        <translation>No es una carpeta</translation>
    </message>
    <message>
        <source>É uma pasta</source>
        <translation>Es una carpeta</translation>
    </message>
    <message>
        <source>O leitor fechou a saída (pipe quebrado)</source>
        <translation>El lector cerró la salida (tubería rota)</translation>
    </message>
    <message>
        <source>Erro de entrada e saída</source>
        <translation>Error de entrada y salida</translation>
    </message>
    <message>
        <source>Arquivo grande demais</source>
        <translation>Archivo demasiado grande</translation>
    </message>
    <message>
        <source>Nome de arquivo longo demais</source>
        <translation>Nombre de archivo demasiado largo</translation>
    </message>
    <message>
        <source>Dispositivo ou endereço inexistente</source>
        <translation>No existe el dispositivo o la dirección</translation>
    </message>
    <message>
        <source>Dispositivo ou recurso ocupado</source>
        <translation>Dispositivo o recurso ocupado</translation>
    </message>
    <message>
        <source>Arquivos abertos demais</source>
        <translation>Demasiados archivos abiertos</translation>
    </message>
    <message>
        <source>Links simbólicos demais</source>
        <translation>Demasiados niveles de enlaces simbólicos</translation>
    </message>
    <message>
        <source>Não foi possível gravar na saída padrão: %1</source>
        <translation>No fue posible grabar en la salida estándar: %1</translation>
    </message>
    <message>
        <source>Não foi possível gravar &apos;%1&apos;: %2</source>
        <translation>No fue posible grabar &apos;%1&apos;: %2</translation>
    </message>
</context>
<context>
    <name>norva::db::Connection</name>
    <message>
        <source>O servidor de banco de dados só permite leitura (um servidor em espera, ou uma sessão somente leitura): %1</source>
        <translation>El servidor de base de datos solo permite lectura (un servidor en espera, o una sesión de solo lectura): %1</translation>
    </message>
    <message>
        <source>A planta está aberta somente para leitura e não pode ser alterada: %1</source>
        <translation>La planta está abierta solo para lectura y no se puede modificar: %1</translation>
    </message>
</context>
<context>
    <name>norva::db::Snapshot</name>
    <message>
        <source>O servidor em espera cancelou a leitura duas vezes para aplicar as alterações do servidor principal (conflito com a recuperação); tente de novo mais tarde: %1</source>
        <translation>El servidor en espera canceló la lectura dos veces para aplicar los cambios del servidor principal (conflicto con la recuperación); inténtelo de nuevo más tarde: %1</translation>
    </message>
</context>
<context>
    <name>norva::deboning_yield::Rastreio</name>
    <message>
        <source>Não foi possível criar um arquivo temporário em %1: %2</source>
        <translation>No se pudo crear un archivo temporal en %1: %2</translation>
    </message>
    <message>
        <source>Falha no arquivo temporário %1: %2</source>
        <translation>Falló el archivo temporal %1: %2</translation>
    </message>
</context>
<context>
    <name>norva::engine::Render</name>
    <message>
        <source>Não foi possível iniciar a página %1 da saída.</source>
        <translation>No fue posible iniciar la página %1 de la salida.</translation>
    </message>
    <message>
        <source>A página %1 não existe.</source>
        <translation>La página %1 no existe.</translation>
    </message>
    <message>
        <source>Não foi possível iniciar a saída em PDF.</source>
        <translation>No fue posible iniciar la salida en PDF.</translation>
    </message>
    <message>
        <source>Não foi possível gravar o PDF: %1</source>
        <translation>No fue posible grabar el PDF: %1</translation>
    </message>
    <message>
        <source>Não foi possível gravar &apos;%1&apos;: %2</source>
        <translation type="vanished">No fue posible grabar &apos;%1&apos;: %2</translation>
    </message>
</context>
<context>
    <name>norva::engine::Report</name>
    <message>
        <source>Página %1 de %2</source>
        <translation>Página %1 de %2</translation>
    </message>
    <message>
        <source>Geração do relatório cancelada.</source>
        <translation>Generación del informe cancelada.</translation>
    </message>
</context>
<context>
    <name>norva_desossa</name>
    <message>
        <source>idioma das mensagens e do relatório: 1 português, 2 espanhol, 3 inglês</source>
        <translation>idioma de los mensajes y del informe: 1 portugués, 2 español, 3 inglés</translation>
    </message>
    <message>
        <source>Não foi possível gerar a imagem da página %1.</source>
        <translation>No fue posible generar la imagen de la página %1.</translation>
    </message>
    <message>
        <source>As páginas novas foram gravadas, mas não foi possível remover a página antiga &apos;%1&apos;: %2</source>
        <translation>Las páginas nuevas se grabaron, pero no fue posible eliminar la página antigua &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>O formato %1 não é escrito num terminal: redirecione a saída padrão ou informe um arquivo com -o.</source>
        <translation>El formato %1 no se escribe en un terminal: redirija la salida estándar o indique un archivo con -o.</translation>
    </message>
    <message>
        <source>; %1 página(s) antiga(s) removida(s): %2</source>
        <translation>; %1 página(s) antigua(s) eliminada(s): %2</translation>
    </message>
    <message>
        <source>comando desconhecido (make-demo, info, copy, query, render, trend ou trace; veja norva-desossa --help)</source>
        <translation>comando desconocido (make-demo, info, copy, query, render, trend o trace; vea norva-desossa --help)</translation>
    </message>
    <message>
        <source> ou </source>
        <translation> o </translation>
    </message>
    <message>
        <source>Erro do banco de dados: %1</source>
        <translation>Error de la base de datos: %1</translation>
    </message>
    <message>
        <source>Erro do servidor da planta (%1): %2</source>
        <translation>Error del servidor de la planta (%1): %2</translation>
    </message>
    <message>
        <source>Erro do banco de dados de %1: %2</source>
        <translation>Error de la base de datos de %1: %2</translation>
    </message>
    <message>
        <source>Erro nos arquivos da planta %1: %2</source>
        <translation>Error en los archivos de la planta %1: %2</translation>
    </message>
    <message>
        <source>Cria a planta de demonstração em DIR.</source>
        <translation>Crea la planta de demostración en DIR.</translation>
    </message>
    <message>
        <source>pasta da planta ou conexão com o servidor</source>
        <translation>carpeta de la planta o conexión con el servidor</translation>
    </message>
    <message>
        <source>volume (1 = um mês)</source>
        <translation>volumen (1 = un mes)</translation>
    </message>
    <message>
        <source>semente</source>
        <translation>semilla</translation>
    </message>
    <message>
        <source>substitui uma planta existente</source>
        <translation>reemplaza una planta existente</translation>
    </message>
    <message>
        <source>Informe a pasta da planta.</source>
        <translation>Informe la carpeta de la planta.</translation>
    </message>
    <message>
        <source>--scale inválido: %1</source>
        <translation>--scale inválido: %1</translation>
    </message>
    <message>
        <source>--seed inválido: %1</source>
        <translation>--seed inválido: %1</translation>
    </message>
    <message>
        <source>Não foi possível criar uma pasta temporária: %1</source>
        <translation>No fue posible crear una carpeta temporal: %1</translation>
    </message>
    <message>
        <source>O banco de dados já contém uma planta (use --force).</source>
        <translation>La base de datos ya contiene una planta (use --force).</translation>
    </message>
    <message>
        <source>Planta de demonstração criada em %1</source>
        <translation>Planta de demostración creada en %1</translation>
    </message>
    <message>
        <source>Empresa principal: %1</source>
        <translation>Empresa principal: %1</translation>
    </message>
    <message>
        <source>Período: %1 a %2</source>
        <translation>Período: %1 a %2</translation>
    </message>
    <message>
        <source>Resume o conteúdo da planta em DIR.</source>
        <translation>Resume el contenido de la planta en DIR.</translation>
    </message>
    <message>
        <source>pasta da planta</source>
        <translation>carpeta de la planta</translation>
    </message>
    <message>
        <source>Empresas:</source>
        <translation>Empresas:</translation>
    </message>
    <message>
        <source>Linhas de desossa:</source>
        <translation>Líneas de deshuese:</translation>
    </message>
    <message>
        <source>(empresa %1)</source>
        <translation>(empresa %1)</translation>
    </message>
    <message>
        <source>Ordens de produção: %1, programadas de %2 a %3</source>
        <translation>Órdenes de producción: %1, programadas de %2 a %3</translation>
    </message>
    <message>
        <source>Tabelas:</source>
        <translation>Tablas:</translation>
    </message>
    <message>
        <source>Copia a planta de ORIGEM para DESTINO (pasta ou conexão com o servidor).</source>
        <translation>Copia la planta de ORIGEN a DESTINO (carpeta o conexión con el servidor).</translation>
    </message>
    <message>
        <source>pasta ou servidor</source>
        <translation>carpeta o servidor</translation>
    </message>
    <message>
        <source>Informe a origem e o destino.</source>
        <translation>Informe el origen y el destino.</translation>
    </message>
    <message>
        <source>Planta copiada de %1 para %2</source>
        <translation>Planta copiada de %1 a %2</translation>
    </message>
    <message>
        <source>--%1 inválido: &apos;%2&apos;</source>
        <translation>--%1 inválido: &apos;%2&apos;</translation>
    </message>
    <message>
        <source>--%1 inválida: &apos;%2&apos; (use AAAA-MM-DD)</source>
        <translation>--%1 inválida: &apos;%2&apos; (use AAAA-MM-DD)</translation>
    </message>
    <message>
        <source>empresa</source>
        <translation>empresa</translation>
    </message>
    <message>
        <source>primeira data de programação</source>
        <translation>primera fecha de programación</translation>
    </message>
    <message>
        <source>última data de programação</source>
        <translation>última fecha de programación</translation>
    </message>
    <message>
        <source>linha de produção (0 = todas)</source>
        <translation>línea de producción (0 = todas)</translation>
    </message>
    <message>
        <source>família (0 = todas)</source>
        <translation>familia (0 = todas)</translation>
    </message>
    <message>
        <source>lote (0 = todos)</source>
        <translation>lote (0 = todos)</translation>
    </message>
    <message>
        <source>ordem de produção mãe (0 = todas)</source>
        <translation>orden de producción madre (0 = todas)</translation>
    </message>
    <message>
        <source>ordens de produção, separadas por vírgula</source>
        <translation>órdenes de producción, separadas por coma</translation>
    </message>
    <message>
        <source>ordem dos produtos: C (código) ou R (alfabética)</source>
        <translation>orden de los productos: C (código) o R (alfabético)</translation>
    </message>
    <message>
        <source>quebra a matéria-prima por classificação de abate</source>
        <translation>divide la materia prima por clasificación de faena</translation>
    </message>
    <message>
        <source>Informe a pasta da planta (--db).</source>
        <translation>Informe la carpeta de la planta (--db).</translation>
    </message>
    <message>
        <source>Informe a empresa (--company).</source>
        <translation>Informe la empresa (--company).</translation>
    </message>
    <message>
        <source>--order deve ser C ou R: &apos;%1&apos;</source>
        <translation>--order debe ser C o R: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Imprime em CSV os dados do relatório Rendimento Desossa.</source>
        <translation>Imprime en CSV los datos del informe Rendimiento Deshuese.</translation>
    </message>
    <message>
        <source>consulta a imprimir</source>
        <translation>consulta a imprimir</translation>
    </message>
    <message>
        <source>formato de saída</source>
        <translation>formato de salida</translation>
    </message>
    <message>
        <source>Informe a consulta: main, production ou contract.</source>
        <translation>Informe la consulta: main, production o contract.</translation>
    </message>
    <message>
        <source>Consulta desconhecida: %1</source>
        <translation>Consulta desconocida: %1</translation>
    </message>
    <message>
        <source>Formato desconhecido: %1</source>
        <translation>Formato desconocido: %1</translation>
    </message>
    <message>
        <source>Não foi possível gravar %1: %2</source>
        <translation type="vanished">No fue posible grabar %1: %2</translation>
    </message>
    <message>
        <source>Gera o relatório Rendimento Desossa sem janela.</source>
        <translation>Genera el informe Rendimiento Deshuese sin ventana.</translation>
    </message>
    <message>
        <source>recepção de produto (0 = todas)</source>
        <translation>recepción de producto (0 = todas)</translation>
    </message>
    <message>
        <source>usuário impresso no rodapé</source>
        <translation>usuario impreso en el pie de página</translation>
    </message>
    <message>
        <source>data e hora de emissão impressas</source>
        <translation>fecha y hora de emisión impresas</translation>
    </message>
    <message>
        <source>resolução das imagens PNG</source>
        <translation>resolución de las imágenes PNG</translation>
    </message>
    <message>
        <source>quebra a produção por contrato de venda de exportação</source>
        <translation>divide la producción por contrato de venta de exportación</translation>
    </message>
    <message>
        <source>Argumento inesperado: %1</source>
        <translation>Argumento inesperado: %1</translation>
    </message>
    <message>
        <source>Formato desconhecido: &apos;%1&apos; (pdf, png, xlsx ou elements)</source>
        <translation>Formato desconocido: &apos;%1&apos; (pdf, png, xlsx o elements)</translation>
    </message>
    <message>
        <source>Informe o arquivo de saída (-o).</source>
        <translation>Informe el archivo de salida (-o).</translation>
    </message>
    <message>
        <source>--dpi fora de 10 a 1200: %1</source>
        <translation>--dpi fuera de 10 a 1200: %1</translation>
    </message>
    <message>
        <source>--printed-at inválida: &apos;%1&apos; (use AAAA-MM-DD HH:MM)</source>
        <translation>--printed-at inválida: &apos;%1&apos; (use AAAA-MM-DD HH:MM)</translation>
    </message>
    <message>
        <source>Não foi possível gravar %1</source>
        <translation type="vanished">No fue posible grabar %1</translation>
    </message>
    <message>
        <source>%1 página(s)</source>
        <translation>%1 página(s)</translation>
    </message>
    <message>
        <source>%1 página(s) gravada(s) em %2</source>
        <translation>%1 página(s) grabada(s) en %2</translation>
    </message>
    <message>
        <source>--language inválido: &apos;%1&apos; (1 português, 2 espanhol, 3 inglês)</source>
        <translation>--language inválido: &apos;%1&apos; (1 portugués, 2 español, 3 inglés)</translation>
    </message>
    <message>
        <source>uso:</source>
        <translation>uso:</translation>
    </message>
    <message>
        <source>NOME</source>
        <translation>NOMBRE</translation>
    </message>
    <message>
        <source>ARQUIVO</source>
        <translation>ARCHIVO</translation>
    </message>
    <message>
        <source>Tendência do rendimento real contra o ponderado, período a período.</source>
        <translation>Tendencia del rendimiento real contra el ponderado, período a período.</translation>
    </message>
    <message>
        <source>períodos: week (semanas) ou month (meses)</source>
        <translation>períodos: week (semanas) o month (meses)</translation>
    </message>
    <message>
        <source>Formato desconhecido: &apos;%1&apos; (csv, pdf, png ou xlsx)</source>
        <translation>Formato desconocido: &apos;%1&apos; (csv, pdf, png o xlsx)</translation>
    </message>
    <message>
        <source>--by deve ser week ou month: &apos;%1&apos;</source>
        <translation>--by debe ser week o month: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--from depois de --to.</source>
        <translation>--from posterior a --to.</translation>
    </message>
    <message>
        <source>Lista as pesagens, lotes, condenações e entradas de estoque que formam cada linha impressa do relatório Rendimento Desossa.</source>
        <translation>Lista los pesajes, lotes, decomisos y entradas de stock que forman cada línea impresa del informe Rendimiento Deshuese.</translation>
    </message>
    <message>
        <source>só as linhas deste produto</source>
        <translation>solo las líneas de este producto</translation>
    </message>
    <message>
        <source>Formato desconhecido: &apos;%1&apos; (csv ou xlsx)</source>
        <translation>Formato desconocido: &apos;%1&apos; (csv o xlsx)</translation>
    </message>
    <message>
        <source>%1 linha(s) gravada(s) em %2</source>
        <translation>%1 línea(s) grabada(s) en %2</translation>
    </message>
    <message>
        <source>CODIGO</source>
        <translation>CODIGO</translation>
    </message>
    <message>
        <source>--line %1 não é uma linha de desossa.</source>
        <translation>--line %1 no es una línea de deshuese.</translation>
    </message>
    <message>
        <source>--line %1 não é uma linha de desossa da empresa %2.</source>
        <translation>--line %1 no es una línea de deshuese de la empresa %2.</translation>
    </message>
    <message>
        <source>Índices recomendados: todos presentes.</source>
        <translation>Índices recomendados: todos presentes.</translation>
    </message>
    <message>
        <source>Índices recomendados ausentes (a leitura fica mais lenta):</source>
        <translation>Índices recomendados ausentes (la lectura es más lenta):</translation>
    </message>
    <message>
        <source>Integridade:</source>
        <translation>Integridad:</translation>
    </message>
    <message>
        <source>Tipos dos valores: todos conforme o esquema.</source>
        <translation>Tipos de los valores: todos conforme al esquema.</translation>
    </message>
    <message>
        <source>Valores fora do tipo da coluna e colunas fora do esquema:</source>
        <translation>Valores fuera del tipo de la columna y columnas fuera del esquema:</translation>
    </message>
    <message numerus="yes">
        <source>… e mais %n valor(es) fora do tipo.</source>
        <translation>
            <numerusform>… y %n valor más fuera del tipo.</numerusform>
            <numerusform>… y %n valores más fuera del tipo.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A verificação encontrou %n problema(s) na planta.</source>
        <translation>
            <numerusform>La verificación encontró %n problema en la planta.</numerusform>
            <numerusform>La verificación encontró %n problemas en la planta.</numerusform>
        </translation>
    </message>
    <message>
        <source>verifica a integridade dos arquivos e os tipos dos valores, em vez do resumo</source>
        <translation>verifica la integridad de los archivos y los tipos de los valores, en lugar del resumen</translation>
    </message>
    <message>
        <source>ORIGEM</source>
        <translation>ORIGEN</translation>
    </message>
    <message>
        <source>DESTINO</source>
        <translation>DESTINO</translation>
    </message>
    <message>
        <source>AAAA-MM-DD</source>
        <translation>AAAA-MM-DD</translation>
    </message>
    <message>
        <source>AAAA-MM-DD HH:MM</source>
        <translation>AAAA-MM-DD HH:MM</translation>
    </message>
    <message>
        <source>Dias de produção gravados</source>
        <translation>Días de producción grabados</translation>
    </message>
    <message>
        <source>sem a linha de progresso no terminal</source>
        <translation>sin la línea de progreso en el terminal</translation>
    </message>
    <message>
        <source>mostra esta ajuda</source>
        <translation>muestra esta ayuda</translation>
    </message>
    <message>
        <source>arquivo de saída (- é a saída padrão)</source>
        <translation>archivo de salida (- es la salida estándar)</translation>
    </message>
    <message>
        <source>Argumentos:</source>
        <translation>Argumentos:</translation>
    </message>
    <message>
        <source>(padrão: %1)</source>
        <translation>(predeterminado: %1)</translation>
    </message>
    <message>
        <source>Opções:</source>
        <translation>Opciones:</translation>
    </message>
    <message>
        <source>Todos os comandos aceitam --language N (1 português, 2 espanhol, 3 inglês), --quiet e --help; norva-desossa COMANDO --help descreve as opções do comando.</source>
        <translation>Todos los comandos aceptan --language N (1 portugués, 2 español, 3 inglés), --quiet y --help; norva-desossa COMANDO --help describe las opciones del comando.</translation>
    </message>
    <message>
        <source>norva-desossa --version mostra a versão.</source>
        <translation>norva-desossa --version muestra la versión.</translation>
    </message>
    <message>
        <source>Lendo a planta</source>
        <translation>Leyendo la planta</translation>
    </message>
    <message>
        <source>Páginas</source>
        <translation>Páginas</translation>
    </message>
    <message>
        <source>Períodos lidos</source>
        <translation>Períodos leídos</translation>
    </message>
    <message>
        <source>A leitura da planta recomeçou depois de linhas já escritas na saída: rode o comando de novo.</source>
        <translation>La lectura de la planta volvió a empezar después de escribir filas en la salida: ejecute el comando de nuevo.</translation>
    </message>
    <message>
        <source>Linhas gravadas</source>
        <translation>Filas grabadas</translation>
    </message>
</context>
</TS>
