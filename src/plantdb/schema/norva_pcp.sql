CREATE TABLE parametros (
    codigo_empresa               INTEGER NOT NULL PRIMARY KEY,
    metodo_rendimento_ponderado  INTEGER,
    relaciona_recepcao_com_op    INTEGER
);

CREATE TABLE linha_producao (
    id_linha_producao  INTEGER NOT NULL PRIMARY KEY,
    descricao          TEXT,
    codigo_empresa     INTEGER,
    tipo_processo      TEXT
);

CREATE TABLE familia (
    id_familia      INTEGER NOT NULL PRIMARY KEY,
    codigo_familia  INTEGER,
    descricao       TEXT,
    ativo           INTEGER
);

CREATE TABLE parametro_lote (
    id_parametro_lote  INTEGER NOT NULL PRIMARY KEY,
    numero_lote        INTEGER,
    descricao          TEXT,
    origem             TEXT,
    rendimento         INTEGER,
    sobra_producao     INTEGER,
    codigo_empresa     INTEGER
);

CREATE TABLE familia_lote (
    id_parametro_lote  INTEGER NOT NULL,
    id_familia         INTEGER NOT NULL
);

CREATE TABLE tabela_pcp_mae (
    id_tabela_pcp_mae  INTEGER NOT NULL PRIMARY KEY,
    descricao          TEXT,
    codigo_empresa     INTEGER,
    data_programacao   DATE,
    id_linha_producao  INTEGER
);

-- Production orders. operacao: 'P' production, 'R' reprocessing, other reclassification.
CREATE TABLE tabela_pcp (
    id_tabela_pcp      INTEGER NOT NULL PRIMARY KEY,
    descricao          TEXT,
    operacao           TEXT,
    origem             TEXT,
    id_familia         INTEGER,
    id_linha_producao  INTEGER,
    data_programacao   DATE,
    id_tabela_pcp_mae  INTEGER
);
CREATE INDEX tabela_pcp_programacao ON tabela_pcp (data_programacao);

CREATE TABLE procedencia (
    id_procedencia  INTEGER NOT NULL PRIMARY KEY,
    descricao       TEXT
);

CREATE TABLE ordem_producao (
    id_ordem_producao    INTEGER NOT NULL PRIMARY KEY,
    id_tabela_pcp        INTEGER,
    id_procedencia       INTEGER,
    id_recepcao_produto  INTEGER
);
CREATE INDEX ordem_producao_tabela ON ordem_producao (id_tabela_pcp);

-- Product groups. apuracao_rendimento: 'P'/null produced lots, 'M' stock entries,
-- 'R' standard yield, 'D' complementary. tipo_grupo 'P' = product, else by-product.
CREATE TABLE grupo (
    id_grupo                  INTEGER NOT NULL PRIMARY KEY,
    codigo_grupo              NUMERIC,
    descricao                 TEXT,
    tipo_grupo                TEXT,
    apuracao_rendimento       TEXT,
    rendimento_padrao         REAL,
    id_familia                INTEGER,
    sequencial_produto        INTEGER,
    codigo_tipo_movimentacao  INTEGER
);

-- Which output groups a raw material feeds.
CREATE TABLE grupo_materia_prima (
    sequencial_produto  INTEGER NOT NULL,
    id_grupo            INTEGER NOT NULL
);
CREATE INDEX grupo_materia_prima_produto ON grupo_materia_prima (sequencial_produto);

-- Produced lots (boxes).
CREATE TABLE lote_entrada (
    id_lote_entrada      INTEGER NOT NULL PRIMARY KEY,
    sequencial_produto   INTEGER,
    id_parametro_lote    INTEGER,
    codigo_almoxarifado  INTEGER,
    id_tabela_pcp        INTEGER,
    quantidade           NUMERIC,
    peso                 REAL,
    cancelado            INTEGER,
    data_cancelamento    TIMESTAMP,
    data_producao        TIMESTAMP,
    id_ordem_venda       INTEGER
);
CREATE INDEX lote_entrada_tabela ON lote_entrada (id_tabela_pcp);
-- An order's lots by kind and product: the production report sums them per product and
-- reaches the few leftover lots without reading the rest.
CREATE INDEX lote_entrada_tabela_parametro
    ON lote_entrada (id_tabela_pcp, id_parametro_lote, sequencial_produto);
-- The same path carrying every column the production report reads, so an order's lots are
-- summed from the index alone; the sales order before the lot's id lets the contract
-- variant group by it without a sort, and keeps the lots of one order, kind, product and
-- sales order in the order of their ids.
CREATE INDEX IF NOT EXISTS lote_entrada_tabela_venda_cobertura
    ON lote_entrada (id_tabela_pcp, id_parametro_lote, sequencial_produto, id_ordem_venda,
                     id_lote_entrada, codigo_almoxarifado, cancelado, quantidade, peso,
                     data_cancelamento, data_producao);
-- Its earlier form, with the sales order last: the new one serves every reader it served.
DROP INDEX IF EXISTS lote_entrada_tabela_cobertura;
-- The few leftover lots, found without reading the others.
CREATE INDEX IF NOT EXISTS lote_entrada_parametro ON lote_entrada (id_parametro_lote);

CREATE TABLE movimento_condenacao (
    id_movimento_condenacao  INTEGER NOT NULL PRIMARY KEY,
    sequencial_produto       INTEGER,
    id_tabela_pcp            INTEGER,
    data_movimento           DATE,
    quantidade               NUMERIC,
    peso                     REAL
);
CREATE INDEX movimento_condenacao_tabela ON movimento_condenacao (id_tabela_pcp);

-- Stock entries generated when an order is closed.
CREATE TABLE tabela_pcp_rendimento (
    id_tabela_pcp_rendimento   INTEGER NOT NULL PRIMARY KEY,
    id_tabela_pcp              INTEGER,
    sequencial_conta_corrente  INTEGER
);
CREATE INDEX tabela_pcp_rendimento_conta ON tabela_pcp_rendimento (sequencial_conta_corrente);

-- Direct weighings of products.
CREATE TABLE pesagem_produto (
    id_pesagem_produto  INTEGER NOT NULL PRIMARY KEY,
    sequencial_produto  INTEGER,
    id_parametro_lote   INTEGER,
    id_linha_producao   INTEGER,
    codigo_empresa      INTEGER,
    data_movimento      TIMESTAMP,
    quantidade_pecas    NUMERIC,
    peso                REAL
);

-- Weighted target yield per product group.
CREATE TABLE ppl_meta_redimento_ponderada (
    id_grupo        INTEGER NOT NULL PRIMARY KEY,
    meta_ponderada  REAL
);
