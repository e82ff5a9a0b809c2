CREATE TABLE almoxarifado (
    codigo_almoxarifado  INTEGER NOT NULL PRIMARY KEY,
    descricao            TEXT,
    codigo_empresa       INTEGER
);

-- Stock ledger. operacao 'E' = entry; quantidade is the weight, quantidade2 the pieces.
-- Weights and yields are REAL so arithmetic on them never falls into integer division.
CREATE TABLE conta_corrente_estoque (
    sequencial_material       INTEGER NOT NULL PRIMARY KEY,
    codigo_material           INTEGER,
    codigo_empresa            INTEGER,
    operacao                  TEXT,
    quantidade                REAL,
    quantidade2               NUMERIC,
    data_saldo                DATE,
    codigo_tipo_movimentacao  INTEGER
);

CREATE VIEW v_conta_corrente_estoque AS
    SELECT sequencial_material, codigo_material, codigo_empresa, operacao, quantidade,
           quantidade2, data_saldo, codigo_tipo_movimentacao
      FROM conta_corrente_estoque;
