CREATE TABLE empresa (
    codigo_empresa  INTEGER NOT NULL PRIMARY KEY,
    razao_social    TEXT
);

-- Inconsistencies of a failed online posting, waiting to be recorded.
CREATE TABLE inconsistencia_pendente (
    codigo_empresa  INTEGER,
    data            DATE,
    chave           INTEGER,
    especie         TEXT,
    documento       TEXT,
    descricao_erro  TEXT
);

CREATE TABLE inconsistencia_contabilizacao (
    codigo_empresa  INTEGER,
    data            DATE,
    chave           INTEGER,
    especie         TEXT,
    documento       TEXT,
    descricao_erro  TEXT
);
