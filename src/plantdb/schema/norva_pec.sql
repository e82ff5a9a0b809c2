CREATE TABLE qualidade_carcaca (
    id_qualidade_carcaca  INTEGER NOT NULL PRIMARY KEY,
    descricao             TEXT
);

CREATE TABLE linha_abate (
    id_linha_abate  INTEGER NOT NULL PRIMARY KEY,
    descricao       TEXT
);

CREATE TABLE registro_abate (
    id_registro_abate  INTEGER NOT NULL PRIMARY KEY,
    id_linha_abate     INTEGER,
    data_abate         DATE
);

-- Raw material entering the deboning room, one row per weighing.
CREATE TABLE pesagem_desossa (
    id_pesagem_desossa    INTEGER NOT NULL PRIMARY KEY,
    sequencial_produto    INTEGER,
    peso                  REAL,
    id_lote_entrada       INTEGER,
    id_parametro_lote     INTEGER,
    id_ordem_producao     INTEGER,
    id_qualidade_carcaca  INTEGER,
    id_registro_abate     INTEGER,
    data_pesagem          TIMESTAMP
);
CREATE INDEX pesagem_desossa_ordem ON pesagem_desossa (id_ordem_producao);
-- An order's weighings with every column the report reads, in the order of the index above.
CREATE INDEX IF NOT EXISTS pesagem_desossa_ordem_cobertura
    ON pesagem_desossa (id_ordem_producao, id_pesagem_desossa, sequencial_produto, peso,
                        id_lote_entrada, id_parametro_lote, id_qualidade_carcaca,
                        id_registro_abate);
CREATE INDEX pesagem_desossa_lote ON pesagem_desossa (id_lote_entrada);

-- Weight returned from an input lot that was read.
CREATE TABLE entrada_desossa_retorno (
    id_entrada_desossa_retorno  INTEGER NOT NULL PRIMARY KEY,
    id_lote_entrada_lido        INTEGER,
    peso_retorno                REAL
);
CREATE INDEX entrada_desossa_retorno_lote ON entrada_desossa_retorno (id_lote_entrada_lido);
