CREATE TABLE produto (
    sequencial_produto     INTEGER NOT NULL PRIMARY KEY,
    codigo_produto         INTEGER,
    descricao              TEXT,
    id_grupo               INTEGER,
    rendimento_padrao      REAL,
    rendimento_reprocesso  REAL,
    codigo_material        INTEGER,
    tipo_classificacao     TEXT
);
CREATE INDEX produto_material ON produto (codigo_material);

CREATE TABLE entidade (
    id_entidade  INTEGER NOT NULL PRIMARY KEY,
    nome         TEXT
);

CREATE TABLE recepcao_produto (
    id_recepcao_produto  INTEGER NOT NULL PRIMARY KEY,
    id_entidade          INTEGER,
    data_recepcao        DATE,
    numero_nota_entrada  INTEGER,
    codigo_empresa       INTEGER
);

CREATE TABLE ordem_venda (
    id_ordem_venda                 INTEGER NOT NULL PRIMARY KEY,
    numero_referencia_frigorifico  TEXT,
    codigo_cliente                 INTEGER
);

-- Link from a stock entry to a production order.
CREATE TABLE conta_corrente_produto (
    sequencial_conta_corrente  INTEGER NOT NULL PRIMARY KEY,
    conta_corrente_estoque     INTEGER,
    id_tabela_pcp              INTEGER,
    sequencial_produto         INTEGER
);
CREATE INDEX conta_corrente_produto_estoque ON conta_corrente_produto (conta_corrente_estoque);
CREATE INDEX conta_corrente_produto_tabela ON conta_corrente_produto (id_tabela_pcp);
